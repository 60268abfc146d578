// The settings program's links to the watcher, the lock screen and the chooser.
#include "settings/links/program_links.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/processes/shell_execute.h"
#include "platform/shell/special_folders.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"
#include "settings/store/config_values.h"
#include "settings/window/settings_state.h"

namespace {

constexpr int kCloseWaits = 20;
constexpr DWORD kCloseWaitMs = 500;
const WCHAR* const kCannotRestart = u"Cannot restart Pexo2, please soft-reset your device.";

bool DebugOn() { return ConfigValues.DebugOn != 0; }

// Starts a program of the program folder with `parameters` as its whole command line, shown
// normally and without a working folder; the device never passes it through a shell.
bool StartProgramOfFolder(const WCHAR* programFile, const WCHAR* parameters) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\%s", SettingsState.ProgramFolder, programFile);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  // Asks for the new process's handle in hProcess. This function then owns it and closes it below,
  // which does not end the started program.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = path;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info)) {
    if (DebugOn()) LogPrintf(u"Cannot start %s (%d)", path, static_cast<int>(GetLastError()));
    return false;
  }
  if (info.hProcess) CloseHandle(info.hProcess);
  return true;
}

}  // namespace

bool PostWatcherMessage(UINT msg, WPARAM wParam) {
  return PostToPeer(kWatcherWindowName, msg, wParam, 0) != FALSE;
}

void PostLockScreenMessage(UINT msg, WPARAM wParam) { PostToPeer(kLockWindowName, msg, wParam, 0); }

void ChooserPattern(WCHAR* out, const WCHAR* pattern, bool programFiles) {
  WCHAR folder[MAX_PATH] = {};
  if (programFiles) SHGetSpecialFolderPath(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE);
  else wcsncpy(folder, SettingsState.ProgramFolder, MAX_PATH - 1);
  _snwprintf(out, MAX_PATH, u"%s\\%s", folder, pattern);
}

void StartChooser(const WCHAR* startPath, ChooseRequest request) {
  // Set before either route is taken, so it stays set even when the program start below fails.
  SettingsState.ChooserStarted = 1;
  if (HWND chooser = FindPeerWindow(kChooserWindowName)) {
    PostMessageW(chooser, WM_ChooseItem, request, 0);
    return;
  }
  WCHAR path[MAX_PATH] = {};
  // The array is zero-filled and the copy stops one unit short, so an overlong path still ends in
  // a zero.
  if (startPath) wcsncpy(path, startPath, MAX_PATH - 1);
  // A null or empty startPath leaves path empty, and the two wallpaper requests then fill it.
  // Other requests start the chooser with an empty command line.
  if (path[0] == 0 && request == Choose_Wallpaper)
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\wallpaper.jpg", SettingsState.ProgramFolder);
  if (path[0] == 0 && request == Choose_WallpaperLandscape)
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\wallpaperL.jpg", SettingsState.ProgramFolder);
  StartProgramOfFolder(kChooserProgramFile, path);
}

void RestartWatcher() {
  if (DebugOn()) LogPrintf(u"Restart Pexo2");
  PostLockScreenMessage(WM_CLOSE, 0);
  // Without a watcher window the wait is skipped and a new watcher is started at once.
  if (HWND watcher = FindPeerWindow(kWatcherWindowName)) {
    PostMessageW(watcher, WM_CLOSE, 0, 0);
    // Looks for the window before each sleep, so the loop ends within about half a second of its
    // going. The signal is the window's absence, not the end of the process.
    for (int wait = 0; wait < kCloseWaits && FindPeerWindow(kWatcherWindowName); ++wait) Sleep(kCloseWaitMs);
    // Tells a watcher that has gone from a wait that ran out after 20 x 500 ms = 10 s, so that no
    // second watcher is started beside the first.
    if (FindPeerWindow(kWatcherWindowName)) {
      LogPrintf(u"RestartWatcher: Pexo2 did not close");
      MessageBoxW(nullptr, kCannotRestart, kLockWindowName, MB_ICONINFORMATION | MB_SETFOREGROUND);
      return;
    }
  }
  StartProgramOfFolder(kWatcherProgramFile, u"");
}
