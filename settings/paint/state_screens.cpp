// Drawing the state screens. Every size is in units (ScalePixels).
#include "settings/paint/state_screens.h"

#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/lists/list_screens.h"
#include "settings/lists/text_list.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/theme/theme_panel.h"
#include "settings/window/settings_state.h"

namespace {

// Paints the password pad, the sleep timer, the theme page with its progress panel and the two
// list screens into the back buffer of SettingsDisplay. Each page painter first covers the buffer
// with PageSurface or the list rows and then draws over that, so the order of calls is the
// stacking order. The slots of SpecialPages are shared: PromptSlot is a title on the lists, an
// hour label on the timer and the backdrop of the progress panel, so a painter is right only while
// the slots hold its own screen's pictures. DrawThemeProgress goes over a finished screen and also
// moves its own fade on, so it belongs once in a frame.
constexpr uint8_t kWrongCodeOpacity = 16;
constexpr uint8_t kPressedKeyOpacity = 20;
constexpr int kAsteriskGlyph = 12;
constexpr int kMinGlyph = 10, kMinsGlyph = 11, kStartGlyph = 12, kCancelGlyph = 3;
constexpr int kThemeSaveGlyph = 0, kThemeLoadGlyph = 1;
constexpr int kPadColumns = 3;
constexpr int32_t kTitleBandHeight = 40;
constexpr uint8_t kPanelRise = 6, kPanelFall = 8;
constexpr int kRowsBelow = 4, kRowsAbove = 2;

int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }
int32_t W() { return SettingsState.ScreenWidth; }

void Keyed(const Surface& surface, int32_t x, int32_t y, uint8_t opacity = kOpaque) {
  BlitSurface(&surface, D(), x, y, BLEND_KEYED, opacity);
}

// One half of a two-frame button: 0 the normal look, 1 the pressed one.
void DrawButtonHalf(const Surface& button, int half, int32_t x, int32_t y, uint8_t opacity = kOpaque) {
  // The two looks lie side by side: in a picture 200 wide, half 1 starts at column 100.
  const int32_t w = button.width / 2;
  BlitSurface(&button, D(), x, y, SourceRect{half * w, 0, w, 0}, BLEND_KEYED, opacity);
}

// The gap between the pad's four boxes and around them.
int32_t PadGap() { return (W() - 4 * SpecialPages.BoxSlot.width) / 7; }

// The title band of the list screens: the strip across the width under the status bar.
void DrawTitleBand() {
  BlitSurfacePart(&SettingsSkin.TitleBandColumn, D(), 0, SettingsLayout.StatusBarHeight, W(), s(kTitleBandHeight),
                  SRCCOPY, kOpaque);
}

// The rows go first and the band over them, so a row scrolled up under the title is hidden. The
// callers draw their titles after this, or the band would cover them.
void DrawListRows() {
  FillBackBuffer(D(), 255);
  SettingsTextList.Draw(SettingsState.ScrollOffset, FrameState.FlingY);
  DrawTitleBand();
}

// A centred text of the panel at y, at the panel's opacity.
void PanelText(const Surface& text, int32_t y, uint8_t alpha) {
  const SpecialPagesValues& p = SpecialPages;
  // PromptSlot is the panel's backdrop here, so its width is the panel's: 300 wide with a text of
  // 200 puts the text 50 in from PanelX.
  Keyed(text, p.PanelX + (p.PromptSlot.width - text.width) / 2, y, alpha);
}

}  // namespace

void DrawPasswordPage(int32_t x) {
  const SpecialPagesValues& p = SpecialPages;
  const int32_t top = SettingsLayout.StatusBarHeight;
  CopyToBackBuffer(&p.PageSurface, D(), kOpaque);
  if (p.WrongCode) {
    SelectDrawObject(D(), &SettingsSkin.PadRedBrush.header);
    // The red wash comes before the prompt and the boxes, which stay readable on it. It ignores x
    // and so stands still during a slide.
    FillRectangle(D(), 0, top, W(), top + p.PadBand.height, kWrongCodeOpacity);
  }
  int32_t y = top + p.PadBandMargin;
  Keyed(p.PromptSlot, x + (W() - p.PromptSlot.width) / 2, y);
  y += 3 * p.PadBandMargin + p.PromptSlot.height;
  const int32_t gap = PadGap();
  const Surface& box = p.BoxSlot;
  const Surface& asterisk = p.GlyphSlots[kAsteriskGlyph];
  for (size_t i = 0; i < kPinDigits; ++i) {
    // Seven gaps share the width left by four boxes: two at each side and three between. With a
    // width of 480 and boxes of 60 the gap is 34, and the boxes start at 68, 162, 256 and 350.
    const int32_t bx = x + 2 * gap + static_cast<int32_t>(i) * (box.width + gap);
    BlitSurface(&box, D(), bx, y, BLEND_ALL, kOpaque);
    // Zero marks a box still empty. A filled one shows the asterisk whatever its value, so the
    // code itself is never drawn.
    if (p.EnteredCode[i] != 0)
      Keyed(asterisk, bx + (box.width - asterisk.width) / 2, y + (box.height - asterisk.height) / 2);
  }
  // The keys from the bottom row up, three a row.
  const int32_t keyW = p.KeySlot.width, keyH = p.KeySlot.height;
  const int32_t left = (W() - kPadColumns * keyW) / 2;
  SelectDrawObject(D(), &SettingsSkin.PadBlueBrush.header);
  for (int k = 0; k < kPadKeyCount; ++k) {
    if (!p.PadPressed[k]) continue;
    const int32_t kx = left + (k % kPadColumns) * keyW;
    // Key 0 is at the bottom left and the rows count upwards. Key 4 is in the middle column, one
    // row up: with the bottom row at 600 and keys 80 high its top is 520.
    const int32_t ky = p.PadBottomRowY - (k / kPadColumns) * keyH;
    FillRectangle(D(), kx, ky, kx + keyW, ky + keyH, kPressedKeyOpacity);
  }
}

// Draws downwards from `first` and then upwards from the number before it, leaving out rows
// outside 0 to count - 1. Count must not pass 100, since the tens digit indexes GlyphSlots
// directly and the slots from 10 on hold other texts.
void DrawWheelNumbers(int32_t x, int32_t y, int32_t first, int32_t count) {
  const SpecialPagesValues& p = SpecialPages;
  const int32_t rowHeight = p.WheelRowHeight;
  const int32_t glyphH = p.GlyphSlots[0].height;
  // The units digit with its left edge at x + DigitColumnWidth, the tens digit left of it.
  auto number = [&](int32_t index, int32_t top, int32_t skip, int32_t rows) {
    // Clipping at the band's top can leave no lines, or one less than none, when a glyph only just
    // touches the edge.
    if (rows <= 0) return;
    const Surface& units = p.GlyphSlots[index % 10];
    const int32_t ux = x + p.DigitColumnWidth;
    BlitSurface(&units, D(), ux, top, SourceRect{0, skip, units.width, rows}, BLEND_KEYED, kOpaque);
    // Numbers below 10 get no leading zero, and their digit keeps the units column.
    if (index >= 10) {
      const Surface& tens = p.GlyphSlots[index / 10];
      BlitSurface(&tens, D(), ux - tens.width, top, SourceRect{0, skip, tens.width, rows}, BLEND_KEYED, kOpaque);
    }
  };
  int32_t yy = y;
  for (int32_t i = 0, index = first; i < kRowsBelow; ++i, ++index, yy += rowHeight) {
    if (yy >= p.WheelBottom - 1) break;
    // Skipping instead of stopping lets a wheel pulled past its start still show its rows: with
    // `first` at -1, number 0 appears one row lower.
    if (index < 0 || index >= count) continue;
    // A glyph crossing the bottom is cut one line short of it. With the bottom at 400, a glyph of
    // 30 at 380 keeps 19 lines.
    const int32_t rows = yy + glyphH > p.WheelBottom ? p.WheelBottom - yy - 1 : glyphH;
    number(index, yy, 0, rows);
  }
  yy = y - rowHeight;
  for (int32_t i = 0, index = first - 1; i < kRowsAbove && index >= 0; ++i, --index, yy -= rowHeight) {
    if (yy < p.WheelTop - glyphH) break;
    if (index >= count) continue;
    if (yy < p.WheelTop) {
      // The skipped lines match the shift of the top, so the glyph does not jump while it is
      // clipped. With the band's top at 200 and a glyph of 30 at 190, 11 lines are skipped and the
      // other 19 start at 201.
      const int32_t skip = p.WheelTop - yy + 1;
      number(index, p.WheelTop + 1, skip, glyphH - skip);
    } else {
      number(index, yy, 0, glyphH);
    }
  }
}

void DrawTimerPage() {
  const SpecialPagesValues& p = SpecialPages;
  const Surface& cover = p.BoxSlot;
  const int32_t x0 = (W() - cover.width) / 2;
  const int32_t line = p.CoverY + (cover.height - p.GlyphSlots[kMinGlyph].height) / 2;
  const int32_t rowHeight = p.WheelRowHeight;
  CopyToBackBuffer(&p.PageSurface, D(), kOpaque);
  // Without a row height the divisions below would divide by zero, so the wheels are left out.
  if (rowHeight > 0) {
    // Offsets go negative as the wheel advances, and both / and % truncate towards zero. With rows
    // of 50, an offset of -130 gives hour 2 with a remainder of -30, so 2 stands 30 above the line
    // and 3 stands 20 below it.
    const int32_t hour = -p.HourWheelOffset / rowHeight;
    DrawWheelNumbers(x0 + p.DigitColumnWidth, line + p.HourWheelOffset % rowHeight, hour, 24);
    Keyed(hour > 1 ? p.PromptSlot : p.KeySlot, x0 + 3 * p.DigitColumnWidth + s(2), line);
    const int32_t minute = -p.MinuteWheelOffset / rowHeight;
    DrawWheelNumbers(W() / 2 + p.DigitColumnWidth, line + p.MinuteWheelOffset % rowHeight, minute, 60);
    Keyed(p.GlyphSlots[minute > 1 ? kMinsGlyph : kMinGlyph], W() / 2 + 3 * p.DigitColumnWidth + s(2), line);
  }
  // The cover goes over the numbers, which show through where it has the key colour.
  Keyed(cover, x0, p.CoverY);
  const Surface& button = PageSurfaces.ButtonSlot;
  DrawButtonHalf(button, 0, p.StartButtonX, p.StartButtonY);
  Keyed(p.GlyphSlots[kStartGlyph], p.StartTextX, p.StartTextY);
  if (FrameState.SleepStartPressed) DrawButtonHalf(button, 1, p.StartButtonX, p.StartButtonY);
}

void DrawThemePage() {
  const SpecialPagesValues& p = SpecialPages;
  const Surface& button = PageSurfaces.ButtonSlot;
  CopyToBackBuffer(&p.PageSurface, D(), kOpaque);
  DrawButtonHalf(button, 0, p.ThemeButtonX, p.SaveThemeY);
  // Slots 0 and 1 hold the button captions on this page; on the timer page the same slots are
  // digits.
  Keyed(p.GlyphSlots[kThemeSaveGlyph], p.SaveThemeText.x, p.SaveThemeText.y);
  if (FrameState.ThemeSavePressed) DrawButtonHalf(button, 1, p.ThemeButtonX, p.SaveThemeY);
  DrawButtonHalf(button, 0, p.ThemeButtonX, p.LoadThemeY);
  Keyed(p.GlyphSlots[kThemeLoadGlyph], p.LoadThemeText.x, p.LoadThemeText.y);
  // KeloC coming up to pick a theme keeps Load Theme pressed.
  if (FrameState.ThemeLoadPressed || SettingsState.ChooserStarted)
    DrawButtonHalf(button, 1, p.ThemeButtonX, p.LoadThemeY);
}

void DrawThemeProgress() {
  ThemePanelValues& panel = ThemePanel;
  const BYTE job = panel.ThemeJob;
  const uint8_t alpha = panel.PanelAlpha;
  // A finished job keeps the panel drawn until its fade reaches 0. A new job passes with alpha
  // still 0, and the end of this method then starts the fade in.
  if (job == ThemeJob_None && alpha == 0) return;
  const SpecialPagesValues& p = SpecialPages;
  BlitSurface(&p.PromptSlot, D(), p.PanelX, p.PanelY, BLEND_ALL, alpha);
  int32_t y = p.PanelY + s(6);
  PanelText(panel.OperationText, y, alpha);
  y += panel.OperationText.height;
  PanelText(panel.ArchiveText, y, alpha);
  y += panel.ArchiveText.height;
  // A file text takes the place of the progress bar; the two are not shown together.
  if (panel.FileText.width > 0) {
    PanelText(panel.FileText, y, alpha);
  } else {
    BlitSurface(&p.ProgressOff, D(), p.ProgressBarX, p.ProgressBarY, BLEND_KEYED, alpha);
    const double progress = panel.ThemeProgress;
    if (progress != 0.0) {
      // ThemeProgress is a percentage: 37.5 of a bar 240 wide fills 90 pixels. Less than one whole
      // pixel truncates to 0 and draws nothing.
      const int32_t done = static_cast<int32_t>(p.ProgressOn.width * progress / 100.0);
      if (done > 0)
        BlitSurface(&p.ProgressOn, D(), p.ProgressBarX, p.ProgressBarY, SourceRect{0, 0, done, 0}, BLEND_KEYED,
                    alpha);
    }
  }
  if (job == ThemeJob_Saving || job == ThemeJob_Refused) {
    const Surface& button = p.PanelButton;
    DrawButtonHalf(button, 0, p.PanelButtonX, p.PanelButtonY, alpha);
    const Surface& cancel = p.GlyphSlots[kCancelGlyph];
    Keyed(cancel, p.PanelButtonX + (button.width / 2 - cancel.width) / 2,
          p.PanelButtonY + (button.height - cancel.height) / 2, alpha);
    // CancelSave keeps the button looking pressed after the finger has left it.
    if (FrameState.ThemeCancelPressed || panel.CancelSave)
      DrawButtonHalf(button, 1, p.PanelButtonX, p.PanelButtonY, alpha);
  }
  if (job != ThemeJob_None) {
    // The drawing above used the old alpha, so the new one shows from the next frame. The sum is
    // made as int and capped at kOpaque.
    panel.PanelAlpha = static_cast<BYTE>(std::min<int>(alpha + kPanelRise, kOpaque));
  } else if (alpha < kPanelFall) {
    panel.PanelAlpha = 0;
    ReleaseSurface(&panel.FileText, false);
  } else {
    panel.PanelAlpha = static_cast<BYTE>(alpha - kPanelFall);
  }
}

void DrawLanguagePage() {
  DrawListRows();
  const Surface& title = SpecialPages.PromptSlot;
  Keyed(title, (W() - title.width) / 2, SettingsLayout.StatusBarHeight + (s(kTitleBandHeight) - title.height) / 2);
}

void DrawExceptionsPage() {
  DrawListRows();
  const Surface& title = SpecialPages.PromptSlot;
  const Surface& hint = SpecialPages.BoxSlot;
  const int32_t top = SettingsLayout.StatusBarHeight;
  // Title and hint are centred as a pair, and the one unit up makes room for half of the two-unit
  // space between them. In a band of 40 with heights 18 and 12, the title starts at 4 and the hint
  // at 24, leaving 4 below.
  const int32_t y = top + (s(kTitleBandHeight) - title.height - hint.height) / 2 - s(1);
  Keyed(title, (W() - title.width) / 2, y);
  Keyed(hint, (W() - hint.width) / 2, y + title.height + s(2));
  const Surface& add = ListScreens.AddButton;
  const int32_t addY = top + (s(kTitleBandHeight) - add.height) / 2;
  Keyed(add, s(1), addY);
  if (FrameState.AddExceptionPressed) {
    const Surface& pressed = SettingsSkin.PressedRow;
    // The halved difference centres the pressed picture on the button even when it is the larger
    // one, as the offset is then negative.
    Keyed(pressed, s(1) + (add.width - pressed.width) / 2, addY + (add.height - pressed.height) / 2);
  }
}
