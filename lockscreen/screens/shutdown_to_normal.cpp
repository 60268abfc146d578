// ShutDown2Normal: the power-off screen closes and the screen it came over returns.
//
// Over another program without the lock, that program comes back and the lock window goes.
// While the lock is held the power-off screen's Cancel must not uncover anything: the lock
// screen stays in front with its screen-off countdown restarted, whichever window was in
// front before.
#include "lockscreen/screens/shutdown_to_normal.h"

#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/screens/power_off_screen.h"
#include "lockscreen/screens/restore_background.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"

namespace {

// The lock-screen slider as the lock screen lays it out: the knob picture again (the
// power-off screen used its own), its width one frame of the two, the slider row at the
// bottom with the knob centred on the track.
void RestoreLockSlider() {
  if (!LockSettings.NoSoftKey) {
    WCHAR path[MAX_PATH] = {};
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\arrows.png", LockState.InstallFolder);
    LoadSurface(&SkinImages.arrows, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
    SkinImages.knobWidth = SkinImages.arrows.width / 2;
  }
  ScreenLayout.sliderRowY = ScreenLayout.screenHeight - ScalePixels(47);
  ScreenLayout.knobY = ScreenLayout.sliderRowY + (SkinImages.sliden.height - SkinImages.arrows.height) / 2;
}

}  // namespace

void ShutDown2Normal(BYTE noAnimation) {
  if (LockState.ScreenState == Screen_PowerOff) {
    if (LockSettings.DebugOn)
      LogPrintf(u"ShutDown2Normal %0X slide=%0X", HwndToId(Kept.PreviousForeground), HwndToId(LockState.LockWindow));
    if (!noAnimation) AnimateShutDown(true, -1);
    bool keepLockScreen = LockState.LockActive != 0 || Kept.PreviousForeground == LockState.LockWindow;
    if (!LockState.LockActive && Kept.PreviousForeground && IsWindowVisible(Kept.PreviousForeground)) {
      ShowWindow(Kept.PreviousForeground, SW_SHOW);
      SetForegroundWindow(Kept.PreviousForeground);
    }
    if (keepLockScreen) {
      SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
    } else {
      KillAllTimer(1);
      ShowWindow(LockState.LockWindow, SW_HIDE);
    }
    KillTimer(LockState.LockWindow, kTimerPowerOffClose);
    LockState.ScreenState = LockState.StateBeforePowerOff;
    Kept.PreviousForeground = nullptr;
    // A fling started on the power-off slider must not run on over the screen that returns.
    Slider.DragSumDx = 0.0;
    Slider.DragSumDt = 0;
    ReleasePowerOffSurfaces();
    RestoreBackground();
    RestoreLockSlider();
    Touch.EndHeld = 0;
    SetUnlockCaption();
    PostToWatcher(WM_ShutDown, 1, 0);
  }
  if (LockSettings.DebugOn) LogPrintf(u"ShutDown2Normal End");
}
