// WakeSlide and SetSlideForeground.
#include "watcher/slide_wake.h"

#include "library/log_file.h"
#include "messages/command_lines.h"
#include "platform/kernel/handles.h"
#include "platform/processes/shell_execute.h"
#include "platform/windows/window.h"
#include "watcher/call_tests.h"
#include "watcher/held_windows.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

constexpr UINT kStartPendingMs = 1000;

// Shows Kelo and makes it the foreground window together with its last active pop-up:
// the platform's form with the handle's low bit set.
void ShowSlideInFront(HWND kelo) {
  ShowWindow(kelo, SW_SHOW);
  SetForegroundWindow(IdToHwnd(HwndToId(kelo) | 1u));
}

}  // namespace

bool StartKeloOnce(BYTE hidden) {
  // The window thread and the power thread both start Kelo: one test-and-set decides.
  if (Watcher.StartPending.exchange(1) != 0) return false;
  SHELLEXECUTEINFO info{};
  info.cbSize = 60;
  info.lpFile = Watcher.KeloPath;
  if (hidden) {
    if (Watcher.DebugOn) LogPrintf(u"Start & Hide Kelo");
    info.lpParameters = kSwitchHide;
    info.nShow = SW_HIDE;
    Watcher.Locked = 0;
  } else {
    info.nShow = SW_SHOWNORMAL;
  }
  // A failed start is not reported; the pending start still blocks a new one for a while.
  ShellExecuteEx(&info);
  if (HWND own = Watcher.OwnWindow) SetTimer(own, WM_StartPendingTimeout, kStartPendingMs, nullptr);
  return true;
}

void WakeSlide(BYTE front, BYTE hidden) {
  bool debug = Watcher.DebugOn;
  if (debug) LogPrintf(u"Awaking Kelo cl:%d lk:%d", static_cast<int>(front), static_cast<int>(Watcher.Locked.load()));
  if (!hidden && IsCallActive()) return;
  if (front == 1 && Watcher.Locked) {
    // The kept handle is checked first: a Kelo that ended while locked is started again
    // below instead of being waited for for ever.
    FindSlideWnd();
    if (HWND kelo = Watcher.KeloWindow) {
      HWND foreground = GetForegroundWindow();
      if (foreground == kelo) return;
      if (debug) LogPrintf(u"GW %0X", HwndToId(foreground));
      SetSlideForeground();
      return;
    }
  }
  if (debug) {
    LogPrintf(u"Awaking Kelo");
    LogPrintf(u"Incoming=%d Talking=%d OnHold=%d Dialing=%d", static_cast<int>(Watcher.Incoming.load()),
              static_cast<int>(Watcher.Talking.load()), static_cast<int>(IsCallOnHold()),
              static_cast<int>(Watcher.Dialing.load()));
  }
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  if (kelo) ShowSlideInFront(kelo);
  if (!kelo || GetForegroundWindow() != kelo) {
    if (kelo) ShowSlideInFront(kelo);
    else StartKeloOnce(hidden);
  }
  if (debug) LogPrintf(u"Finish Awaking Kelo");
}

void SetSlideForeground() {
  if (Watcher.DebugOn) LogPrintf(u"SetSlideForeground");
  HWND kelo = Watcher.KeloWindow;
  if (!kelo) return;
  ShowWindow(kelo, SW_SHOW);
  PostMessageW(kelo, WM_SETFOCUS, 1, 0);
  SubclassManila();
  SubclassDesktop();
}

void HideSlide() {
  UnsubclassManila();
  UnsubclassDesktop();  // the task bar back as well
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  if (!kelo) return;
  if (Watcher.DebugOn) LogPrintf(u"Hiding Kelo");
  ShowWindow(kelo, SW_HIDE);
}
