// The watcher window's timer table and the handlers of its own timers.
#include "watcher/watcher_timers.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/time/clock.h"
#include "watcher/call_state_handlers.h"
#include "watcher/delay_unlock.h"
#include "watcher/fenu_control.h"
#include "watcher/held_windows.h"
#include "watcher/incoming_call.h"
#include "watcher/lock_tests.h"
#include "watcher/pim_messages.h"
#include "watcher/process_checks.h"
#include "watcher/setting_refresh.h"
#include "watcher/sleep_timer.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/slide_wake.h"
#include "watcher/telephony.h"
#include "watcher/unattended_mode.h"
#include "watcher/unread_messages.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/keyboard_hook.h"
#include "watcher/watcher_state.h"

namespace {

// Period of the PIN request's retry: OnBootLock arms it, so the first request goes out 1000 ms
// after the boot lock and another follows each second until a post succeeds.
constexpr UINT kRetryPasswordLockMs = 1000;
// Both this pause and kTapiRestartMs are spent in Sleep on the window's own thread, so no other
// watcher message or timer is handled meanwhile.
constexpr DWORD kSleepTimerWakeMs = 800;
constexpr DWORD kTapiRestartMs = 500;

// A Windows timer repeats until it is killed, so a handler that should run once calls this first,
// before any step that could take longer than the period.
void Stop(UINT_PTR id) { KillTimer(Watcher.OwnWindow, id); }

}  // namespace

void OnStartPendingTimeout() {
  Stop(WM_StartPendingTimeout);
  FindSlideWnd();
  // Cleared after the look-up, so that Kelo's window has been searched for once more before
  // another start is allowed.
  Watcher.StartPending = 0;
}

void OnCloseClosingBox() {
  Stop(WM_CloseClosingBox);
  if (HWND box = FindWindowW(kDialogClass, kClosingNoticeTitle)) PostMessageW(box, WM_CLOSE, 0, 0);
  // wParam 0 takes the immediate branch of OnWatcherClose; a 1 here would show the notice again
  // and arm this timer anew.
  PostMessageW(Watcher.OwnWindow, WM_CLOSE, 0, 0);
}

void OnBootLock() {
  Stop(WM_BootLock);
  WakeSlide(0, 0);
  PostMessageW(Watcher.OwnWindow, WM_Locked, 0, 0);
  SetTimer(Watcher.OwnWindow, WM_RetryPasswordLock, kRetryPasswordLockMs, nullptr);
}

void OnRetryPasswordLock() {
  // Kelo may still be starting: the timer keeps running until the request reaches it.
  if (PostToSlide(WM_LOCK_PASSWORD, 0)) Stop(WM_RetryPasswordLock);
}

void OnWakeUpDelay() {
  Stop(WM_WakeUpDelay);
  if (Watcher.DebugOn) LogPrintf(u"WM_WakeUpDelay %d", static_cast<int>(Watcher.DelayUnlockPending.load()));
  if (Watcher.DelayUnlockPending)
    PostMessageW(Watcher.KeloWindow, WM_ACTIVATE, 0, 0);
  else
    DelayWakeup();
}

void OnRecountReminders() {
  Stop(WM_RecountReminders);
  PostMessageW(Watcher.OwnWindow, WM_CHANGE_REMINDER, 0, 0);
}

void OnSleepTimerExpired() {
  Stop(WM_SleepTimerExpired);
  // The lock screen is raised before the switch-off request, and the pause gives it time to come
  // up; without `AutoStart` the handler goes straight on.
  if (Watcher.AutoStart && !IsAlreadyLocked() && !ExceptionIsRunning()) {
    WakeSlide(0, 0);
    Sleep(kSleepTimerWakeMs);
  }
  if (Watcher.TimerListenerThread.load()) StopTimerEventListener();
  // The request goes to Kelo's window, not to the watcher's own, where the same message number
  // leads to OnWatcherPowerOff.
  if (Watcher.DisplayOff == 0)
    PostToSlide(WM_PowerOff, 0);
  else
    StopUnattendedMode();
}

void OnManilaReopened() {
  Stop(WM_ManilaReopened);
  ForgetManilaProcedure();
  SetSlideForeground();
}

void OnTapiReInitialize() {
  Stop(WM_TapiReInitialize);
  TapiShutdown();
  Sleep(kTapiRestartMs);
  if (Watcher.DebugOn) LogPrintf(u"TAPI_ReInitialize");
  TapiInitialize();
}

// The identifiers are named like messages but arrive as the wParam of WM_TIMER, so a new timer
// needs its case here and not in WatcherWndProc.
void HandleWatcherTimer(UINT_PTR id) {
  switch (id) {
    case WM_RestartSlideHidden: OnRestartSlideHidden(); break;
    case WM_UnknownCallerTimeout: OnUnknownCallerTimeout(); break;
    case WM_TapiReInitialize: OnTapiReInitialize(); break;
    // SetKeyboardHook is also called at creation and knows nothing of this timer, so the timer is
    // stopped here.
    case WM_TurnOnHookLater:
      Stop(WM_TurnOnHookLater);
      SetKeyboardHook(true);
      break;
    case WM_ManilaReopened: OnManilaReopened(); break;
    case WM_RecountReminders: OnRecountReminders(); break;
    case WM_EmailPreviewDelay: OnEmailPreviewDelay(); break;
    case WM_SleepTimerExpired: OnSleepTimerExpired(); break;
    case WM_StopUnattendedLater: OnStopUnattendedLater(); break;
    case WM_IncomingSearch: OnIncomingSearchTick(); break;
    case WM_StartPendingTimeout: OnStartPendingTimeout(); break;
    case WM_CloseClosingBox: OnCloseClosingBox(); break;
    case WM_BootLock: OnBootLock(); break;
    case WM_RetryPasswordLock: OnRetryPasswordLock(); break;
    case WM_RefreshAppointments: OnRefreshAppointments(); break;
    case WM_SubscribePoom: OnSubscribePoom(); break;
    // No stop here: the wallpaper timer is periodic.
    case WM_ChangeWallpaper: ChangeWallpaperNow(); break;
    case WM_WakeUpDelay: OnWakeUpDelay(); break;
    case WM_DelayUnlocked: OnDelayUnlocked(); break;
    case WM_WatchFenuForeground: OnWatchFenuForeground(); break;
    case WM_BGAutoStart:
      Stop(WM_BGAutoStart);
      BGAutoStart();
      break;
    default: break;
  }
}
