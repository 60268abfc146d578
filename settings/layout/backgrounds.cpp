// Rendering the main list's and a page's tall background: the stretched stbg.png, the
// title, the row boxes, the labels and the arrows.
#include "settings/layout/backgrounds.h"

#include "library/blit.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "settings/layout/box_images.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/text_colours.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/window/settings_state.h"

namespace {

// Both builders follow the same order: boxes stretched to the row width, scroll metrics set,
// backdrop made to the height those metrics return, then title and rows drawn from CentreY down.
// The metrics come first because they decide the backdrop's height, so they are already changed
// when a builder returns false. Backdrop, titles and labels pass through the one ScratchSurface,
// so a picture there must be copied out before the next is made.
int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

// DrawMainBox finds the last row by a count of its own in box_images.cpp; the two must change
// together.
constexpr int kMainRows = 14;
constexpr int32_t kLabelWeight = 500;
constexpr int32_t kBold = 700;
constexpr UINT kTitleTextUnits = 128;

void KeyedInto(Surface* target, const Surface* picture, int32_t x, int32_t y) {
  BlitSurfaceToSurface(target, D(), picture, x, y, BLEND_KEYED, kOpaque);
}

// The row arrow at the right of a row, centred in it.
void DrawRowArrow(Surface* target, int32_t x, int32_t rowTop) {
  const Surface& arrow = SettingsSkin.RowArrow;
  KeyedInto(target, &arrow, x, rowTop + (SettingsSkin.RowHeight - arrow.height) / 2);
}

// A label, dark on the key, word-wrapped in a box `width` wide and centred in its row.
void DrawLabel(Surface* target, HFONT font, const WCHAR* label, int32_t width, int32_t rowTop) {
  // The text may wrap within the row's height. If it cannot be rendered the row keeps its box
  // without a label.
  Surface& scratch = PageSurfaces.ScratchSurface;
  if (!RenderTextFont(&scratch, D(), font, kDarkText, label, DT_WORDBREAK, width, SettingsSkin.RowHeight, 0,
                      kKeyBackground, 0, 0))
    return;
  KeyedInto(target, &scratch, s(10), rowTop + (SettingsSkin.RowHeight - scratch.height) / 2);
}

// One item's boxes, label and arrow; returns how far the next item starts below.
int32_t DrawPageItemBackground(int page, int item, int32_t y, HFONT labelFont, HFONT captionFont) {
  const SettingsItem& it = SettingsItems.items[page][item];
  const int32_t w = SettingsState.ScreenWidth, rowHeight = SettingsSkin.RowHeight;
  // The label starts at s(10), so it ends s(14) before the control's width from the right edge,
  // while SwitchX and StepperX lie at s(12). At scale 1 with a screen of 320 and a switch of 60,
  // the label covers 10 to 246 and the switch starts at 248.
  const int32_t switchLabel = w - SettingsSkin.SwitchFrameWidth - s(24);
  const int32_t stepperLabel = w - SettingsSkin.LargeArrowWidth - s(24);
  const int32_t arrowX = w - 2 * SettingsSkin.RowArrow.width;
  Surface* bg = &PageSurfaces.PageBackground;
  const BYTE kind = it.kind;
  // A caption has no box and takes s(20) instead of a row, even when its text cannot be rendered.
  if (kind == Kind_Caption) {
    Surface& scratch = PageSurfaces.ScratchSurface;
    if (RenderTextFont(&scratch, D(), captionFont, kDarkText, it.label, DT_SINGLELINE, 0, 0, 0, kKeyBackground, 0, 0))
      KeyedInto(bg, &scratch, s(10), y + (s(20) - scratch.height) / 2);
    return s(20);
  }
  if (kind == Kind_Switch) {
    DrawItemBox(page, item, s(6), y, BoxRow_Plain);
    DrawLabel(bg, labelFont, it.label, switchLabel, y);
    return rowHeight;
  }
  // The gap between the two ranges is kind 9, the password switch, which is handled below because
  // it also has an arrow.
  if ((kind >= 2 && kind <= 8) || (kind >= 10 && kind <= 23)) {
    DrawItemBox(page, item, s(6), y, BoxRow_Plain);
    DrawLabel(bg, labelFont, it.label, stepperLabel, y);
    return rowHeight;
  }
  if (kind == Kind_PasswordSwitch || kind == Kind_ExceptionList) {
    DrawItemBox(page, item, s(6), y, BoxRow_Plain);
    DrawLabel(bg, labelFont, it.label, switchLabel, y);
    DrawRowArrow(bg, arrowX, y);
    return rowHeight;
  }
  // Two-row items: the label stands in the upper row and the lower box stays empty here. The two
  // box calls name their row so that a first or last item gets its rounded or closing box on the
  // right half alone.
  if ((kind >= 30 && kind <= 35) || (kind >= 50 && kind <= 55)) {
    DrawItemBox(page, item, s(6), y, BoxRow_Upper);
    DrawLabel(bg, labelFont, it.label, stepperLabel, y);
    DrawItemBox(page, item, s(6), y + rowHeight, BoxRow_Lower);
    return 2 * rowHeight;
  }
  if (kind >= 61 && kind <= 66) {
    DrawItemBox(page, item, s(6), y, BoxRow_Upper);
    DrawLabel(bg, labelFont, it.label, switchLabel, y);
    DrawRowArrow(bg, arrowX, y);
    DrawItemBox(page, item, s(6), y + rowHeight, BoxRow_Lower);
    return 2 * rowHeight;
  }
  return 0;  // the text line and the button are drawn over the page as it is shown
}

}  // namespace

// Overwrites ScratchSurface, so callers must not keep a picture there across the call. False when
// either the loading or the scaling fails.
bool StretchPageBackdrop(Surface* target, int32_t width, int32_t height) {
  Surface& scratch = PageSurfaces.ScratchSurface;
  if (!LoadSkinImage(&scratch, u"stbg.png")) return false;
  if (!ScaleSurface(target, D(), &scratch, width, height, 0, 0)) return false;
  // The backdrop is opaque: without an alpha plane the boxes and texts drawn into it are
  // blended onto it and it covers the whole screen when it is drawn.
  target->alphaBytes = 0;
  return true;
}

// Without the glow, two dark copies go down first and the white one last, between them, so that
// dark edges show on both sides. For a screen of 320 and a title 100 wide the dark copies lie at x
// 110 and 112 and the white one at 111. The offsets of 1 and 2 are plain pixels, not scaled.
void DrawTitle(Surface* target, const WCHAR* title, int32_t top, int32_t height, int32_t secondDown) {
  Surface& scratch = PageSurfaces.ScratchSurface;
  const int32_t w = SettingsState.ScreenWidth;
  if (StoreState.GlowText) {
    if (RenderText(&scratch, D(), height, kBold, kWhiteText, title, 0, 0, 0, 0, kKeyBackground, 1, 2))
      KeyedInto(target, &scratch, (w - scratch.width) / 2, top + s(19));
    return;
  }
  if (RenderText(&scratch, D(), height, kBold, kDarkText, title, 0, 0, 0, 0, kKeyBackground, 0, 0)) {
    const int32_t x = (w - scratch.width) / 2;
    KeyedInto(target, &scratch, x, top + s(18));
    KeyedInto(target, &scratch, x + 2, top + secondDown);
  }
  if (RenderText(&scratch, D(), height, kBold, kWhiteText, title, 0, 0, 0, 0, kKeyBackground, 0, 0))
    KeyedInto(target, &scratch, (w - scratch.width) / 2 + 1, top + s(19));
}

// An estimate, not the drawn height: kinds 2, 9 and 30 count 1 + 2 + 2 = 5 rows but are drawn in
// 4, and a caption counts in whole rows though it is drawn s(20) high.
int32_t EstimatedPageRows(int page) {
  int32_t rows = 0;
  for (int i = 0; i < SettingsItems.pages[page].itemCount; ++i) {
    const BYTE kind = SettingsItems.items[page][i].kind;
    rows += (kind > 29 || kind == Kind_PasswordSwitch) ? 2 : 1;
  }
  return rows;
}

bool BuildPageBackground(int page) {
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight;
  SettingsLayoutValues& l = SettingsLayout;
  // Must come before the items are drawn, as DrawItemBox copies the boxes at the width they have.
  // The s(12) leaves s(6) free on both sides, matching the x the boxes are drawn at.
  StretchBoxImages(w - s(12));
  int32_t content = EstimatedPageRows(page) * SettingsSkin.RowHeight;
  content = SetListScrollMetrics(content, l.ListBottom - s(40), s(50));
  // Copied at once, because the next list to set its metrics overwrites the shared three.
  l.PageScrollMin = l.ScrollMin;
  l.PageOverscrollRoom = l.OverscrollRoom;
  l.PageScrollLimit = l.ScrollLimit;
  if (!StretchPageBackdrop(&PageSurfaces.PageBackground, w, content + h)) return false;
  if (ConfigValues.DebugOn) LogPrintf(u"BG height %d", content);
  DrawTitle(&PageSurfaces.PageBackground, SettingsItems.pages[page].title, l.CentreY, s(16), s(19));
  HFONT labelFont = CreateTahomaFont(s(14), kLabelWeight);
  HFONT captionFont = CreateTahomaFont(s(14), kBold);
  // The title stands in the s(40) between the top margin and the first row. From here on y moves
  // by what each item reports, so items must be drawn in order.
  int32_t y = l.CentreY + s(40);
  for (int i = 0; i < SettingsItems.pages[page].itemCount; ++i)
    y += DrawPageItemBackground(page, i, y, labelFont, captionFont);
  DeleteObject(labelFont);
  DeleteObject(captionFont);
  return true;
}

bool BuildMainBackground() {
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight;
  SettingsLayoutValues& l = SettingsLayout;
  StretchBoxImages(w - s(12));
  // The extra row allows for the title. With rows of 40 the content is 600; on a screen 480 high
  // at scale 1 that does not fit below 430, so ScrollMin is 480 - 600 - 120 = -240 and the
  // background is 600 + 480 = 1080 high.
  int32_t content = (kMainRows + 1) * SettingsSkin.RowHeight;
  content = SetListScrollMetrics(content, l.ListBottom, 0);
  l.MenuScrollMin = l.ScrollMin;
  l.MenuOverscrollRoom = l.OverscrollRoom;
  l.MenuScrollLimit = l.ScrollLimit;
  Surface* bg = &PageSurfaces.MainBackground;
  if (!StretchPageBackdrop(bg, w, content + h)) return false;
  if (ConfigValues.DebugOn)
    LogPrintf(u"Main BG height %d CH=%d MCY=%d RMCY=%d sbH=%d", content, static_cast<int>(SettingsSkin.RowHeight),
              l.ScrollMin, l.ScrollLimit, l.ThumbLength);
  WCHAR title[kTitleTextUnits] = {};
  _snwprintf(title, kTitleTextUnits, u"%s %s", kLockWindowName, CommonTexts.Settings);
  DrawTitle(bg, title, l.CentreY, s(18), s(20));
  HFONT font = CreateTahomaFont(s(15), kLabelWeight);
  Surface& scratch = PageSurfaces.ScratchSurface;
  int32_t y = l.CentreY + s(40);
  for (int i = 0; i < kMainRows; ++i) {
    DrawMainBox(i, s(6), y, BoxRow_Plain);
    // Row i shows the title of page i, so the order of the pages is the order of the list.
    if (RenderTextFont(&scratch, D(), font, kDarkText, SettingsItems.pages[i].title, DT_SINGLELINE, 0, 0, 0,
                       kKeyBackground, 0, 0))
      KeyedInto(bg, &scratch, s(16), y + (SettingsSkin.RowHeight - scratch.height) / 2);
    DrawRowArrow(bg, w - s(16) - SettingsSkin.RowArrow.width, y);
    y += SettingsSkin.RowHeight;
  }
  DeleteObject(font);
  return true;
}
