// The text state of device contexts, the default font, measuring and the
// process-wide smoothing switch.
#include "platform/gdi/text.h"

#include <atomic>

#include "platform/gdi/text_context.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"

namespace platform {
namespace {

// Keeps the text state of device contexts and measures text with their fonts. The colour and mode
// calls look up the DC and swap one of its fields, while the measuring calls first run
// OpenTextContext, which gathers the DC, its font and that font sized for use. The smoothing flag
// is shared by the whole process and read on each OpenTextContext, so a change reaches the next
// call that opens a context.
std::atomic<bool> g_smoothing{false};

}  // namespace

void SetTextSmoothing(bool on) { g_smoothing.store(on); }
bool TextSmoothing() { return g_smoothing.load(); }

}  // namespace platform

namespace platform::gdi {
namespace {

// The font of a DC that has none selected; null when the machine has no font at all.
std::shared_ptr<Font> DefaultFont() {
  // Initialised once, even when several threads arrive together. A null result is kept as well, so
  // a failed font lookup is not tried again.
  static const std::shared_ptr<Font> font = []() -> std::shared_ptr<Font> {
    LOGFONTW f{};
    f.lfHeight = -text::kDefaultCharacterHeight;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    wcscpy(f.lfFaceName, u"Tahoma");
    FontFile file;
    if (!ResolveFontFile(f.lfFaceName, f.lfWeight, false, &file)) return nullptr;
    return std::make_shared<Font>(f, std::move(file));
  }();
  return font;
}

}  // namespace

// Fills the context step by step, so after a false return it may be partly filled and must not be
// used. The shared pointers keep the DC and font alive as long as the context; sized is a plain
// pointer the context does not own.
bool OpenTextContext(HDC hdc, TextContext* context) {
  context->dc = FindDc(hdc);
  if (!context->dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // The cast is unchecked and relies on the Font slot holding nothing but Font objects. An empty
  // slot stays null and leads to the default font.
  context->font = std::static_pointer_cast<Font>(SelectedObject(*context->dc, ObjectKind::Font));
  if (!context->font) context->font = DefaultFont();
  if (!context->font) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  context->smooth = TextSmoothing() && context->font->logFont.lfQuality != NONANTIALIASED_QUALITY;
  const Font& font = *context->font;
  context->sized =
      text::SizedFontFor(text::FontSpec{font.file, font.logFont.lfHeight, font.bold(), font.logFont.lfItalic != 0},
                         context->smooth);
  if (!context->sized) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return true;
}


}  // namespace platform::gdi

using namespace platform::gdi;

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return CLR_INVALID;
  }
  COLORREF previous = dc->textColour;
  // Dropping the top byte means a stored colour can never equal CLR_INVALID: 0xFFFFFFFF is kept as
  // 0x00FFFFFF.
  dc->textColour = colour & 0x00FFFFFFu;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  return dc ? dc->textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return CLR_INVALID;
  }
  COLORREF previous = dc->backgroundColour;
  dc->backgroundColour = colour & 0x00FFFFFFu;
  return previous;
}

COLORREF GetBkColor(HDC hdc) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  return dc ? dc->backgroundColour : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
    // An unknown DC is reported ahead of a bad mode. The 0 returned cannot be mistaken for a
    // previous mode, as the valid ones are 1 and 2.
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  int previous = dc->backgroundMode;
  dc->backgroundMode = mode;
  return previous;
}

int GetBkMode(HDC hdc) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  return dc ? dc->backgroundMode : 0;
}

// Walks the text by code point, adding up advances in pen. With three advances of 5 and a
// maxExtent of 12 the pen goes 5, 10, 15: fit becomes 2, dx receives 5 and 10 (all three when fit
// is null), and size->cx is still 15, the width of the whole text.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  if (count < 0 || (count > 0 && !text) || !size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TextContext context;
  if (!OpenTextContext(hdc, &context)) return FALSE;
  platform::text::TextMeasure measure = MeasureOf(context.sized);
  std::u16string_view t(text ? text : u"", static_cast<size_t>(count));
  int pen = 0, fitted = 0;
  bool fitting = true;
  for (size_t i = 0; i < t.size();) {
    size_t first = i;
    pen = platform::text::AdvancePen(pen, platform::text::NextCodePoint(t, &i), measure, false);
    // Once a character crosses maxExtent this stays false, so fit counts an unbroken run from the
    // start.
    fitting = fitting && pen <= maxExtent;
    // Every unit of a surrogate pair ends at the pair's extent.
    for (size_t k = first; k < i; ++k) {
      if (fitting) ++fitted;
      if (dx && (!fit || fitting)) dx[k] = pen;
    }
  }
  if (fit) *fit = fitted;
  size->cx = pen;
  size->cy = context.sized->Metrics().height;
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  // The maxExtent of 0 has no effect, because it only shapes fit and dx and both are null.
  return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) {
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TextContext context;
  if (!OpenTextContext(hdc, &context)) return FALSE;
  const platform::text::FontMetrics& m = context.sized->Metrics();
  *metrics = TEXTMETRICW{};
  // External leading, overhang, underline, strike-out, pitch and family keep the zeros of the
  // reset above.
  metrics->tmHeight = m.height;
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internalLeading;
  metrics->tmAveCharWidth = m.averageWidth;
  metrics->tmMaxCharWidth = m.maxWidth;
  metrics->tmWeight = context.font->weight();
  metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = platform::sysinfo::Dpi();
  metrics->tmFirstChar = u' ';
  metrics->tmLastChar = u'\uFFFC';
  metrics->tmDefaultChar = u'?';
  metrics->tmBreakChar = u' ';
  metrics->tmItalic = context.font->logFont.lfItalic ? 1 : 0;
  metrics->tmCharSet = DEFAULT_CHARSET;
  return TRUE;
}
