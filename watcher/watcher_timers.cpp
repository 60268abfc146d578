// The timer handlers of the watcher's start-up and shutdown.
#include "watcher/watcher_timers.h"

#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "library/log_file.h"
#include "watcher/delay_unlock.h"
#include "watcher/fenu_control.h"
#include "watcher/pim_messages.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/slide_wake.h"
#include "watcher/state_relays.h"
#include "watcher/watcher_state.h"

namespace {

constexpr UINT kRetryPasswordLockMs = 1000;

void Stop(UINT_PTR id) { KillTimer(Watcher.OwnWindow, id); }

}  // namespace

void OnStartPendingTimeout() {
  Stop(WM_StartPendingTimeout);
  FindSlideWnd();
  Watcher.StartPending = 0;
}

void OnCloseClosingBox() {
  Stop(WM_CloseClosingBox);
  if (HWND box = FindWindowW(kDialogClass, kClosingNoticeTitle)) PostMessageW(box, WM_CLOSE, 0, 0);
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

void HandleWatcherTimer(UINT_PTR id) {
  switch (id) {
    case WM_StartPendingTimeout: OnStartPendingTimeout(); break;
    case WM_CloseClosingBox: OnCloseClosingBox(); break;
    case WM_BootLock: OnBootLock(); break;
    case WM_RetryPasswordLock: OnRetryPasswordLock(); break;
    case WM_RefreshAppointments: OnRefreshAppointments(); break;
    case WM_SubscribePoom: OnSubscribePoom(); break;
    case WM_ChangeWallpaper: ChangeWallpaperNow(); break;
    case WM_WakeUpDelay: OnWakeUpDelay(); break;
    case WM_DelayUnlocked: OnDelayUnlocked(); break;
    case WM_WatchFenuForeground: OnWatchFenuForeground(); break;
    case WM_RecountReminders: OnRecountReminders(); break;
    case WM_BGAutoStart:
      Stop(WM_BGAutoStart);
      BGAutoStart();
      break;
    default: break;
  }
}
