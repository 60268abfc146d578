// The slide-in at the end of start-up.
#include "settings/window/slide_in.h"

#include "library/display.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "platform/shell/full_screen.h"
#include "platform/windows/window.h"
#include "settings/store/config_values.h"
#include "settings/paint/frame_composition.h"
#include "settings/store/store_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"
#include "settings/window/task_bar.h"

namespace {

constexpr int kFadeFrames = 8;
// Eight fade frames times this step make 32, the value of kOpaque, so the fade ends one step short
// at 28 and the next frame reaches full opacity evenly.
constexpr int32_t kOpacityStep = 4;
constexpr int32_t kOpaque = 32;

}  // namespace

void SlideInFrames(int32_t screenHeight, SlideInFrame frames[kSlideInFrameCount]) {
  // Integer division drops a remainder: a height of 485 gives a step of 60, and the eight moves
  // cover 480, leaving 5.
  int32_t step = screenHeight / kFadeFrames;
  int n = 0;
  for (int i = 0; i < kFadeFrames; ++i) frames[n++] = {-step, i * kOpacityStep};
  // Before scaling, the settling moves cancel out: two of -5, four of 2 and two of 1 add up to 0.
  for (int i = 0; i < 2; ++i) frames[n++] = {-ScalePixels(5), kOpaque};
  for (int i = 0; i < 4; ++i) frames[n++] = {ScalePixels(2), kOpaque};
  for (int i = 0; i < 2; ++i) frames[n++] = {ScalePixels(1), kOpaque};
}

void FadeInStart() {
  if (ConfigValues.DebugOn) LogPrintf(u"FadeInStart");
  HideTaskBar();
  HWND window = SettingsState.MainWindow;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SHFullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
  ResumeDisplay(&SettingsState.SettingsDisplay);
  // Later calls in the same run skip the frames but still go on to SetDirty and SetAllTimer.
  if (!SettingsState.Started) {
    int32_t kept = SettingsState.ScrollOffset;
    SettingsState.ScrollOffset += SettingsState.ScreenHeight;
    SlideInFrame frames[kSlideInFrameCount];
    SlideInFrames(SettingsState.ScreenHeight, frames);
    for (const SlideInFrame& frame : frames) DrawSlideInFrame(frame.move, static_cast<uint8_t>(frame.opacity));
    // The kept position also takes away the remainder of the division.
    SettingsState.ScrollOffset = kept;
    SettingsState.Started = 1;
  }
  SetDirty();
  SetAllTimer();
}
