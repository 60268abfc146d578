// Opening the volume control and its keys.
#include "lockscreen/volume/volume_control.h"

#include "library/blit.h"
#include "library/display.h"
#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/volume/in_call_phone.h"
#include "lockscreen/volume/volume_levels.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/input/virtual_keys.h"
#include "platform/sound/sound.h"
#include "platform/windows/window.h"

namespace {

// Opens the volume control and turns its keys into level steps. StartVolumeControl checks that it
// may open, sets ScreenState to the ring or in-call screen, loads the pictures, prepares the
// background and brings up the lock window with a closing timer. VolumeControlKey relies on that
// ScreenState to choose which volume a key changes. The background is built once into
// Wallpapers.Picture, replacing what that surface held.
constexpr uint8_t kTransparentBrightness = 11;
constexpr uint8_t kOpaque = 32;

Display* Screen() { return &LockState.LockDisplay; }

void GfxPath(WCHAR* path, const WCHAR* file) { _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, file); }

bool LoadGfx(Surface* surface, const WCHAR* file) {
  WCHAR path[MAX_PATH] = {};
  GfxPath(path, file);
  return LoadSurface(surface, Screen(), path, SCALE_NATURAL, 0, 0, 0);
}

// The control's background: the screen darkened with `TransparentVC`, else "vcbg.png" over
// black (black alone without it).
void MakeBackground() {
  Surface& wallpaper = Wallpapers.Picture;
  if (LockSettings.TransparentVC) {
    CaptureScreen(&wallpaper, Screen());
    // The darkened copy is captured back into the surface below, so painting a frame can copy it
    // at full opacity without dimming it again.
    CopyToBackBuffer(&wallpaper, Screen(), kTransparentBrightness);
  } else {
    Surface picture = {};
    if (LoadGfx(&picture, u"vcbg.png")) {
      ScaleSurface(&wallpaper, Screen(), &picture, ScreenLayout.screenWidth, ScreenLayout.screenHeight, 0, 0);
      DestroySurface(&picture);
    } else {
      ReleaseSurface(&wallpaper, true);
    }
    // Black goes down first so that nothing of the previous frame remains where the picture covers
    // nothing.
    FillBackBuffer(Screen(), 0);
    BlitSurface(&wallpaper, Screen(), 0, 0, BLEND_ALL, kOpaque);
  }
  CaptureBackBuffer(&wallpaper, Screen());
}

bool IsUpKey(unsigned key) { return key == VK_PRIOR || key == VK_UP || key == VK_F6; }
bool IsDownKey(unsigned key) { return key == VK_NEXT || key == VK_DOWN || key == VK_F7; }

}  // namespace

void StartVolumeControl() {
  // While the lock is not active the control may open whatever value ScreenState holds.
  if (LockState.LockActive && LockState.ScreenState != Screen_Locked) {
    if (LockSettings.DebugOn) LogPrintf(u"Volume Control refused on screen %d", LockState.ScreenState);
    return;
  }
  const bool inCall = IsCallConnected() || IsCallDialing();
  const WCHAR* bar = u"vcbar.png";
  if (inCall) {
    // The phone is opened before anything else is changed, so a refusal leaves the screen state
    // and the pictures as they were.
    if (!OpenPhoneDevice()) return;
    LockState.ScreenState = Screen_InCallVolume;
    WCHAR path[MAX_PATH] = {};
    GfxPath(path, u"vcibar.png");
    // A skin without the in-call bar picture gets the ordinary vcbar.png.
    if (FileExists(path)) bar = u"vcibar.png";
    ReleaseSurface(&Panels.VolumeButtonPicture, true);
  } else {
    LoadGfx(&Panels.VolumeButtonPicture, u"vcbutton.png");
    LockState.ScreenState = Screen_RingVolume;
  }
  PostToWatcher(WM_VolumeControl, 1, 0);
  LoadGfx(&Panels.VolumeBarPicture, bar);
  // The bar picture is four rows of one segment's height, so 40 pixels give 10. Both sizes must
  // fit a BYTE, which allows a bar picture up to 1023 pixels high and a button picture up to 511
  // wide.
  Panels.VolumeSegmentHeight = static_cast<BYTE>(Panels.VolumeBarPicture.height / 4);
  Panels.VolumeHalfButtonWidth = static_cast<BYTE>(Panels.VolumeButtonPicture.width / 2);
  LayoutVolumeControl(ScreenLayout);
  // Read before the lock window is brought to the front below; afterwards it would give the lock
  // window itself.
  Kept.PreviousForeground = GetForegroundWindow();
  Touch.VibrateButtonHeld = Touch.SilentButtonHeld = Touch.SystemBarTouched = Touch.RingBarTouched = 0;
  // With TransparentVC this captures the screen, so it has to run before the lock window is shown.
  MakeBackground();
  UpdateSmallTime();
  ResumeDisplay(Screen());
  if (LockSettings.DebugOn) LogPrintf(u"Start Volume Control");
  // Opened over another program the lock window comes up in front, so the keys reach it.
  ShowWindow(LockState.LockWindow, SW_SHOW);
  SetForegroundWindow(LockState.LockWindow);
  RequestRedraw(0);
  SetFocus(LockState.LockWindow);
  // Setting the same timer id again restarts it, which is how the level steps keep the control
  // open.
  SetTimer(LockState.LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr);
}

void VolumeControlKey(unsigned key) {
  const bool inCall = LockState.ScreenState == Screen_InCallVolume;
  const DWORD current = inCall ? GetInCallVolume() : GetSystemVolume();
  if (LockSettings.DebugOn) LogPrintf(u"Current VC:%d", current);
  if (IsUpKey(key)) {
    inCall ? InCallVolumeUp(current, kVolumeKeyStep) : SystemVolumeUp(current, kVolumeKeyStep);
  } else if (IsDownKey(key)) {
    inCall ? InCallVolumeDown(current, kVolumeKeyStep) : SystemVolumeDown(current, kVolumeKeyStep);
  } else {
    // Other keys neither beep nor extend the time-out, since only the step functions restart the
    // timer.
    return;
  }
  // The beep follows the step, so outside a call it is played at the new system volume.
  MessageBeep(MB_OKCANCEL);
  RequestRedraw(0);
}
