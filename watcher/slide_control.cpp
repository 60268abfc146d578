// RunCaller, LockNow, BGAutoStart, DelayWakeup and FindPhoneDialog.
#include "watcher/slide_control.h"

#include <string>

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/call_tests.h"
#include "watcher/lock_tests.h"
#include "watcher/process_checks.h"
#include "watcher/slide_access.h"
#include "watcher/slide_wake.h"
#include "watcher/unattended_mode.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/watcher_state.h"

namespace {

// Topmost, above the start-up screen and not draggable, while the caller screen is up.
constexpr LONG kCallerExStyle = 0x60000008;
// Drives Kelo's window for calls, lock requests and display changes. The lock actions test
// IsAlreadyLocked and ExceptionIsRunning before they wake Kelo, then send what must follow through
// the slide access functions. The pauses between waking and messaging sleep on the calling thread,
// which handles nothing else meanwhile.
constexpr DWORD kLockNowSettleMs = 500;
constexpr DWORD kResetSettleMs = 1000;
constexpr DWORD kStopTimersSettleMs = 200;

}  // namespace

void RunCaller(BYTE pending) {
  bool debug = Watcher.DebugOn;
  if (debug)
    LogPrintf(u"RunCaller: %d(%d)", static_cast<int>(Watcher.CallType.load()),
              static_cast<int>(Watcher.CallerShown.load()));
  // A repeated request ends here, before `pending` is looked at, so it does not set CallerPending.
  if (Watcher.CallerShown) return;
  FindSlideWnd();
  if (HWND kelo = Watcher.KeloWindow) {
    PostMessageW(kelo, WM_RunCaller, HwndToId(Watcher.OwnWindow), Watcher.CallType.load());
    SetWindowLongW(kelo, GWL_EXSTYLE, kCallerExStyle);
    // Set only where Kelo has a window; after a mere start it stays 0, so a later request can
    // still post the caller.
    Watcher.CallerShown = 1;
    if (debug) LogPrintf(u"Posted Caller: %d(%d)", static_cast<int>(Watcher.CallType.load()), 1);
  } else {
    // During a call a wake-up does nothing, so the caller screen's Kelo is started here,
    // shown; it asks for the caller with WM_CheckCaller once it runs.
    StartKeloOnce(0);
  }
  if (pending == 1) Watcher.CallerPending = 1;
  Watcher.PropNameSent = 0;
}

void LockNow() {
  if (IsAlreadyLocked() || ExceptionIsRunning()) return;
  WakeSlide(1, 0);
  // Gives a Kelo that was just started time to create its window; PostToSlide looks it up again
  // and drops the message if there is none yet.
  Sleep(kLockNowSettleMs);
  PostToSlide(WM_LockNow, 0);
}

void BGAutoStart() {
  if (Watcher.DebugOn) LogPrintf(u"BGAutoStart");
  if (IsAlreadyLocked()) {
    // Sent and not posted, so Kelo has handled the reset before the pause begins.
    SendToSlide(WM_ResetLockScreen, 0);
    Sleep(kResetSettleMs);
    SendToSlide(WM_StopAllTimer, 0);
    Sleep(kStopTimersSettleMs);
  } else if (Watcher.AutoStart && !ExceptionIsRunning()) {
    WakeSlide(1, 0);
    Sleep(kResetSettleMs);
    PostToSlide(WM_StopAllTimer, 0);
    Sleep(kStopTimersSettleMs);
  }
  if (Watcher.DisplayOff) {
    // Clears the reminder's mark, or the next DelayWakeup would take it for a reminder and return
    // without waking Kelo.
    Watcher.ReminderTick = 0;
    StopUnattendedMode();
  }
}

void DelayWakeup() {
  DWORD now = GetTickCount();
  if (Watcher.DebugOn)
    LogPrintf(u"NT: (%d - %d; %d)", static_cast<int>(now), static_cast<int>(Watcher.ReminderTick.load()),
              static_cast<int>(Watcher.LastUnlockTick.load()));
  // A reminder turned the display on: it stays visible this once.
  if (Watcher.ReminderTick.exchange(0) != 0) return;
  if (IsCallActive()) return;
  if (IsAlreadyLocked())
    PostMessageW(Watcher.KeloWindow, WM_SETFOCUS, 2, 0);
  else if (!ExceptionIsRunning())
    WakeSlide(1, 0);
  if (Watcher.DebugOn) LogPrintf(u"Delay Wakeup");
  CheckWallpaperDue();
}

BYTE FindPhoneDialog() {
  std::u16string word = Watcher.PhoneTitleWord;
  HWND found = FindWindowW(kDialogClass, word.c_str());
  if (!found) found = FindWindowW(kDialogClass, (word + u" ").c_str());
  if (!found) found = FindWindowW(kDialogClass, kPhoneDialogTitle);
  // A miss is stored as null too, so PhoneDialog does not keep the handle of an earlier search.
  Watcher.PhoneDialog = found;
  return found ? 1 : 0;
}
