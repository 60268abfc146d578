// DrawTextW: the base library's text layout drawn glyph by glyph into what the DC
// reaches, clipped to the rectangle; and the recorder of the calls.
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/display/screen_view.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/text.h"
#include "platform/gdi/text_context.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

// Lays out text, draws it into a DC's canvas and can keep a list of the calls. DrawTextW opens the
// text context and gets a TextLayout, then either writes the measured size back or passes the
// layout to Paint, which clips it and uses a Painter for backgrounds, glyphs and underlines.
// Record notes the call at the end, also when the context did not open. One mutex guards the
// recorder's flag and list.
struct Recorder {
  std::mutex m;
  bool on = false;
  std::vector<RecordedDrawText> calls;
};

Recorder& TheRecorder() {
  static auto* r = new Recorder();  // never destroyed: text may be drawn during exit
  return *r;
}

}  // namespace

// Drops the calls of an earlier recording; stopping keeps them, so they can be read afterwards.
void StartDrawTextRecording() {
  Recorder& r = TheRecorder();
  std::lock_guard<std::mutex> g(r.m);
  r.calls.clear();
  r.on = true;
}

void StopDrawTextRecording() {
  Recorder& r = TheRecorder();
  std::lock_guard<std::mutex> g(r.m);
  r.on = false;
}

// Returns a copy made under the lock, so the caller can go through it while other threads go on
// recording.
std::vector<RecordedDrawText> RecordedDrawTexts() {
  Recorder& r = TheRecorder();
  std::lock_guard<std::mutex> g(r.m);
  return r.calls;
}

}  // namespace platform

namespace {

using namespace platform::gdi;
using platform::text::Glyph;
using platform::text::TextLayout;

void Record(std::u16string_view text, const RECT& rect, UINT format, const TextContext& context, int result) {
  platform::Recorder& r = platform::TheRecorder();
  std::lock_guard<std::mutex> g(r.m);
  if (!r.on) return;
  platform::RecordedDrawText call;
  call.text.assign(text);
  call.rect = rect;
  call.format = format;
  // When OpenTextContext has failed, the font or DC may be null, so defaults are recorded instead.
  call.font = context.font ? context.font->logFont : LOGFONTW{};
  call.textColour = context.dc ? context.dc->textColour : 0;
  call.result = result;
  r.calls.push_back(std::move(call));
}

// Rectangles that lie apart give right <= left or bottom <= top; callers must test for that before
// using the result.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Draws into a canvas within `clip` (canvas coordinates) in one colour.
class Painter {
 public:
  // The canvas is kept by reference and must outlive the painter. The colour is converted once to
  // the canvas layout for plain writes and once to 24 bits for blending.
  Painter(const Canvas& canvas, const RECT& clip, COLORREF colour, bool smooth)
      : canvas_(canvas), clip_(clip), colour_(ColorRefToLayout(colour, canvas.layout)),
        colour888_(ColorRefTo888(colour)), smooth_(smooth) {}

  void Fill(int left, int top, int right, int bottom, COLORREF colour) {
    RECT r = Intersect(clip_, RECT{left, top, right, bottom});
    if (r.right <= r.left || r.bottom <= r.top) return;
    std::vector<uint32_t> row(static_cast<size_t>(r.right - r.left), ColorRefToLayout(colour, canvas_.layout));
    for (int y = r.top; y < r.bottom; ++y) canvas_.WriteRow(r.left, y, r.right - r.left, row.data());
  }

  void DrawGlyph(const Glyph& g, int x0, int y0) {
    int left = std::max<int>(x0, clip_.left), right = std::min<int>(x0 + g.width, clip_.right);
    int top = std::max<int>(y0, clip_.top), bottom = std::min<int>(y0 + g.rows, clip_.bottom);
    for (int y = top; y < bottom; ++y) {
      // Starts at the first visible column: for a glyph 8 wide at x0 5 with the clip starting at
      // 7, row 1 begins at index 1 * 8 + 2 = 10.
      const uint8_t* cover = &g.coverage[static_cast<size_t>(y - y0) * g.width + (left - x0)];
      for (int x = left; x < right; ++x, ++cover) {
        if (*cover == 0) continue;
        // Without smoothing, a pixel with some coverage gets the full text colour, so nothing is
        // read back or blended.
        if (!smooth_ || *cover == 255)
          Put(x, y, colour_);
        else
          Put(x, y, Mix(Get(x, y), *cover));
      }
    }
  }

 private:
  uint32_t Get(int x, int y) const {
    if (canvas_.is16()) return *canvas_.Pixel16(x, y);
    uint32_t v;
    canvas_.ReadRow(x, y, 1, &v);
    return v;
  }
  void Put(int x, int y, uint32_t v) const {
    if (canvas_.is16())
      *canvas_.Pixel16(x, y) = static_cast<uint16_t>(v);
    else
      canvas_.WriteRow(x, y, 1, &v);
  }
  // The text colour laid over a pixel by a coverage of 1 to 254.
  uint32_t Mix(uint32_t under, uint32_t cover) const {
    // Blends each 8-bit channel in 24-bit form, whatever the canvas layout. Adding 127 rounds to
    // the nearest value: 200 over 100 with coverage 64 is (12800 + 19100 + 127) / 255 = 125.
    uint32_t d = ConvertPixel(under, canvas_.layout, PixelLayout::Bgr24), out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      uint32_t s = (colour888_ >> shift) & 0xFF, b = (d >> shift) & 0xFF;
      out |= ((s * cover + b * (255 - cover) + 127) / 255) << shift;
    }
    return ConvertPixel(out, PixelLayout::Bgr24, canvas_.layout);
  }

  const Canvas& canvas_;
  RECT clip_;
  uint32_t colour_;
  uint32_t colour888_;
  bool smooth_;
};

void Paint(HDC hdc, const TextContext& context, const RECT& rect, UINT format, const TextLayout& layout) {
  Canvas canvas;
  if (!ResolveCanvas(hdc, &canvas) || canvas.empty() || layout.lines.empty()) return;
  RECT clip = canvas.clip;
  // DT_NOCLIP lifts only the caller's rectangle; the canvas clip still holds, as it keeps the
  // writes inside the memory.
  if (!(format & DT_NOCLIP))
    clip = Intersect(clip, RECT{rect.left + canvas.originX, rect.top + canvas.originY, rect.right + canvas.originX,
                                rect.bottom + canvas.originY});
  // Leaving here also skips CountPresent, so text that is clipped away entirely counts no frame.
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  const platform::text::FontMetrics& metrics = context.sized->Metrics();
  platform::text::TextMeasure measure = MeasureOf(context.sized);
  bool tabs = format & DT_EXPANDTABS;
  Painter painter(canvas, clip, context.dc->textColour, context.smooth);
  // The underline of a prefix character: one row under the baseline when the descent has room.
  int underlineRow = metrics.ascent + (metrics.descent >= 2 ? 1 : 0);
  for (const platform::text::LayoutLine& line : layout.lines) {
    int x = rect.left + line.x + canvas.originX, y = rect.top + line.y + canvas.originY;
    // The background must be filled before the line's glyphs, because smoothed edges blend with
    // the pixels already there.
    if (context.dc->backgroundMode == OPAQUE)
      painter.Fill(x, y, x + line.width, y + metrics.height, context.dc->backgroundColour);
    std::u16string_view t(line.text);
    int pen = 0;
    for (size_t i = 0; i < t.size();) {
      // Taken before NextCodePoint moves i, since `underlined` is matched against the index where
      // a character starts. A surrogate pair at 3 moves i to 5 but keeps index 3.
      int index = static_cast<int>(i);
      char32_t c = platform::text::NextCodePoint(t, &i);
      // The next pen position is needed before the pen moves, because the underline runs from
      // `pen` to `next`.
      int next = platform::text::AdvancePen(pen, c, measure, tabs);
      // Control characters such as tab draw no glyph, but the pen still takes the position
      // AdvancePen gives.
      if (c >= 0x20) {
        const Glyph& g = context.sized->GlyphFor(c);
        // y + ascent is the baseline and g.top the glyph's rise above it: with y 20, ascent 12 and
        // top 9, the first row is 23.
        if (!g.coverage.empty()) painter.DrawGlyph(g, x + pen + g.left, y + metrics.ascent - g.top);
      }
      if (std::find(line.underlined.begin(), line.underlined.end(), index) != line.underlined.end())
        painter.Fill(x + pen, y + underlineRow, x + next, y + underlineRow + 1, context.dc->textColour);
      pen = next;
    }
  }
  // Counted once for the whole call, not per line or glyph.
  if (canvas.onScreen) platform::screen::CountPresent();
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  if (!rect || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string_view t;
  // A negative count reads up to the terminator. A null text with a count of 0 or less is laid out
  // as empty text.
  if (text) t = count < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));
  // Kept because DT_CALCRECT overwrites *rect, while the recorder reports the rectangle that was
  // passed in.
  RECT asked = *rect;
  TextContext context;
  if (!OpenTextContext(hdc, &context)) {
    Record(t, asked, format, context, 0);
    return 0;
  }
  TextLayout layout =
      platform::text::LayOutText(t, rect->right - rect->left, rect->bottom - rect->top, format, MeasureOf(context.sized));
  // Measuring moves only the right and bottom edges and draws nothing: left 10 with a widest line
  // of 50 gives right 60.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + layout.widest;
    rect->bottom = rect->top + layout.height;
  } else {
    Paint(hdc, context, *rect, format, layout);
  }
  Record(t, asked, format, context, layout.height);
  return layout.height;
}
