// The emergency dialer's painter.
#include "lockscreen/pad/dialer_painter.h"

#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/pad_frames.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/pressed_glow.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Paints one frame of the emergency dialer from surfaces prepared elsewhere, back to front:
// background strip, title with status, number with backspace key, key grid, then the bottom
// buttons. The number and the buttons have their own fades in PinPad, each limited by the frame's
// opacity. StepDialerFrame moves these fades on separately, so drawing a frame does not change
// them.
constexpr uint8_t kDialerStripOpacity = 18;

Display* Screen() { return &LockState.LockDisplay; }
void Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) { BlitSurface(&s, Screen(), x, y, BLEND_KEYED, o); }

// The wide image's half with a label: pressed, the label first and the pressed half over it.
void DrawWideButton(int32_t x, int32_t y, const Surface& label, bool pressed, uint8_t o) {
  const int32_t half = Panels.WideButtonHalfWidth;
  // The label is centred in the visible half: 60 pixels in a half of 120 start 30 in.
  const int32_t lx = x + (half - label.width) / 2;
  const int32_t ly = y + (Panels.WideButton.height - label.height) / 2;
  if (pressed) {
    Keyed(label, lx, ly, o);
    BlitSurface(&Panels.WideButton, Screen(), x, y, SourceRect{half, 0, half, 0}, BLEND_KEYED, o);
  } else {
    BlitSurface(&Panels.WideButton, Screen(), x, y, SourceRect{0, 0, half, 0}, BLEND_KEYED, o);
    Keyed(label, lx, ly, o);
  }
}

void DrawDialerButtons(uint8_t opacity) {
  const ScreenLayoutValues& l = ScreenLayout;
  // The curtain strip uses its own configured opacity and does not follow the buttons' fade.
  BlitSurfacePart(&Panels.BottomCurtainStrip, Screen(), 0, l.bottomAreaTop, l.screenWidth, 0, BLEND_ALL,
                  LockSettings.CurtainAlpha);
  const uint8_t o = std::min(PinPad.DialerButtonFade, opacity);
  if (LockState.DialerState == Dialer_Ended) {
    const int32_t cell = PinPad.CallButtonCellWidth;
    // CallPlaced keeps the Call button in its used picture after the finger is gone, until the
    // watcher answers the request.
    const bool used = Touch.AnswerHeld || LockState.CallPlaced;
    BlitSurface(&PinPad.CallButtons, Screen(), l.trackX, l.sliderRowY, SourceRect{used ? cell : 0, 0, cell, 0},
                BLEND_KEYED, o);
    // Mirrors the Call button's left margin: on a 480 pixel screen with trackX 20 and a half of
    // 200, Cancel starts at 260.
    const int32_t cancelX = l.screenWidth - l.trackX - Panels.WideButtonHalfWidth;
    DrawWideButton(cancelX, l.sliderRowY, PinPad.CancelLabel, Touch.IgnoreHeld != 0, o);
  } else {
    // A pending hang-up keeps End pressed until the call is reported over.
    DrawWideButton(l.trackX, l.sliderRowY, PinPad.EndCallLabel, Touch.EndHeld || PinPad.HangUpPending, o);
  }
}

}  // namespace

void DrawEmergencyDialer(int32_t x0, int32_t slide, uint8_t opacity) {
  const int32_t w = ScreenLayout.screenWidth;
  const int32_t top = LayoutConstants.topBarHeight;
  BlitSurfacePart(&PinPad.Background, Screen(), x0, top, w, 0, BLEND_ALL, std::min(opacity, kDialerStripOpacity));
  const Surface& title = PinPad.Prompt;
  const Surface& status = PinPad.StatusLine;
  const int32_t y = top + PinPad.PadSpacing;
  // Title and status are centred as one line: widths 200 and 80 on 480 pixels put the title at 100
  // and the status at 300.
  const int32_t x = x0 + slide + (w - title.width - status.width) / 2;
  Keyed(title, x, y, opacity);
  Keyed(status, x + title.width, y, opacity);

  // The number's bottom edge: with y 60, a title 20 high and spacing 10 it lies at 120, and the
  // number grows upward from there as its font changes.
  const int32_t y2 = y + 2 * title.height + 2 * PinPad.PadSpacing;
  const Surface& back = ClockFace.cells[kPadBackCell];
  const int32_t bx = slide + w - back.width;
  const uint8_t numberOpacity = std::min(PinPad.BackspaceFade, opacity);
  if (PinPad.NumberLine.width > 0) {
    Keyed(back, bx, y2 - back.height * 3 / 2, numberOpacity);
    PaintPressedGlow(&MusicBar.glow, Touch.BackwardHeld, bx, y2 - back.height * 3 / 2, back.width, back.height,
                     numberOpacity);
    Keyed(PinPad.NumberLine, bx - PinPad.NumberLine.width, y2 - PinPad.NumberLine.height, numberOpacity);
  }
  DrawPadKeys(x0, opacity, opacity);
  if (!LockSettings.NoSoftKey) DrawDialerButtons(opacity);
}

void StepDialerFrame() {
  // Steps under the same condition as the number is drawn, so the first digit starts its fade from
  // the 0 that opening or clearing left.
  if (PinPad.NumberLine.width > 0) PinPad.BackspaceFade = FadeUp(PinPad.BackspaceFade, 8);
  if (!LockSettings.NoSoftKey) PinPad.DialerButtonFade = FadeUp(PinPad.DialerButtonFade, 4);
}
