// Building the About page.
#include "settings/layout/about_page.h"

#include <initializer_list>

#include "library/blit.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/text_colours.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/window/about_texts.h"
#include "settings/window/settings_state.h"

namespace {

// Measures first and draws second: the two wrapped texts are rendered before the page exists
// because their heights decide the content height, which also sets the scroll metrics and the
// background's size. The pieces are then copied down the page with a running y. Drawing starts
// half a screen below the top edge, the margin that the other tall backgrounds have too.
int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

constexpr COLORREF kPageWhite = RGB(255, 255, 255);
constexpr COLORREF kLinkColour = RGB(64, 136, 184);
constexpr int32_t kItemFontHeight = 14;
constexpr int32_t kNormal = 400;
constexpr int32_t kBold = 700;
constexpr UINT kLineUnits = 128;

// The destructor gives the texts back on the early return as well as at the end. `heading` serves
// three texts in turn, so one must be copied to the page before the next is rendered.
struct AboutTexts {
  Surface notice = {}, disclaimer = {}, heading = {};
  ~AboutTexts() {
    for (Surface* t : {&notice, &disclaimer, &heading}) ReleaseSurface(t, true);
  }
};

bool RenderWrapped(Surface* into, HFONT font, const WCHAR* text) {
  return RenderTextFont(into, D(), font, kDarkText, text, DT_WORDBREAK, SettingsState.ScreenWidth - s(20),
                        SettingsState.ScreenHeight, 0, kPageWhite, 0, 0);
}

// A heading in lower case, bold in the link's colour, at (x, y); returns its height.
int32_t DrawHeading(Surface* heading, HFONT bold, const WCHAR* caption, int32_t x, int32_t y) {
  WCHAR lower[kLineUnits] = {};
  // _wcslwr changes its text in place, so it needs a copy of the constant caption. Copying at most
  // 127 units leaves the zeroed buffer's last unit as the terminator.
  wcsncpy(lower, caption, kLineUnits - 1);
  _wcslwr(lower);
  // A heading that cannot be rendered returns 0, so the text under it moves up and no gap is left.
  if (!RenderTextFont(heading, D(), bold, kLinkColour, lower, DT_SINGLELINE, 0, 0, 0, kPageWhite, 0, 0)) return 0;
  BlitSurfaceToSurface(&PageSurfaces.PageBackground, D(), heading, x, y, BLEND_KEYED, kOpaque);
  return heading->height;
}

}  // namespace

bool BuildAboutPage() {
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight, half = h / 2;
  const int32_t item = s(kItemFontHeight), rowHeight = SettingsSkin.RowHeight;
  HFONT normal = CreateTahomaFont(item, kNormal);
  HFONT bold = CreateTahomaFont(item, kBold);
  AboutTexts texts;
  RenderWrapped(&texts.notice, normal, kFreewareNotice);
  RenderWrapped(&texts.disclaimer, normal, kDisclaimerNotice);
  // The three font heights allow for the two headings, not yet rendered here, and the gap after
  // the notice. With a font height of 14, rows of 40 and texts of 100 and 60 this gives 42 + 160 +
  // 80 = 282.
  int32_t content = 3 * item + texts.notice.height + texts.disclaimer.height + 2 * rowHeight;
  content = SetListScrollMetrics(content, SettingsLayout.ListBottom - s(40), s(50));
  Surface* page = &PageSurfaces.PageBackground;
  if (!CreateFilledSurface(page, D(), w, content + h, 255, 0, 0)) {
    DeleteObject(normal);
    DeleteObject(bold);
    return false;
  }
  if (ConfigValues.DebugOn) LogPrintf(u"BG height %d", content);

  WCHAR line[kLineUnits] = {};
  _snwprintf(line, kLineUnits, u"%s by %s", kSettingsVersion, kSettingsMaker);
  if (RenderText(&texts.heading, D(), s(16), kBold, kLinkColour, line, DT_SINGLELINE, 0, 0, 0, kPageWhite, 0, 0)) {
    // Kept apart from the surface, because `heading` is rendered again for the captions below.
    PageSurfaces.LinkWidth = texts.heading.width;
    BlitSurfaceToSurface(page, D(), &texts.heading, (w - texts.heading.width) / 2, s(25) + half, BLEND_KEYED,
                         kOpaque);
  }
  const int32_t x = s(8);
  int32_t y = s(50) + half + 2 * rowHeight;
  y += DrawHeading(&texts.heading, bold, kFreewareCaption, x, y);
  BlitSurfaceToSurface(page, D(), &texts.notice, x, y, BLEND_KEYED, kOpaque);
  y += texts.notice.height + item;
  y += DrawHeading(&texts.heading, bold, kDisclaimerCaption, x, y);
  BlitSurfaceToSurface(page, D(), &texts.disclaimer, x, y, BLEND_KEYED, kOpaque);
  DeleteObject(normal);
  DeleteObject(bold);

  // The timer and theme pages load their own buttons into this slot, so the picture is loaded
  // again here.
  LoadSkinImage(&PageSurfaces.ButtonSlot, u"buttonG.png");
  PageSurfaces.ButtonHalfW = PageSurfaces.ButtonSlot.width / 2;
  return true;
}
