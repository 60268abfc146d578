// The bottom bar, the confirm dialog and the about ticker.
#include "settings/paint/bottom_bar.h"

#include <algorithm>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "platform/time/clock.h"
#include "settings/layout/settings_layout.h"
#include "settings/paint/dialog_questions.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/texts/common_texts.h"
#include "settings/theme/theme_panel.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// Paints the foot of the screen: the four buttons, or the confirm dialog in their place, and
// separately the about line. DrawBottomBar chooses by FrameState.DialogMode, so setting or
// clearing that mode is all it takes to switch between the two. Positions come from SettingsLayout
// with the slide offset x added, except for the ticker, which has its own x. The ticker advances
// by being drawn: its position and last step time stay in FrameState from one frame to the next.
int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

// The pressed picture follows a fading dialog's opacity down but is never drawn stronger than
// this.
constexpr uint8_t kPressedMost = 28;
constexpr uint8_t kAboutOpacity = 28;

// A band of the title strip's column across the screen at y.
void DrawBarStrip(int32_t x, int32_t y, uint32_t mode, uint8_t opacity) {
  BlitSurfacePart(&SettingsSkin.TitleBandColumn, D(), x, y, SettingsState.ScreenWidth, 0, mode, opacity);
}

// One dialog button: its normal third, the word centred on it, the pressed third over both.
void DrawDialogButton(int32_t bx, const Surface& word, POINT wordAt, bool pressed, int32_t x, uint8_t opacity,
                      uint8_t cap) {
  const Surface& strip = SettingsSkin.ButtonStrip;
  const int32_t w = SettingsSkin.ButtonFrameWidth, y = SettingsLayout.DialogButtonY;
  BlitSurface(&strip, D(), bx, y, SourceRect{0, 0, w, strip.height}, BLEND_KEYED, opacity);
  BlitSurface(&word, D(), x + wordAt.x, wordAt.y, BLEND_KEYED, opacity);
  // The pressed frame starts at w, right after the normal one in the strip. It is drawn last so
  // that it tints the word as well.
  if (pressed) BlitSurface(&strip, D(), bx, y, SourceRect{w, 0, w, strip.height}, BLEND_KEYED, cap);
}

// Null stands for a mode without a picture; DrawConfirmDialog then counts its width as 0 and
// centres the OK question alone.
const Surface* DialogQuestion(BYTE mode) {
  switch (mode) {
    case Dialog_Save: return &CommonTexts.SavePictures[1];
    case Dialog_Default: return &CommonTexts.DefaultPictures[1];
    case Dialog_Exit: return &CommonTexts.CancelPicture;
    case Dialog_Language: return &DialogQuestions.ChangeLanguage;
    case Dialog_DeleteException: return &DialogQuestions.DeleteException;
    default: return nullptr;
  }
}

void DrawConfirmDialog(int32_t x, uint8_t opacity, uint8_t cap) {
  const SettingsLayoutValues& l = SettingsLayout;
  DrawBarStrip(x, l.ListBottom - s(20), BLEND_ALL, opacity);
  // Yes also stays lit while Leaving is set, after the finger has gone.
  DrawDialogButton(x + l.DialogLeftX, CommonTexts.YesPicture, l.YesText,
                   FrameState.YesPressed || SettingsState.Leaving, x, opacity, cap);
  DrawDialogButton(x + l.DialogRightX, CommonTexts.NoPicture, l.NoText, FrameState.NoPressed != 0, x, opacity, cap);
  const Surface* question = DialogQuestion(FrameState.DialogMode);
  const Surface& ask = CommonTexts.OkQuestion;
  const int32_t w1 = question ? question->width : 0;
  // Both pictures are centred as one line: on a 480 wide screen, 200 and 60 wide, they start at
  // 110 and 310 and end at 370.
  const int32_t qx = x + (SettingsState.ScreenWidth - w1 - ask.width) / 2, qy = l.ListBottom - s(15);
  if (question) BlitSurface(question, D(), qx, qy, BLEND_KEYED, opacity);
  BlitSurface(&ask, D(), qx + w1, qy, BLEND_KEYED, opacity);
}

void DrawButtons(int32_t x, uint8_t opacity) {
  const BYTE state = SettingsState.UiState;
  const uint8_t quarter = opacity / 4;
  const bool specialPage = state == State_Timer || state == State_Theme;
  // One opacity per button, in the order of BottomButtons. Dimming is only a look: the pressed
  // glow below still uses the full opacity.
  const uint8_t opacities[Bottom_Count] = {
      state == State_Menu || ThemePanel.ThemeJob != ThemeJob_None ? quarter : opacity, specialPage ? quarter : opacity,
      specialPage ? quarter : opacity, opacity};
  const Surface& glow = SettingsSkin.PressedRow;
  for (int b = 0; b < Bottom_Count; ++b) {
    const Surface* button = BottomBarButton(b);
    const POINT at = SettingsLayout.BottomButtons[b];
    BlitSurface(button, D(), x + at.x, at.y, BLEND_KEYED, opacities[b]);
    if (FrameState.BottomPressed[b])
      BlitSurface(&glow, D(), x + at.x + (button->width - glow.width) / 2, at.y + (button->height - glow.height) / 2,
                  BLEND_KEYED, opacity);
  }
}

}  // namespace

void DrawBottomBar(int32_t x, uint8_t opacity) {
  const uint8_t cap = std::min(opacity, kPressedMost);
  if (FrameState.DialogMode != Dialog_None) {
    DrawConfirmDialog(x, opacity, cap);
    return;
  }
  // The strip is copied opaque whatever the opacity, so only the buttons fade in.
  DrawBarStrip(x, SettingsLayout.BarTop, SRCCOPY, kOpaque);
  DrawButtons(x, opacity);
}

// With s(1) = 2, 30 ms give 0.5 and 60 ms give 1.0. After a longer pause s(1) / 2 is an integer
// division, so the line does not leap.
double TickerStep(uint32_t elapsed) {
  if (elapsed <= 60) return elapsed / 120.0 * s(1);
  return static_cast<double>(s(1) / 2);
}

void DrawAboutTicker() {
  FrameStateValues& f = FrameState;
  const Surface& line = SettingsSkin.AboutLine;
  // While TickerX is above 0 the line rests at the left edge; the countdown from its start value
  // is the wait.
  BlitSurface(&line, D(), static_cast<int32_t>(std::min(f.TickerX, 0.0)), SettingsLayout.TickerY, BLEND_KEYED,
              kAboutOpacity);
  // A 900 wide line with a 200 wide tail stops once TickerX reaches -700.
  if (f.TickerX <= SettingsSkin.AboutTailWidth - line.width) return;
  const DWORD now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps.
  f.TickerX -= TickerStep(now - f.TickerTime);
  f.TickerTime = now;
}
