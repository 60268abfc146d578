/*
 * Brings a running chooser forward, or sets a new one up as far as its first timer.
 * InitChooserInstance runs the steps in order, passing values through ChooserState: the screen
 * size shapes the window, the settings choose the display's back end, and the display needs the
 * window. A failed window or display ends the setup with false, and WinMain then skips the message
 * loop.
 */
#include "chooser/window/chooser_startup.h"

#include "chooser/chrome/status_bar.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/sensors/sensor_links.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "chooser/window/chooser_window.h"
#include "library/config_values.h"
#include "library/display.h"
#include "library/display_angle.h"
#include "library/display_failure.h"
#include "library/log_file.h"
#include "library/path_helpers.h"
#include "library/phone_status.h"
#include "library/sound_profile.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/system_info.h"
#include "platform/registry/registry.h"
#include "platform/shell/special_folders.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"

namespace {

constexpr const char16_t* kChooserVersion = u"KeloC 1.0 by Dovra";
constexpr BYTE kLowestZoom = 2;
constexpr BYTE kHighestZoom = 5;

void TakeScreenSizeAndAngle(HINSTANCE instance) {
  ChooserState.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ChooserState.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int32_t angle = GetDisplayAngle();
  // Both angles start equal, so the layout begins in step with the screen.
  ChooserState.CurrentAngle = angle;
  ChooserState.LayoutAngle = angle;
  ChooserState.Instance = instance;
}

bool CreateChooserWindow(HINSTANCE instance) {
  RegisterChooserClass(instance);
  // Messages such as WM_CREATE reach ChooserWndProc before this call returns, while MainWindow is
  // not yet set.
  HWND window = CreateWindowExW(0, kChooserWindowName, kChooserWindowName, WS_VISIBLE, 0, 0, ChooserState.ScreenWidth,
                                ChooserState.ScreenHeight, nullptr, nullptr, instance, nullptr);
  if (!window) return false;
  ChooserState.MainWindow = window;
  return true;
}

// Every result but 1 is a failure: without a back buffer the chooser could not draw.
bool StartDisplay() {
  // The setting counts from 0 and the back end from 1: DisplayMode 0 asks for 1.
  // ReadChooserSettings must therefore have run.
  uint8_t backEnd = static_cast<uint8_t>(ChooserState.DisplayMode + 1);
  ConstructDisplay(&ChooserState.ChooserDisplay);
  if (InitDisplay(&ChooserState.ChooserDisplay, ChooserState.MainWindow, &backEnd) != 1) {
    ReportDisplayFailure(kChooserWindowName);
    return false;
  }
  return true;
}

// The status bar's values as the phone's state holds them now.
void ReadStatusValues() {
  UpdateClockText();
  UpdateStatusIcons();
  BuildOperatorLine();
}

}  // namespace

// Shown before it is brought to the front, as the running window may be hidden. True tells WinMain
// to end this second start.
bool BringRunningChooserForward() {
  HWND running = FindPeerWindow(kChooserWindowName);
  if (!running) return false;
  ShowWindow(running, SW_SHOW);
  SetForegroundWindow(running);
  return true;
}

ATOM RegisterChooserClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ChooserWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kChooserWindowName;
  return RegisterClassW(&wc);
}

// The list folder is set first, so it holds even when the registry key cannot be opened.
void ReadChooserSettings() {
  SHGetSpecialFolderPath(nullptr, ChooserPaths.ListFolder, CSIDL_MYPICTURES, FALSE);
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return;
  // A key created just now has no values to read, so the settings keep what they had.
  if (disposition == REG_CREATED_NEW_KEY) {
    RegCloseKey(key);
    return;
  }
  ReadConfigByte(key, u"DebugOn", &ChooserState.DebugOn);
  ReadConfigByte(key, u"DisplayMode", &ChooserState.DisplayMode);
  if (ChooserState.ZoomFactor < kLowestZoom) ChooserState.ZoomFactor = kLowestZoom;
  if (ChooserState.ZoomFactor > kHighestZoom) ChooserState.ZoomFactor = kHighestZoom;
  // A format too long for the buffer is cut, while one that cannot be read becomes empty.
  if (!ReadConfigText(key, u"TimeFormat", ChooserState.TimeFormat, 19, TextOverflow::Cut))
    ChooserState.TimeFormat[0] = 0;
  RegCloseKey(key);
}

// A missing or overlong command line leaves the start path empty. 259 characters fit with their
// terminator; 260 are refused rather than cut.
void TakeCommandLine(const WCHAR* commandLine) {
  ChooserState.StartPath[0] = 0;
  if (!commandLine) return;
  if (wcslen(commandLine) >= MAX_PATH) {
    LogPrintf(u"start path too long (%d)", static_cast<int>(wcslen(commandLine)));
    return;
  }
  wcscpy(ChooserState.StartPath, commandLine);
}

// The command line must be taken before ResetFolderParam, which parses the start path.
bool InitChooserInstance(HINSTANCE instance, const WCHAR* commandLine) {
  TakeScreenSizeAndAngle(instance);
  if (!CreateChooserWindow(instance)) return false;
  LogPrintf(u"%s", kChooserVersion);
  ReadChooserSettings();
  DetectSensors();
  if (!StartDisplay()) return false;
  ChooserState.FontHeight = S(15);
  TakeCommandLine(commandLine);
  ResetFolderParam();
  StartSensors();
  ComputeGridSizes();
  LoadGfx();
  LoadChooserTexts();
  ComputeChooserLayout();
  ReadStatusValues();
  // The start itself waits for this timer's message, so it runs only once WinMain's loop is
  // dispatching.
  SetTimer(ChooserState.MainWindow, kStartTimer, 0, nullptr);
  return true;
}
