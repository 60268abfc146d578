// InitLockInstance and the window class: the lock screen's start-up, in its fixed order.
#include "lockscreen/window/lock_startup.h"

#include "library/display.h"
#include "library/display_angle.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/screens/incoming_call.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_files.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/lock_window.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/command_lines.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/errortext.h"
#include "platform/format.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/sysinfo.h"
#include "platform/window.h"
#include "platform/wstring.h"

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

// Start-up step 10: the back-end could not start; the system's text goes to the log and
// to the user.
void ReportDisplayFailure() {
  DWORD error = GetLastError();
  WCHAR* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  const WCHAR* shown = text ? text : u"The display could not be started.";
  LogPrintf(u"%s", shown);
  MessageBoxW(nullptr, shown, kLockWindowName, MB_OK);
  if (text) LocalFree(text);
}

}  // namespace

BOOL InitLockInstance(HINSTANCE instance, int) {
  // 1-2. Screen size and the display angle at start.
  ScreenLayout.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenLayout.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int32_t angle = GetDisplayAngle();
  LockState.InputAngle = angle;
  LockState.DrawingAngle = angle;
  LockState.StartupAngle = angle;
  ScreenLayout.orientation = static_cast<uint8_t>(angle);
  InitLayoutConstants();

  // 3-4. The class and the settings.
  LockState.LockInstance = instance;
  RegisterLockWindowClass(instance);
  ReadSettings();

  // 5. The window, above the start-up screen; created disabled and enabled at once.
  LockState.LockWindow =
      CreateWindowExW(0x20000000, kLockWindowName, kLockWindowName, WS_DISABLED, 0, 0, ScreenLayout.screenWidth,
                      ScreenLayout.screenHeight, nullptr, nullptr, instance, nullptr);
  if (!LockState.LockWindow) return 0;
  EnableWindow(LockState.LockWindow, TRUE);

  // 6. Every required skin image must be there; the first missing one is named to the user
  // and the watcher is asked to close as well.
  WCHAR missing[MAX_PATH] = {};
  if (!CheckSkinFiles(missing, MAX_PATH)) {
    WCHAR text[MAX_PATH] = {};
    _snwprintf(text, MAX_PATH, kSkinMissingFormat, missing, kLockWindowName);
    MessageBoxW(LockState.LockWindow, text, kLockWindowName, MB_ICONWARNING);
    PostToWatcher(WM_CLOSE, 0, 0);
    return 0;
  }

  // 7. The wallpaper names: defaults, folders and their first pictures.
  UpdateWallpaper();

  // 8. Start-up lines: written whenever the log is open, whatever `DebugOn` says.
  LogPrintf(u"%s 0x%0X", kLockVersion, GetTickCount());
  WCHAR oem[128] = {};
  SystemParametersInfoW(SPI_GETOEMINFO, sizeof oem, oem, 0);
  LogPrintf(u"%s", oem);
  LogPrintf(u"sysWidth=%d sysHeight=%d sx(100:%d) sy(100:%d)", ScreenLayout.screenWidth,
                ScreenLayout.screenHeight, ScalePixels(100), ScalePixels(100));
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);

  // 9-10. The display back-end from `DisplayMode` and the device table.
  uint8_t mode = static_cast<uint8_t>(LockSettings.DisplayMode + 1);
  int32_t result = InitDisplay(&LockState.LockDisplay, LockState.LockWindow, &mode);
  LogPrintf(u"WM%d.%d %d A=%d D=%d", static_cast<int>(version.dwMajorVersion), static_cast<int>(version.dwMinorVersion),
            static_cast<int>(version.dwBuildNumber), LockState.DrawingAngle, static_cast<int>(mode));
  if (result != 1) {
    ReportDisplayFailure();
    return 0;
  }

  // 11. GDI draws unturned; nothing is drawn until the lock screen is woken.
  if (mode == 3) ApplyOrientation(&LockState.LockDisplay, 0);
  SuspendDisplay(&LockState.LockDisplay);

  // 12.
  if (!LockState.StartHidden) ShowWindow(LockState.LockWindow, SW_SHOW);

  // 13. What the lock screen shows: the layout, the battery state from the watcher, the top
  // area and the wallpaper.
  LoadSkinGraphics();
  LoadLangTexts();
  SetUnlockCaption();
  ComputeLayout();
  PostToWatcher(WM_BroadcastBattery, 0, 0);
  ResetUnreadHighlights();
  ComputeTopBarHeight();
  LoadWallpaper();

  // 14. With caller ID the watcher is asked for a call in progress; while a call rings its
  // WM_RunCaller brings up the caller screen instead of the lock.
  bool callRinging = false;
  if (LockSettings.CallerID) {
    PostToWatcher(WM_CheckCaller, 0, 0);
    callRinging = IsIncomingCall();
  }

  // 15. The appointments are exported again; the lock is taken unless started hidden.
  if (!callRinging) {
    if (LockSettings.ShowAppointment) PostToWatcher(WM_PimItemChanged, 0, 0);
    if (LockSettings.DebugOn) LogPrintf(u"Start & Hide=%d", static_cast<int>(LockState.StartHidden));
    if (!LockState.StartHidden) {
      SetTimer(LockState.LockWindow, kTimerFadeIn, 0, nullptr);
      PostMessageW(LockState.LockWindow, WM_LockNow, 0, 0);
      LockState.LockActive = 1;
    }
  }

  // 16.
  LockState.StartingUp = 0;
  LockState.TaskBarWindow = FindWindowW(kTaskBarClass, nullptr);
  return 1;
}
