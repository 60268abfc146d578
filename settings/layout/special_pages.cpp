// Loading and giving back the PIN pad's, the sleep timer's and the theme page's pictures.
#include "settings/layout/special_pages.h"

#include <sodium.h>

#include <algorithm>
#include <initializer_list>

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/text/format.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/middle_stretch.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/text_colours.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/store/saved_password.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/window/settings_state.h"

// Prepares three pages that share one set of slots: PageSurface, PromptSlot and GlyphSlots serve
// each of them, with different contents, so a slot can be read only by the page loaded last. A
// load function draws the backdrop and its fixed parts into PageSurface, loads the moving parts
// into slots, and works out positions from the sizes of those pictures, so the loading has to
// precede the arithmetic. At the end PageSurface goes through the back buffer and is taken back
// from it.
SpecialPagesValues SpecialPages = {};

namespace {

int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

constexpr COLORREF kDigitGrey = RGB(130, 130, 130);
constexpr int32_t kBold = 700;
constexpr int32_t kPromptWeight = 600;
constexpr uint8_t kPadBandOpacity = 18;
constexpr UINT kDigitUnits = 4;
// On the PIN pad these follow the digits, which fill slots 0 to 9; the timer page puts its minute
// words and the Start text in slots 10 to 12.
constexpr int kCancelGlyph = 10;
constexpr int kBackGlyph = 11;
constexpr int kAsteriskGlyph = 12;
constexpr int kThemeCancelGlyph = 3;

uint8_t Shadow() { return StoreState.GlowText ? 1 : 0; }

// White with the glow's shadow, on black (the key).
void RenderWhite(Surface* into, int32_t height, int32_t weight, const WCHAR* text) {
  RenderText(into, D(), height, weight, kWhiteText, text, DT_SINGLELINE, 0, 0, 0, kBlack, Shadow(), Shadow());
}

// Digit d goes into slot d, so that a digit's value is also the index of its picture.
void RenderDigits(HFONT font, COLORREF ink, COLORREF background, uint8_t shadow) {
  WCHAR digit[kDigitUnits] = {};
  for (int d = 0; d <= 9; ++d) {
    _snwprintf(digit, kDigitUnits, u"%d", d);
    RenderTextFont(&SpecialPages.GlyphSlots[d], D(), font, ink, digit, DT_SINGLELINE, 0, 0, 0, background, shadow,
                   shadow);
  }
}

void KeyedInto(Surface* target, const Surface& picture, int32_t x, int32_t y) {
  BlitSurfaceToSurface(target, D(), &picture, x, y, BLEND_KEYED, kOpaque);
}

// The page drawn through the back buffer and taken back from it in its layout, as the frame
// copies it.
void SettlePageSurface() {
  BlitSurface(&SpecialPages.PageSurface, D(), 0, 0, SRCCOPY, kOpaque);
  LoadSurface(&SpecialPages.PageSurface, D(), nullptr, 0, 0, 0, 0);
}

void ReleaseAll(std::initializer_list<Surface*> surfaces) {
  for (Surface* surface : surfaces) ReleaseSurface(surface, true);
}

// Needs the backdrop, the key, the glyphs and PadBottomRowY in place. Keys are numbered from the
// bottom left upwards, three to a row: with keys of 100 x 80, a screen of 320 and a bottom row at
// 400, key 4 lies at x 110, y 320.
void DrawPadKeys() {
  SpecialPagesValues& p = SpecialPages;
  const Surface& key = p.KeySlot;
  const int32_t left = (SettingsState.ScreenWidth - 3 * key.width) / 2;
  for (int j = 0; j < kPadKeyCount; ++j) {
    const int32_t x = left + (j % 3) * key.width, y = p.PadBottomRowY - (j / 3) * key.height;
    BlitSurfaceToSurface(&p.PageSurface, D(), &key, x, y, SRCCOPY, kOpaque);
    const Surface& glyph = p.GlyphSlots[kPadMap[j]];
    KeyedInto(&p.PageSurface, glyph, x + (key.width - glyph.width) / 2, y + (key.height - glyph.height) / 2);
  }
}

}  // namespace

// sodium_memzero is used because a compiler may drop a plain memset whose result is not read
// again.
void ClearEnteredDigits() { sodium_memzero(SpecialPages.EnteredCode, sizeof SpecialPages.EnteredCode); }

// Uses the font height that LoadPasswordPage stored, so that page must have been loaded first.
void RenderPadPrompt(const WCHAR* prompt) {
  RenderWhite(&SpecialPages.PromptSlot, SpecialPages.PromptFontHeight, kPromptWeight, prompt);
}

// On the theme page PromptSlot holds the panel's box, not a prompt. Stretching at the middle row
// keeps its upper and lower borders as they are.
void GrowPanelBox(int32_t height) { StretchAtMiddle(&SpecialPages.PromptSlot, height, StretchAxis::Down); }

void LoadPasswordPage() {
  if (ConfigValues.DebugOn) LogPrintf(u"PW loading gfx");
  SpecialPagesValues& p = SpecialPages;
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight;
  LoadSkinImage(&p.BoxSlot, u"pwbox.png");
  LoadSkinImage(&p.KeySlot, u"pwkey.png");
  // The digits follow the key's size: a key 105 wide gives a font height of 30.
  HFONT font = CreateTahomaFont(static_cast<int32_t>(p.KeySlot.width / 3.5), kBold);
  RenderDigits(font, kWhiteText, kBlack, Shadow());
  DeleteObject(font);
  LoadSkinImage(&p.GlyphSlots[kAsteriskGlyph], u"pwasterik.png");
  RenderWhite(&p.GlyphSlots[kCancelGlyph], s(13), kBold, CommonTexts.Cancel);
  LoadSkinImage(&p.GlyphSlots[kBackGlyph], u"pwback.png");
  p.PromptFontHeight = static_cast<BYTE>(s(16));
  // Rendered here for its height, which the margin and the band below depend on; the old-password
  // prompt may replace it further down.
  RenderWhite(&p.PromptSlot, p.PromptFontHeight, kPromptWeight, CommonTexts.EnterNewPw);
  // A screen too short for the pad leaves no margin around its prompt rather than a wrapped one.
  const int32_t t =
      (h - 4 * p.KeySlot.height - p.PromptSlot.height - p.BoxSlot.height - SettingsLayout.StatusBarHeight) / 4;
  // The spare height is shared out in four parts and limited before it goes into a byte. For a
  // screen of 480, keys of 80, a prompt of 20, a box of 40 and a status bar of 16, t is 84 / 4 =
  // 21, cut to 12 at scale 1.
  p.PadBandMargin = static_cast<BYTE>(std::clamp(t, 0, s(12)));
  ScaleSurface(&p.PadBand, D(), &SettingsSkin.TitleBand, 1, 2 * p.PadBandMargin + p.PromptSlot.height, 0, 0);
  std::fill(std::begin(p.PadPressed), std::end(p.PadPressed), 0);
  ClearEnteredDigits();
  // DrawPadKeys counts its rows up from this, so it must be set before the call.
  p.PadBottomRowY = h - p.KeySlot.height;
  StretchPageBackdrop(&p.PageSurface, w, h);
  DrawPadKeys();
  // With a saved password the pad starts at step 0 and asks for the old one; without one it starts
  // at step 1, and the prompt for a new one rendered above stays.
  if (HasSavedPassword()) {
    p.PadStep = 0;
    RenderWhite(&p.PromptSlot, p.PromptFontHeight, kPromptWeight, CommonTexts.EnterOldPw);
  } else {
    p.PadStep = 1;
  }
  p.WrongCode = 0;
  // The band is blended over the page in the back buffer before the page is taken back, so it
  // becomes part of PageSurface and need not be blended again for a frame.
  BlitSurface(&p.PageSurface, D(), 0, 0, SRCCOPY, kOpaque);
  BlitSurfacePart(&p.PadBand, D(), 0, SettingsLayout.StatusBarHeight, w, 0, BLEND_ALL, kPadBandOpacity);
  LoadSurface(&p.PageSurface, D(), nullptr, 0, 0, 0, 0);
}

void UnloadPasswordPage() {
  if (ConfigValues.DebugOn) LogPrintf(u"PW Unloading gfx");
  SpecialPagesValues& p = SpecialPages;
  ClearEnteredDigits();
  // The new code is wiped as well as the entered digits, so that neither stays in memory once the
  // pad is gone.
  sodium_memzero(p.NewCode, sizeof p.NewCode);
  ReleaseAll({&p.PageSurface, &p.PromptSlot, &p.KeySlot, &p.BoxSlot});
  for (Surface& glyph : p.GlyphSlots) ReleaseSurface(&glyph, true);
}

void LoadTimerPage() {
  if (ConfigValues.DebugOn) LogPrintf(u"Timer loading gfx");
  SpecialPagesValues& p = SpecialPages;
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight;
  StretchPageBackdrop(&p.PageSurface, w, h);
  DrawTitle(&p.PageSurface, CommonTexts.SleepFenu, 0, s(16), s(19));
  Surface& button = PageSurfaces.ButtonSlot;
  LoadSkinImage(&button, u"buttonLG.png");
  PageSurfaces.ButtonHalfW = button.width / 2;
  p.WheelTop = s(40);
  // The height left for the wheel between its top and the Start button. With BarTop 440 and a
  // button of 50 at scale 1 it is 440 - 40 - 50 - 16 = 334.
  int32_t free = SettingsLayout.BarTop - s(40) - button.height - s(16);
  // ScratchSurface is free for this only after the backdrop and title, which both pass through it.
  Surface& roll = PageSurfaces.ScratchSurface;
  if (LoadSkinImage(&roll, u"srroll.png")) {
    // A picture taller than the room is scaled down to it; a shorter one keeps its size and `free`
    // shrinks to match. So with a room of 334, a picture of 400 ends the wheel at 374 and one of
    // 300 at 340.
    if (free < roll.height) {
      Surface shorter = {};
      if (ScaleSurface(&shorter, D(), &roll, roll.width, free, 0, 0))
        KeyedInto(&p.PageSurface, shorter, (w - shorter.width) / 2, p.WheelTop);
      ReleaseSurface(&shorter, true);
    } else {
      KeyedInto(&p.PageSurface, roll, (w - roll.width) / 2, p.WheelTop);
      free = roll.height;
    }
  }
  p.WheelBottom = p.WheelTop + free;
  LoadSkinImage(&p.BoxSlot, u"srcover.png");
  p.CoverY = p.WheelTop + (free - p.BoxSlot.height) / 2;
  HFONT font = CreateTahomaFont(s(18), kBold);
  RenderDigits(font, kDarkText, kDigitGrey, 0);
  int32_t widest = 0;
  // Digits differ in width, so the column takes the widest and none of them spills over.
  for (int d = 0; d <= 9; ++d) widest = std::max(widest, p.GlyphSlots[d].width);
  p.DigitColumnWidth = widest + s(2);
  p.WheelRowHeight = 2 * (p.GlyphSlots[0].height - s(1));
  auto dark = [&](Surface* into, const WCHAR* text) {
    RenderTextFont(into, D(), font, kDarkText, text, DT_SINGLELINE, 0, 0, 0, kKeyBackground, 0, 0);
  };
  // The pad's key and prompt slots hold the hour words here. Singular and plural are both rendered
  // now, so a frame can pick one without rendering text.
  dark(&p.KeySlot, CommonTexts.Hour);
  dark(&p.PromptSlot, CommonTexts.Hours);
  dark(&p.GlyphSlots[10], CommonTexts.Min);
  dark(&p.GlyphSlots[11], CommonTexts.Mins);
  RenderTextFont(&p.GlyphSlots[12], D(), font, kWhiteText, CommonTexts.Start, DT_SINGLELINE, 0, 0, 0, kBlack, 0, 0);
  DeleteObject(font);
  p.StartButtonX = (w - PageSurfaces.ButtonHalfW) / 2;
  // The button stands s(8) above the bar, and the s(16) taken from `free` above leaves about s(8)
  // between it and the wheel.
  p.StartButtonY = SettingsLayout.BarTop - button.height - s(8);
  p.StartTextX = (w - p.GlyphSlots[12].width) / 2;
  p.StartTextY = p.StartButtonY + (button.height - p.GlyphSlots[12].height) / 2;
  p.HourWheelOffset = 0;
  p.MinuteWheelOffset = 0;
  SettlePageSurface();
}

void UnloadTimerPage() {
  if (ConfigValues.DebugOn) LogPrintf(u"Timer Unloading gfx");
  SpecialPagesValues& p = SpecialPages;
  ReleaseAll({&p.PageSurface, &p.PromptSlot, &p.KeySlot, &p.BoxSlot});
  for (Surface& glyph : p.GlyphSlots) ReleaseSurface(&glyph, true);
}

void LoadThemePage() {
  SpecialPagesValues& p = SpecialPages;
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight;
  const int32_t rowHeight = SettingsSkin.RowHeight;
  StretchPageBackdrop(&p.PageSurface, w, h);
  // The title comes from currentPage, which must therefore be set before this call.
  DrawTitle(&p.PageSurface, SettingsItems.pages[SettingsItems.currentPage].title, 0, s(16), s(19));
  Surface& button = PageSurfaces.ButtonSlot;
  LoadSkinImage(&button, u"buttonG.png");
  PageSurfaces.ButtonHalfW = button.width / 2;
  LoadSkinImage(&p.ProgressOn, u"tbaron.png");
  LoadSkinImage(&p.ProgressOff, u"tbaroff.png");
  LoadSkinImage(&p.PromptSlot, u"ptbox.png");
  HFONT font = CreateTahomaFont(s(16), kBold);
  RenderTextFont(&p.GlyphSlots[0], D(), font, kDarkText, CommonTexts.SaveTheme, DT_SINGLELINE, 0, 0, 0,
                 kKeyBackground, 0, 0);
  RenderTextFont(&p.GlyphSlots[1], D(), font, kDarkText, CommonTexts.LoadTheme, DT_SINGLELINE, 0, 0, 0,
                 kKeyBackground, 0, 0);
  DeleteObject(font);
  RenderText(&p.GlyphSlots[kThemeCancelGlyph], D(), s(15), kBold, kWhiteText, CommonTexts.Cancel, DT_SINGLELINE, 0,
             0, 0, kBlack, 0, 0);
  // A skin without the wide button still works with the plain one.
  if (!LoadSkinImage(&p.PanelButton, u"ptbuttonL.png")) LoadSkinImage(&p.PanelButton, u"ptbutton.png");
  p.PanelButtonHalfW = p.PanelButton.width / 2;
  const int32_t buttonH = SettingsSkin.ButtonHeight;
  const int32_t panelLeast = rowHeight + buttonH + s(40);
  // Has to happen before the positions below, which use the panel's final height. With rows of 40
  // and buttons of 36 the least height is 116 at scale 1, so a box of 90 is grown to 116.
  if (p.PromptSlot.height < panelLeast) GrowPanelBox(panelLeast);
  const Surface& panel = p.PromptSlot;
  p.PanelX = (w - panel.width) / 2;
  p.PanelY = (h - panel.height) / 2;
  p.PanelButtonX = (w - p.PanelButtonHalfW) / 2;
  // Measured up from the panel's lower edge: on a screen of 480 a panel of 116 starts at 182, and
  // its button at 182 + 116 - 6 - 36 = 256.
  p.PanelButtonY = p.PanelY + panel.height - s(6) - buttonH;
  p.ThemeButtonX = (w - PageSurfaces.ButtonHalfW) / 2;
  // One and a half rows down, and the second button the same distance below: 60 and 120 for rows
  // of 40.
  p.SaveThemeY = rowHeight + rowHeight / 2;
  p.LoadThemeY = p.SaveThemeY + rowHeight + rowHeight / 2;
  p.SaveThemeText = {(w - p.GlyphSlots[0].width) / 2, p.SaveThemeY + (button.height - p.GlyphSlots[0].height) / 2};
  p.LoadThemeText = {(w - p.GlyphSlots[1].width) / 2, p.LoadThemeY + (button.height - p.GlyphSlots[1].height) / 2};
  p.ProgressBarX = (w - p.ProgressOff.width) / 2;
  p.ProgressBarY = p.PanelY + s(30) + rowHeight / 2;
  SettlePageSurface();
}

void UnloadThemePage() {
  if (ConfigValues.DebugOn) LogPrintf(u"Theme Unloading gfx");
  SpecialPagesValues& p = SpecialPages;
  ReleaseAll({&p.PageSurface, &p.PromptSlot, &p.GlyphSlots[1], &p.GlyphSlots[0]});
}
