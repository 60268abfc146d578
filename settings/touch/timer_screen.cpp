// The sleep timer's Start button and wheels.
#include "settings/touch/timer_screen.h"

#include "settings/layout/page_surfaces.h"
#include "settings/layout/special_pages.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/transitions.h"
#include "settings/sleep/sleep_timer.h"
#include "settings/touch/hit_tests.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/window/settings_shutdown.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

// Turns a pen press and its release on the sleep timer's screen into a start of the timer or a
// drag of the wheels. The press records in FrameState.SleepStartPressed whether it hit Start. The
// release acts only when that mark is set, the touch still counts as a tap and the pen is lifted
// over Start again.
constexpr int32_t kTapRadius = 15;

bool InStart(int32_t x, int32_t y) {
  const SpecialPagesValues& p = SpecialPages;
  return x >= p.StartButtonX && x < p.StartButtonX + PageSurfaces.ButtonHalfW && y >= p.StartButtonY &&
         y < p.StartButtonY + PageSurfaces.ButtonSlot.height;
}

}  // namespace

void PressTimerScreen(int32_t x, int32_t y) {
  // Cleared on every press, so a mark left by an earlier touch cannot let a later release over
  // Start set the timer.
  FrameState.SleepStartPressed = 0;
  if (InStart(x, y)) {
    FrameState.SleepStartPressed = 1;
    RedrawAll();
  } else if (y >= SpecialPages.WheelTop && y < SpecialPages.WheelBottom) {
    StartDrag(y);
  } else {
    FrameState.HighlightRow = kNoRow;
  }
}

void ReleaseTimerScreen(int32_t x, int32_t y) {
  if (!IsTap(x, y, kTapRadius) || !FrameState.SleepStartPressed || !InStart(x, y)) return;
  if (StartSleepTimer()) {
    FinishSettings();
    return;
  }
  SlideTimerToPage();
  UnloadTimerPage();
  SettingsState.UiState = State_Page;
}
