// InitSettingsInstance and the window class: the settings program's start-up, in its fixed
// order of named steps.
#include "settings/window/settings_startup.h"

#include "library/display.h"
#include "library/display_angle.h"
#include "library/display_failure.h"
#include "library/log_file.h"
#include "library/path_helpers.h"
#include "library/scale_pixels.h"
#include "library/skin_recovery.h"
#include "library/required_skin_images.h"
#include "library/vibrate.h"
#include "library/wait_cursor.h"
#include "messages/command_lines.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/system_info.h"
#include "platform/text/format.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/settings_layout.h"
#include "settings/pages/page_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/skin/skin_check.h"
#include "settings/status/clock_texts.h"
#include "settings/status/operator_line.h"
#include "settings/status/status_values.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/window/about_texts.h"
#include "settings/window/settings_state.h"
#include "settings/window/settings_timers.h"
#include "settings/window/settings_window.h"
#include "settings/window/ui_state.h"

bool BringRunningInstanceForward() {
  HWND running = FindPeerWindow(kSettingsWindowName);
  if (!running) return false;
  ShowWindow(running, SW_SHOW);
  SetForegroundWindow(running);
  return true;
}

BYTE DisplayOverrideOf(const WCHAR* commandLine) {
  if (HasSwitch(commandLine, kSwitchDirectDraw)) return kOverrideDirectDraw;
  if (HasSwitch(commandLine, kSwitchGdi)) return kOverrideGdi;
  return kNoOverride;
}

void GetProgramFolder() { GetInstallFolder(SettingsState.ProgramFolder, MAX_PATH); }

ATOM RegisterSettingsClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SettingsWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kSettingsWindowName;
  return RegisterClassW(&wc);
}

namespace {

void TakeScreenSizeAndAngle() {
  SettingsState.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  SettingsState.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  int32_t angle = GetDisplayAngle();
  SettingsState.CurrentAngle = angle;
  SettingsState.DrawingAngle = angle;
  SettingsState.LayoutAngle = angle;
}

bool CreateSettingsWindow(HINSTANCE instance) {
  SettingsState.Instance = instance;
  RegisterSettingsClass(instance);
  HWND window = CreateWindowExW(0, kSettingsWindowName, kSettingsWindowName, WS_VISIBLE, 0, 0,
                                SettingsState.ScreenWidth, SettingsState.ScreenHeight, nullptr, nullptr, instance,
                                nullptr);
  if (!window) return false;
  SettingsState.MainWindow = window;
  return true;
}

// The settings: the vibration LED found first (kept when the key holds none), then the key;
// a back-end asked for on the command line holds for this run only.
void LoadSettingsForRun() {
  VibrationLED = FindVibrationLed(&StoreState.LedMax);
  LoadAllSettings();
  if (SettingsState.DisplayOverride != kNoOverride) ConfigValues.DisplayMode = SettingsState.DisplayOverride;
}

// The display back-end from `DisplayMode`, logged with the system's version. Every result
// but 1 is a failure: without a back buffer the program could not draw.
bool StartDisplay() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExW(&version);
  uint8_t backEnd = static_cast<uint8_t>(ConfigValues.DisplayMode + 1);
  int32_t result = InitDisplay(&SettingsState.SettingsDisplay, SettingsState.MainWindow, &backEnd);
  SettingsState.BackEnd = backEnd;
  LogPrintf(u"WM%d.%d A=%d D=%d", static_cast<int>(version.dwMajorVersion), static_cast<int>(version.dwMinorVersion),
            SettingsState.DrawingAngle, static_cast<int>(backEnd));
  if (result != 1) {
    ReportDisplayFailure(kLockWindowName);
    return false;
  }
  return true;
}

// A missing skin image is named to the user, and the lock screen and the watcher close too
// (wParam 1: the watcher shows its closing notice).
bool CheckSkinOrClose() {
  WCHAR missing[MAX_PATH] = {};
  if (FindMissingSkinFile(missing, MAX_PATH)) return true;
  WCHAR text[MAX_PATH + 64] = {};
  _snwprintf(text, MAX_PATH + 64, kSkinMissingFormat, missing, kLockWindowName);
  MessageBoxW(SettingsState.MainWindow, text, kLockWindowName, MB_ICONWARNING);
  PostToPeer(kLockWindowName, WM_CLOSE, 1, 0);
  PostToPeer(kWatcherWindowName, WM_CLOSE, 1, 0);
  return false;
}

// What every screen shows: the skin, the texts, the items and the status.
void LoadScreens() {
  LoadSettingsSkin();
  LoadCommonTexts();
  BuildPageItems();
  UpdateClockTexts();
  BuildMainBackground();
  SettingsState.UiState = State_Menu;
  UpdateStatusIcons();
  BuildOperatorLine();
}

}  // namespace

bool InitSettingsInstance(HINSTANCE instance) {
  TakeScreenSizeAndAngle();
  if (!CreateSettingsWindow(instance)) return false;
  LoadSettingsForRun();
  LogPrintf(u"%s by %s", kSettingsVersion, kSettingsMaker);
  if (!StartDisplay()) return false;
  GetProgramFolder();
  RestoreSkinFolder(SettingsState.ProgramFolder);  // after a theme load cut short
  if (!CheckSkinOrClose()) return false;
  ShowWaitCursor();
  if (SettingsState.BackEnd == BACKEND_GDI) ApplyOrientation(&SettingsState.SettingsDisplay, 0);
  SettingsState.HalfHeight = SettingsState.ScreenHeight >> 1;
  LogPrintf(u"sysWidth=%d sysHeight=%d", SettingsState.ScreenWidth, SettingsState.ScreenHeight);
  if (ConfigValues.DebugOn) LogPrintf(u"s(100)=%d", ScalePixels(100));
  LoadScreens();
  ShowArrowCursor();
  ComputeSettingsLayout();
  // The first build ran before the layout had the list's bottom: the main list is built again
  // with it, so that its scroll metrics and thumb fit the screen.
  BuildMainBackground();
  SetTimer(SettingsState.MainWindow, kStartingTimer, 0, nullptr);
  return true;
}
