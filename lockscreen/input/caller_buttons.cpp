// The caller screen's button presses and releases.
#include "lockscreen/input/caller_buttons.h"

#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/ignore_call.h"
#include "lockscreen/input/slider_ends.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/input/virtual_keys.h"

namespace {

// Handles presses and releases of the call buttons: a press marks at most one button as held and
// redraws, and a release acts only if the touch is still inside that button, so sliding off
// cancels it. Both halves share the held flags in Touch and the same area helpers, which work out
// positions anew from the layout and the call type.
constexpr int32_t kStackStep = 50;  // units between the stacked buttons of call waiting

struct Area {
  int32_t x, y, w, h;
  bool Holds() const { return IsTouchInArea(x, y, w, h); }
};

Area Wide() {
  return {ScreenLayout.trackX, ScreenLayout.sliderRowY, Panels.WideButtonHalfWidth, Panels.WideButton.height};
}
Area Stacked(int step) {
  // Steps count upwards from the slider row: step 1 lies 50 scaled units above it and step 2 lies
  // 100.
  return {ScreenLayout.trackX, ScreenLayout.sliderRowY - step * ScalePixels(kStackStep), Panels.CallerButtonCellWidth,
          Panels.CallerButtons.height};
}
Area AnswerButton() {
  return LockState.CallType == kCallWaiting ? Stacked(1)
                                            : Area{ScreenLayout.trackX, ScreenLayout.sliderRowY,
                                                   Panels.CallerButtonCellWidth, Panels.CallerButtons.height};
}
Area IgnoreButton() {
  const int32_t cell = Panels.CallerButtonCellWidth;
  // Mirrors the answer button: with a screen of 480, trackX 20 and a cell of 200 it starts at 260,
  // leaving 20 free on the right.
  return LockState.CallType == kCallWaiting ? Stacked(2)
                                            : Area{ScreenLayout.screenWidth - ScreenLayout.trackX - cell,
                                                   ScreenLayout.sliderRowY, cell, Panels.CallerButtons.height};
}

void Hold(BYTE* held) {
  *held = 1;
  // Follows the setting of the flag, so the redraw already finds the button held.
  RedrawWithHaptic();
}

}  // namespace

void PressCallerButtons() {
  // Drops a flag left over from a press whose release never got here.
  Touch.AnswerHeld = Touch.IgnoreHeld = Touch.EndHeld = 0;
  if (LockState.CallType == kCallWaiting && Wide().Holds()) Hold(&Touch.EndHeld);
  else if (AnswerButton().Holds()) Hold(&Touch.AnswerHeld);
  else if (IgnoreButton().Holds()) Hold(&Touch.IgnoreHeld);
}

void ReleaseCallerButtons() {
  // The call type is tested again because it may have changed since the press; the end button
  // counts here only during call waiting.
  if (LockState.CallType == kCallWaiting && Touch.EndHeld && Wide().Holds()) {
    KillAllTimer(0);
    CropSurface(&Panels.LastCallCallerSurface, &Panels.CallerLine, Panels.CallerLine.width, Panels.CallerLine.height,
                0, 0, 0);
    PostToWatcher(WM_PhoneKey, VK_F4, 0);
  } else if (Touch.AnswerHeld && AnswerButton().Holds()) {
    AnswerCall();
  } else if (Touch.IgnoreHeld && IgnoreButton().Holds()) {
    IgnoreCall(VK_F2);
  }
  // Cleared whatever the outcome, so a release outside the button cannot act later.
  Touch.AnswerHeld = Touch.IgnoreHeld = Touch.EndHeld = 0;
}

void PressEndButton() {
  Touch.EndHeld = 0;
  if (Wide().Holds()) Hold(&Touch.EndHeld);
}

void ReleaseEndButton() {
  if (!Touch.EndHeld) return;
  // Cleared before the area test, so a release outside the button also ends the hold.
  Touch.EndHeld = 0;
  if (Wide().Holds()) PostToWatcher(WM_PhoneDialogKey, VK_F4, 0);
}
