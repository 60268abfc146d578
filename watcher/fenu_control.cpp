// WakeFenu, CloseFenu, PostToFenu and PauseAndCloseFenu.
#include "watcher/fenu_control.h"

#include "library/log_file.h"
#include "messages/program_names.h"
#include "platform/processes/shell_execute.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "watcher/call_tests.h"
#include "watcher/radio_switch.h"
#include "watcher/slide_wake.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

constexpr const char16_t* kFenuKey = u"Software\\Dovra\\Fenu";
constexpr UINT kWatchFenuMs = 8000;
constexpr UINT kWatchAgainMs = 1000;
constexpr DWORD kRadiosOffDelayMs = 1000;
constexpr DWORD kCloseAfterPauseMs = 200;
constexpr WPARAM kPlayPauseCommand = 301;
constexpr BYTE kCloseAndRadiosOff = 2;
constexpr int kTitleUnits = 260;

void LogCallState() {
  LogPrintf(u"Incoming=%d Talking=%d OnHold=%d Dialing=%d", static_cast<int>(Watcher.Incoming.load()),
            static_cast<int>(Watcher.Talking.load()), static_cast<int>(IsCallOnHold()),
            static_cast<int>(Watcher.Dialing.load()));
}

// Looked up again for each use, so no handle is kept that could go stale when the player exits.
// Null when there is no such window.
HWND FenuWindow() { return FindWindowW(kFenuWindowName, kFenuWindowName); }

}  // namespace

void WakeFenu() {
  if (IsCallActive()) return;
  bool debug = Watcher.DebugOn;
  if (debug) {
    LogPrintf(u"Awaking Fenu");
    LogCallState();
  }
  HWND kelo = Watcher.KeloWindow;
  // The slide is hidden only if it is really in front. The first check comes 8 seconds later,
  // which leaves the player time to start and show its window.
  if (Watcher.Locked && kelo && GetForegroundWindow() == kelo) {
    HideSlide();
    SetTimer(Watcher.OwnWindow, WM_WatchFenuForeground, kWatchFenuMs, nullptr);
  }
  SHELLEXECUTEINFO info{};
  info.cbSize = 60;
  info.lpFile = Watcher.FenuPath;
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteEx(&info);
  if (debug) LogPrintf(u"Finish Awaking Fenu");
}

void OnWatchFenuForeground() {
  HWND own = Watcher.OwnWindow;
  // A window timer repeats until killed, so it is stopped first and set again only when another
  // look is needed: still locked, with neither Kelo nor the player in front. The waits are thus 8
  // seconds once, then 1 second each.
  KillTimer(own, WM_WatchFenuForeground);
  HWND foreground = GetForegroundWindow();
  HWND kelo = Watcher.KeloWindow;
  if (!Watcher.Locked || (kelo && foreground == kelo)) return;
  HWND fenu = FenuWindow();
  if (fenu && foreground == fenu) {
    SetSlideForeground();
    return;
  }
  SetTimer(own, WM_WatchFenuForeground, kWatchAgainMs, nullptr);
}

void CloseFenu() {
  if (IsCallActive()) return;
  bool debug = Watcher.DebugOn;
  if (debug) {
    LogPrintf(u"Closing Fenu");
    LogCallState();
  }
  if (HWND fenu = FenuWindow()) PostMessageW(fenu, WM_CLOSE, 0, 0);
  if (debug) LogPrintf(u"Finish Closing Fenu");
  // Reached whether or not a player window was found. WM_CLOSE was only posted, so the sleep gives
  // the player a second to act on it before Bluetooth goes; the calling thread blocks meanwhile.
  if (Watcher.HPcloseFenu == kCloseAndRadiosOff) {
    Sleep(kRadiosOffDelayMs);
    SetRadioState(kBluetoothRadio, 0);
  }
}

void PostToFenu(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HWND fenu = FenuWindow()) PostMessageW(fenu, msg, wParam, lParam);
}

void PauseAndCloseFenu() {
  WCHAR title[kTitleUnits] = {};
  RegistryGetString(HKEY_CURRENT_USER, kFenuKey, u"CurrentTitle", title, kTitleUnits);
  title[kTitleUnits - 1] = 0;
  if (title[0]) {
    // Starts at 0, the value that counts as playing, so a read that leaves it unset still sends
    // the command.
    DWORD status = 0;
    RegistryGetDWORD(HKEY_CURRENT_USER, kFenuKey, u"Status", &status);
    if (status == 0) PostToFenu(WM_COMMAND, kPlayPauseCommand, 0);
  }
  // Both messages are posted, so this wait is what gives the player 200 ms to act on the command
  // before the close arrives. PostToFenu looks the window up again for the second one.
  Sleep(kCloseAfterPauseMs);
  PostToFenu(WM_CLOSE, 0, 0);
}
