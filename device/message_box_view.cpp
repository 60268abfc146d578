// Message boxes on the phone's screen: while a box waits for its answer it is drawn
// over the middle of the screen (caption, text, buttons), and what it covered comes
// back when it is answered. The box is drawn in 8-bit RGB with the base library's text
// engine (the one under the programs' DrawTextW), then packed into the screen's format.
#include "device/message_box_view.h"

#include <algorithm>

#include "base/text/draw_text_format.h"
#include "base/text/font_engine.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

struct Colour {
  uint8_t r, g, b;
};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kTitleBar{32, 64, 128};
constexpr Colour kRule{96, 96, 96};

struct Rect {
  int left, top, right, bottom;
};

struct ButtonFace {
  const char16_t* label;
  wire::MessageBoxButton answer;
};

// The buttons of a box's type, left to right.
std::vector<ButtonFace> ButtonsOf(uint32_t flags) {
  using B = wire::MessageBoxButton;
  switch (flags & wire::kMessageBoxTypeMask) {
    case 1: return {{u"OK", B::Ok}, {u"Cancel", B::Cancel}};
    case 2: return {{u"Abort", B::Abort}, {u"Retry", B::Retry}, {u"Ignore", B::Ignore}};
    case 3: return {{u"Yes", B::Yes}, {u"No", B::No}, {u"Cancel", B::Cancel}};
    case 4: return {{u"Yes", B::Yes}, {u"No", B::No}};
    case 5: return {{u"Retry", B::Retry}, {u"Cancel", B::Cancel}};
    default: return {{u"OK", B::Ok}};
  }
}

uint16_t Pack(Colour c, wire::PixelFormat format) {
  if (format == wire::PixelFormat::Rgb555)
    return static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
  return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

// The system's "Tahoma" at a character height, sized on this thread; null without a font.
// The engine may drop its sizes when it is asked for another, so each use asks afresh.
base::text::SizedFont* BoxFont(int height, bool bold) {
  base::text::FontSpec spec;
  int32_t weight = bold ? base::text::kWeightBold : base::text::kWeightNormal;
  if (!base::text::ResolveFontFile(u"Tahoma", weight, false, &spec.file)) return nullptr;
  spec.height = -height;
  spec.bold = base::text::EffectiveFontWeight(weight) >= base::text::kWeightSemibold;
  return base::text::SizedFontFor(spec, false);
}

// The box before it goes to the screen: 8-bit RGB rows.
class BoxCanvas {
 public:
  BoxCanvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height, kBlack) {}

  void Fill(Rect r, Colour c) {
    r = Clip(r);
    for (int y = r.top; y < r.bottom; ++y)
      std::fill(pixels_.begin() + Index(r.left, y), pixels_.begin() + Index(r.right, y), c);
  }

  // The text laid out in `box` as DrawTextW lays it out for `format`, clipped to the box.
  void Text(std::u16string_view text, Rect box, uint32_t format, int fontHeight, bool bold, Colour c) {
    base::text::SizedFont* font = BoxFont(fontHeight, bold);
    if (!font) return;
    base::text::TextMeasure measure = base::text::MeasureOf(font);
    base::text::TextLayout layout =
        base::text::LayOutText(text, box.right - box.left, box.bottom - box.top, format, measure);
    Rect clip = Clip(box);
    int ascent = font->Metrics().ascent;
    for (const base::text::LayoutLine& line : layout.lines) {
      std::u16string_view t(line.text);
      int pen = 0;
      for (size_t i = 0; i < t.size();) {
        char32_t code = base::text::NextCodePoint(t, &i);
        const base::text::Glyph& g = font->GlyphFor(code);
        int x0 = box.left + line.x + pen + g.left, y0 = box.top + line.y + ascent - g.top;
        for (int y = std::max(y0, clip.top); y < std::min(y0 + g.rows, clip.bottom); ++y)
          for (int x = std::max(x0, clip.left); x < std::min(x0 + g.width, clip.right); ++x)
            if (g.coverage[size_t(y - y0) * g.width + (x - x0)]) pixels_[Index(x, y)] = c;
        pen = base::text::AdvancePen(pen, code, measure, false);
      }
    }
  }

  Colour At(int x, int y) const { return pixels_[Index(x, y)]; }

 private:
  Rect Clip(Rect r) const {
    return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_), std::min(r.bottom, height_)};
  }
  size_t Index(int x, int y) const { return size_t(y) * width_ + x; }
  int width_, height_;
  std::vector<Colour> pixels_;
};

}  // namespace

MessageBoxView::MessageBoxView(ScreenMemory& screen, int dpi) : screen_(screen), dpi_(dpi) {}

void MessageBoxView::Show(const MessageBoxRecord& box) {
  int sw = screen_.width(), sh = screen_.height();
  if (sw <= 0 || sh <= 0) return;
  int scale = dpi_ >= 192 ? 2 : 1;
  int pad = 6 * scale;
  int width = sw * 9 / 10;
  int captionHeight = 20 * scale;
  int buttonHeight = 22 * scale;
  int fontHeight = 11 * scale;

  // The text's height in the box's width decides the box's.
  base::text::SizedFont* textFont = BoxFont(fontHeight, false);
  if (!textFont) return;
  base::text::TextLayout measured =
      base::text::LayOutText(box.text, width - 2 * pad, 0, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX,
                             base::text::MeasureOf(textFont));
  int textHeight = std::min(measured.height, sh / 2);
  int height = std::min(sh, captionHeight + pad + textHeight + pad + buttonHeight);

  BoxCanvas canvas(width, height);
  canvas.Fill({0, 0, width, height}, kWhite);
  canvas.Fill({0, 0, width, captionHeight}, kTitleBar);
  canvas.Fill({0, height - buttonHeight, width, height - buttonHeight + 1}, kRule);
  canvas.Text(box.caption, {pad, 0, width - pad, captionHeight},
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS, fontHeight, true, kWhite);
  canvas.Text(box.text, {pad, captionHeight + pad, width - pad, captionHeight + pad + textHeight},
              DT_WORDBREAK | DT_NOPREFIX, fontHeight, false, kBlack);
  // The button row in equal cells, the default button framed.
  std::vector<ButtonFace> faces = ButtonsOf(box.flags);
  wire::MessageBoxButton standing = wire::DefaultButton(box.flags);
  int x0 = (sw - width) / 2, y0 = (sh - height) / 2;
  Saved saved;
  saved.id = box.id;
  for (size_t i = 0; i < faces.size(); ++i) {
    int left = width * static_cast<int>(i) / static_cast<int>(faces.size());
    int right = width * static_cast<int>(i + 1) / static_cast<int>(faces.size());
    Rect cell{left, height - buttonHeight + 1, right, height};
    if (i > 0) canvas.Fill({left, cell.top, left + 1, height}, kRule);
    if (faces[i].answer == standing) {
      int inset = 3 * scale;
      canvas.Fill({left + inset, cell.top + inset, right - inset, cell.top + inset + scale}, kTitleBar);
      canvas.Fill({left + inset, height - inset - scale, right - inset, height - inset}, kTitleBar);
    }
    canvas.Text(faces[i].label, cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, fontHeight,
                faces[i].answer == standing, kBlack);
    saved.buttons.push_back({x0 + cell.left, y0 + cell.top, x0 + cell.right, y0 + cell.bottom, faces[i].answer});
  }

  // Into the screen, over its middle, keeping what lies under it.
  wire::PixelFormat format = screen_.header()->pixelFormat;
  uint16_t* pixels = screen_.pixels();
  int nativeWidth = screen_.nativeWidth();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int col, row;
      screen_.ToNative(x0 + x, y0 + y, &col, &row);
      size_t index = static_cast<size_t>(row) * nativeWidth + col;
      saved.pixels.emplace_back(static_cast<uint32_t>(index), pixels[index]);
      pixels[index] = Pack(canvas.At(x, y), format);
    }
  screen_.header()->presentCount.fetch_add(1);
  shown_.push_back(std::move(saved));
}

bool MessageBoxView::ButtonAt(uint32_t id, int x, int y, wire::MessageBoxButton* button) const {
  for (const Saved& box : shown_) {
    if (box.id != id) continue;
    for (const ShownButton& b : box.buttons)
      if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
        *button = b.answer;
        return true;
      }
  }
  return false;
}

void MessageBoxView::Hide(uint32_t id) {
  auto it = std::find_if(shown_.begin(), shown_.end(), [id](const Saved& s) { return s.id == id; });
  if (it == shown_.end()) return;
  uint16_t* pixels = screen_.pixels();
  for (const auto& [index, value] : it->pixels) pixels[index] = value;
  screen_.header()->presentCount.fetch_add(1);
  shown_.erase(it);
}

}  // namespace device
