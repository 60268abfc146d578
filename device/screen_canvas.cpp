// The device's own pictures: rectangles and text in RGB, packed into the screen.
#include "device/screen_canvas.h"

#include <algorithm>

#include "base/text/draw_text_format.h"
#include "base/text/font_engine.h"
#include "device/screen_memory.h"

namespace device {
namespace {

// Draws pictures in memory as 8-bit RGB and packs them into the shared screen only at the end.
// Fill, Dim, Text and TakeFromScreen change just the canvas's own pixels, with drawing cut to its
// edges. PutOnScreen then maps each pixel through the screen's current orientation, writes it in
// the screen's 16-bit format and raises the present count.
uint16_t Pack(Colour c, wire::PixelFormat format) {
  if (format == wire::PixelFormat::Rgb555)
    return static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
  // Green keeps six bits, red and blue five: (255, 128, 0) gives 31, 32 and 0, packed as 0xFC00.
  return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

}  // namespace

base::text::SizedFont* CanvasFont(int height, bool bold) {
  base::text::FontSpec spec;
  int32_t weight = bold ? base::text::kWeightBold : base::text::kWeightNormal;
  if (!base::text::ResolveFontFile(u"Tahoma", weight, false, &spec.file)) return nullptr;
  // A negative height asks for the character height rather than the cell height, as in a LOGFONT.
  spec.height = -height;
  spec.bold = base::text::EffectiveFontWeight(weight) >= base::text::kWeightSemibold;
  return base::text::SizedFontFor(spec, false);
}

ScreenCanvas::ScreenCanvas(int width, int height, Colour background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * height_, background) {}

// A rectangle wholly outside comes back inverted, not empty: on a canvas 100 wide, left 120 and
// right 150 become 120 and 100. Callers must treat left >= right as nothing to draw.
Rect ScreenCanvas::Clip(Rect r) const {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_), std::min(r.bottom, height_)};
}

void ScreenCanvas::Fill(Rect r, Colour c) {
  r = Clip(r);
  for (int y = r.top; y < r.bottom; ++y)
    if (r.left < r.right) std::fill(pixels_.begin() + Index(r.left, y), pixels_.begin() + Index(r.right, y), c);
}

void ScreenCanvas::Dim(int percent) {
  for (Colour& c : pixels_)
    c = Colour{static_cast<uint8_t>(c.r * percent / 100), static_cast<uint8_t>(c.g * percent / 100),
               static_cast<uint8_t>(c.b * percent / 100)};
}

// Without a font nothing is drawn. The same measure serves the layout and the pen below, so glyphs
// land where the layout counted them.
void ScreenCanvas::Text(std::u16string_view text, Rect box, uint32_t format, int fontHeight, bool bold, Colour c) {
  base::text::SizedFont* font = CanvasFont(fontHeight, bold);
  if (!font) return;
  base::text::TextMeasure measure = base::text::MeasureOf(font);
  base::text::TextLayout layout = base::text::LayOutText(text, box.right - box.left, box.bottom - box.top, format, measure);
  Rect clip = Clip(box);
  int ascent = font->Metrics().ascent;
  for (const base::text::LayoutLine& line : layout.lines) {
    std::u16string_view t(line.text);
    int pen = 0;
    for (size_t i = 0; i < t.size();) {
      char32_t code = base::text::NextCodePoint(t, &i);
      const base::text::Glyph& g = font->GlyphFor(code);
      // The glyph's top is measured up from the baseline: with the line at 10, an ascent of 12 and
      // a top of 9, its first row is 13.
      int x0 = box.left + line.x + pen + g.left, y0 = box.top + line.y + ascent - g.top;
      // Starting at the clip edge skips hidden rows and columns, while the coverage index still
      // counts from the glyph's own corner. Any nonzero coverage paints the full colour, without
      // blending.
      for (int y = std::max(y0, clip.top); y < std::min(y0 + g.rows, clip.bottom); ++y)
        for (int x = std::max(x0, clip.left); x < std::min(x0 + g.width, clip.right); ++x)
          if (g.coverage[size_t(y - y0) * g.width + (x - x0)]) pixels_[Index(x, y)] = c;
      pen = base::text::AdvancePen(pen, code, measure, false);
    }
  }
}

void ScreenCanvas::TakeFromScreen(const ScreenMemory& screen) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  screen.Rgb(&rgb, &w, &h, false);
  for (int y = 0; y < std::min(h, height_); ++y)
    for (int x = 0; x < std::min(w, width_); ++x) {
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      pixels_[Index(x, y)] = Colour{p[0], p[1], p[2]};
    }
}

void ScreenCanvas::PutOnScreen(ScreenMemory& screen, int x0, int y0,
                               std::vector<std::pair<uint32_t, uint16_t>>* covered) const {
  wire::PixelFormat format = screen.header()->pixelFormat;
  uint16_t* pixels = screen.pixels();
  int nativeWidth = screen.nativeWidth(), sw = screen.width(), sh = screen.height();
  // A negative origin skips the part off the screen: with x0 = -5 the first column drawn is 5,
  // landing at 0.
  for (int y = std::max(0, -y0); y < height_ && y0 + y < sh; ++y)
    for (int x = std::max(0, -x0); x < width_ && x0 + x < sw; ++x) {
      int col, row;
      screen.ToNative(x0 + x, y0 + y, &col, &row);
      size_t index = static_cast<size_t>(row) * nativeWidth + col;
      // The old value must be saved before the write below. Native indexes stay valid for putting
      // it back even if the screen has turned since.
      if (covered) covered->emplace_back(static_cast<uint32_t>(index), pixels[index]);
      pixels[index] = Pack(At(x, y), format);
    }
  // Raised after the pixels are written, so whoever sees the new count finds the whole picture.
  screen.header()->presentCount.fetch_add(1);
}

}  // namespace device
