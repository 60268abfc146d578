// InitLockInstance and the window class: the lock screen's start-up, in its fixed order of
// named steps.
#include "lockscreen/window/lock_startup.h"

#include "library/display.h"
#include "library/display_angle.h"
#include "library/display_failure.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/clock/clock_tick.h"
#include "lockscreen/clock/next_alarm.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/screens/incoming_call.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_files.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/topbar/operator_line.h"
#include "lockscreen/topbar/status_icons.h"
#include "lockscreen/window/full_screen.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/lock_window.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/command_lines.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/system_info.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"

bool ForwardToRunningInstance(const WCHAR* commandLine) {
  HWND running = FindPeerWindow(kLockWindowName);
  if (!running) return false;
  const WCHAR* cmd = commandLine ? commandLine : u"";
  if (HasSwitch(cmd, kSwitchVolume)) {
    PostMessageW(running, WM_VolumeControl, 1, 0);
  } else if (HasSwitch(cmd, kSwitchPowerOff)) {
    PostMessageW(running, WM_ShutDown, 0, 0);
  } else {
    PostMessageW(running, WM_ACTIVATE, 1, 0);
    PostMessageW(running, WM_SETFOCUS, 0, 0);
    PostMessageW(running, WM_LockNow, 0, 0);
  }
  return true;
}

ATOM RegisterLockWindowClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = LockWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kLockWindowName;
  return RegisterClassW(&wc);
}

namespace {

// The lock window stands above the start-up screen.
constexpr DWORD kAboveStartupScreen = 0x20000000;
// The OEM text's buffer, in bytes.
constexpr UINT kOemInfoBytes = 256;

// The screen size and the display angle at start, stored as the current input
// angle, the drawing angle and the start-up angle.
void TakeScreenSizeAndAngle() {
  ScreenLayout.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenLayout.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int32_t angle = GetDisplayAngle();
  LockState.InputAngle = angle;
  LockState.DrawingAngle = angle;
  LockState.StartupAngle = angle;
  ScreenLayout.orientation = static_cast<uint8_t>(angle);
  InitLayoutConstants();
}

// The window, created disabled and enabled at once; false without one.
bool CreateLockWindow(HINSTANCE instance) {
  LockState.LockWindow =
      CreateWindowExW(kAboveStartupScreen, kLockWindowName, kLockWindowName, WS_DISABLED, 0, 0,
                      ScreenLayout.screenWidth, ScreenLayout.screenHeight, nullptr, nullptr, instance, nullptr);
  if (!LockState.LockWindow) return false;
  EnableWindow(LockState.LockWindow, TRUE);
  return true;
}

// A required skin image that is missing (or cannot be decoded) is named to the user and
// the watcher is asked to close as well; start-up then ends.
void ReportMissingSkin(const WCHAR* path) {
  WCHAR text[MAX_PATH] = {};
  _snwprintf(text, MAX_PATH, kSkinMissingFormat, path, kLockWindowName);
  MessageBoxW(LockState.LockWindow, text, kLockWindowName, MB_ICONWARNING);
  PostToWatcher(WM_CLOSE, 0, 0);
}

// Every required skin image must be there; the first missing one is reported.
bool CheckSkinOrClose() {
  WCHAR missing[MAX_PATH] = {};
  if (CheckSkinFiles(missing, MAX_PATH)) return true;
  ReportMissingSkin(missing);
  return false;
}

// The start-up lines, written whenever the log is open, whatever `DebugOn` says;
// the system's version is read for the next line.
OSVERSIONINFOW LogStartupLines() {
  LogPrintf(u"%s 0x%0X", kLockVersion, GetTickCount());
  WCHAR oem[kOemInfoBytes / sizeof(WCHAR)] = {};
  SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0);
  LogPrintf(u"%s", oem);
  LogPrintf(u"sysWidth=%d sysHeight=%d sx(100:%d) sy(100:%d)", ScreenLayout.screenWidth, ScreenLayout.screenHeight,
            ScalePixels(100), ScalePixels(100));
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  return version;
}

// The display back-end from `DisplayMode`, logged with the system's version;
// GDI draws unturned, and nothing is drawn until the lock screen is woken. False when the
// back-end cannot start.
bool StartDisplay(const OSVERSIONINFOW& version) {
  uint8_t backEnd = static_cast<uint8_t>(LockSettings.DisplayMode + 1);
  int32_t result = InitDisplay(&LockState.LockDisplay, LockState.LockWindow, &backEnd);
  LogPrintf(u"WM%d.%d %d A=%d D=%d", static_cast<int>(version.dwMajorVersion), static_cast<int>(version.dwMinorVersion),
            static_cast<int>(version.dwBuildNumber), LockState.DrawingAngle, static_cast<int>(backEnd));
  if (result != 1) {
    ReportDisplayFailure(kLockWindowName);
    return false;
  }
  if (backEnd == BACKEND_GDI) ApplyOrientation(&LockState.LockDisplay, 0);
  SuspendDisplay(&LockState.LockDisplay);
  return true;
}

// What the lock screen shows: the skin, the texts and the slider caption, the clock, the
// layout, the next alarm, the top bar's status, the battery state and the counts from the
// watcher, the counters, the top area and the wallpaper. A required skin picture that does
// not decode is reported as a missing one, before the lock is taken, so that no lock screen
// without its knob comes up (false).
bool LoadLockScreen() {
  WCHAR undecoded[MAX_PATH] = {};
  if (!LoadSkinGraphics(undecoded, MAX_PATH)) {
    ShowWindow(LockState.LockWindow, SW_HIDE);
    ReportMissingSkin(undecoded);
    return false;
  }
  LoadLangTexts();
  SetUnlockCaption();
  UpdateTime(0);
  ComputeLayout();
  if (LockSettings.ShowAlarm) UpdateNextAlarm();
  UpdateStatusIcons();
  UpdateOperator();
  // The watcher answers with the battery's percent and power source (WM_UpdateBattery).
  PostToWatcher(WM_BroadcastBattery, 0, 0);
  ResetUnreadHighlights();
  SendScreenSize();
  ComputeTopBarHeight();
  LoadWallpaper();
  return true;
}

// With caller ID the watcher is asked for a call in progress, and while a call
// rings its WM_RunCaller brings up the caller screen instead of the lock. Otherwise the
// appointments are exported again and, unless started hidden, the lock is taken.
void TakeLockUnlessCallRings() {
  bool callRinging = false;
  if (LockSettings.CallerID) {
    PostToWatcher(WM_CheckCaller, 0, 0);
    callRinging = IsIncomingCall();
  }
  if (callRinging) return;
  if (LockSettings.ShowAppointment) PostToWatcher(WM_PimItemChanged, 0, 0);
  if (LockSettings.DebugOn) LogPrintf(u"Start & Hide=%d", static_cast<int>(LockState.StartHidden));
  if (LockState.StartHidden) return;
  SetTimer(LockState.LockWindow, kTimerFadeIn, 0, nullptr);
  PostMessageW(LockState.LockWindow, WM_LockNow, 0, 0);
  LockState.LockActive = 1;
}

// Start-up is over; the task bar is looked up once.
void FinishStartup() {
  LockState.StartingUp = 0;
  LockState.TaskBarWindow = FindWindowW(kTaskBarClass, nullptr);
}

}  // namespace

BOOL InitLockInstance(HINSTANCE instance, int) {
  TakeScreenSizeAndAngle();
  LockState.LockInstance = instance;
  RegisterLockWindowClass(instance);
  ReadSettings();
  if (!CreateLockWindow(instance)) return 0;
  if (!CheckSkinOrClose()) return 0;
  UpdateWallpaper();
  if (!StartDisplay(LogStartupLines())) return 0;
  if (!LockState.StartHidden) ShowWindow(LockState.LockWindow, SW_SHOW);
  if (!LoadLockScreen()) return 0;
  TakeLockUnlessCallRings();
  FinishStartup();
  return 1;
}
