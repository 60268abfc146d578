// LockWndProc: everything that happens on the lock screen enters here. A private message,
// WM_CLOSE, input, focus and the window's life cycle are first checked against where they
// may come from (lock_senders.h); the window messages are handled below, the watcher's
// private messages in private_messages.cpp and the window timers in timer_events.cpp.
// Every message the lock window takes returns 0; any other goes to the default procedure.
#include "lockscreen/window/lock_window.h"

#include "library/blit.h"
#include "library/display.h"
#include "library/display_angle.h"
#include "library/log_file.h"
#include "lockscreen/clock/clock_tick.h"
#include "lockscreen/clock/next_alarm.h"
#include "lockscreen/input/lock_input.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/appointment_texts.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/caller_screen.h"
#include "lockscreen/screens/restore_background.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/full_screen.h"
#include "lockscreen/window/lock_senders.h"
#include "lockscreen/window/lock_shutdown.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/private_messages.h"
#include "lockscreen/window/timer_events.h"
#include "platform/kernel/events.h"
#include "platform/registry/registry.h"

namespace {

// The watcher's wParam of WM_SETFOCUS for its delayed wake while Kelo is in front.
constexpr WPARAM kDelayedWake = 2;

bool IsLockWindowInFront() { return GetForegroundWindow() == LockState.LockWindow; }

// WM_CREATE: the event that ends the weather thread, and the thread. A failing CreateEventW
// leaves the program without a weather thread; nothing is reported.
void OnLockCreate(HWND hwnd) {
  LockState.WeatherQuitEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  StartWeatherThread(hwnd);
}

// WM_ACTIVATE: deactivation gives the keys back and leaves the full screen unless the lock
// is held; activation on the lock screen restarts the screen-off countdown.
void OnLockActivate(WPARAM wParam, LPARAM lParam) {
  if (LockSettings.DebugOn)
    LogPrintf(u"WM_ACTIVATE %d 0x%0X S=%d", static_cast<int>(wParam), static_cast<uint32_t>(lParam),
              static_cast<int>(LockState.ScreenState));
  if (LockState.StartingUp) return;
  if (LOWORD(wParam) == 0) {
    if (LockState.ScreenState == Screen_IncomingCall && !LockState.BusySmsPending) return;
    // Another window came in front of the power-off screen: it closes at once.
    if (LockState.ScreenState == Screen_PowerOff) SetTimer(LockState.LockWindow, kTimerPowerOffClose, 0, nullptr);
    if (!LockState.LockActive) LeaveFullScreen();
    KillAllTimer(1);
    return;
  }
  if (LockState.ScreenState != Screen_IncomingCall) UpdateTime(0);
  LockAnimation.glintPassCounter = 1;
  if (LockState.ScreenState != Screen_Locked) return;
  if (IsLockWindowInFront()) {
    RedrawScreen(kOpaque, kOpaque);
    SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  } else {
    SetOffLCD(0, 0);
  }
}

// The screens on which no screen-off timer runs.
bool RunsWithoutScreenOff(BYTE state) {
  switch (state) {
    case Screen_IncomingCall:
    case Screen_OutgoingCall:
    case Screen_PasswordPad:
    case Screen_BusySmsLocked:
    case Screen_BusySmsDesktop:
    case Screen_EmergencyDialer:
    case Screen_PowerOff:
      return true;
    default:
      return false;
  }
}

// WM_SETFOCUS: the watcher wakes the lock screen (wParam 1, 2 for its delayed wake), a
// second Kelo asks for it (0), and the phone gives the lock window the focus (wParam the
// window of this program that lost it, 0 when the focus came from another program). On the
// lock screen without the lock a plain focus (0) starts the fade-in, which takes it: so a
// wake that brings the lock screen in front of another program locks through the phone's
// own focus message.
void OnLockSetFocus(WPARAM wParam) {
  if (LockSettings.DebugOn)
    LogPrintf(u"WM_SETFOCUS %d(S=%d)", static_cast<int>(wParam), static_cast<int>(LockState.ScreenState));
  if (wParam == kDelayedWake && !IsLockWindowInFront()) return;
  if (LockState.StartingUp) return;
  if (LockState.ScreenState == Screen_IncomingCall && !LockState.BusySmsPending) return;
  EnterFullScreen();
  ShowWindow(LockState.LockWindow, SW_SHOW);
  SetForegroundWindow(LockState.LockWindow);
  if (LockState.ScreenState != Screen_Locked) {
    ResumeDisplay(&LockState.LockDisplay);
    RequestRedraw(0);
    SetAllTimer();
    if (RunsWithoutScreenOff(LockState.ScreenState)) SetOffLCD(0, 0);
    return;
  }
  UpdateTime(0);
  if (!LockState.LockActive) SetTimer(LockState.LockWindow, kTimerWeather, kWeatherTimerMs, nullptr);
  LockAnimation.glintPassCounter = 1;
  if (wParam == 0 && !LockState.LockActive) {
    SetTimer(LockState.LockWindow, kTimerFadeIn, 0, nullptr);
  } else {
    ResumeDisplay(&LockState.LockDisplay);
    SetAllTimer();
  }
  if (LockSettings.DebugOn) {
    WCHAR active[MAX_PATH] = {};
    RegistryGetString(HKEY_CURRENT_USER, u"System\\State\\Shell", u"Active Application", active, MAX_PATH);
    LogPrintf(u"WM_SETFOCUS: %s", active);
  }
}

// WM_WINDOWPOSCHANGED: the screen turned. With `IgnoreScreenRotation` only the drawing turns;
// otherwise the display, the layout and what depends on it follow the new angle.
void OnLockWindowPosChanged() {
  if (LockSettings.DebugOn) LogPrintf(u"WM_WINDOWPOSCHANGED");
  if (LockState.StartingUp) return;
  int32_t angle = GetDisplayAngle();
  if (angle == LockState.InputAngle) return;
  LockState.InputAngle = angle;
  if (LockSettings.IgnoreScreenRotation) {
    SetRelativeRotation(&LockState.LockDisplay, static_cast<uint8_t>(angle));
    RestoreBackground();
    return;
  }
  ApplyOrientationUnlessGdi(&LockState.LockDisplay, static_cast<uint8_t>(angle));
  LockState.DrawingAngle = angle;
  ComputeLayout();
  if (LockSettings.ShowAlarm) FormatNextAlarm();
  if (LockSettings.ShowAppointment) GetAP();
  if (LockSettings.ShowAppointment || LockState.ScreenState != Screen_IncomingCall) ComputeTopBarHeight();
  Wallpapers.FramePosition = 1.0;
  RestoreBackground();  // the background of the new orientation
  if (LockState.ScreenState == Screen_IncomingCall) AwakeCallerID();
  // A turn closes the volume control at once.
  if (LockState.ScreenState == Screen_RingVolume || LockState.ScreenState == Screen_InCallVolume)
    SetTimer(LockState.LockWindow, kTimerVolumeClose, 0, nullptr);
}

}  // namespace

LRESULT LockWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!AcceptLockMessage(msg, wParam, lParam, platform::CurrentMessageSender())) return 0;
  switch (msg) {
    case WM_CREATE:
      OnLockCreate(hwnd);
      return 0;
    case WM_CLOSE:
    case WM_DESTROY:
      return ShutdownLockScreen(msg, wParam);
    case WM_MOVE:
    case WM_SIZE:
      return LockSettings.IgnoreScreenRotation ? DefWindowProcW(hwnd, msg, wParam, lParam) : 0;
    case WM_ACTIVATE:
      OnLockActivate(wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      OnLockSetFocus(wParam);
      return 0;
    case WM_KILLFOCUS:
      if (LockSettings.DebugOn && LockState.ScreenState != Screen_IncomingCall) LogPrintf(u"WM_KILLFOCUS");
      return 0;
    case WM_PAINT:
      // All drawing goes through the display back-end outside WM_PAINT.
      ValidateRect(hwnd, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_WINDOWPOSCHANGED:
      OnLockWindowPosChanged();
      return 0;
    case WM_KEYDOWN:
      HandleLockKeyDown(wParam, lParam);
      return 0;
    case WM_KEYUP:
      HandleLockKeyUp(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      HandleLockTouchDown(lParam);
      return 0;
    case WM_MOUSEMOVE:
      HandleLockTouchMove(lParam);
      return 0;
    case WM_LBUTTONUP:
      HandleLockTouchUp(lParam);
      return 0;
    case WM_TIMER:
      HandleLockTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    default:
      if (HandleLockPrivateMessage(msg, wParam, lParam)) return 0;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}
