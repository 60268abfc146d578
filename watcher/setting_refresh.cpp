// OnRefreshSetting, OnRestartSlideHidden and OnStopWallpaperTimer.
#include "watcher/setting_refresh.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "watcher/message_log.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/slide_wake.h"
#include "watcher/state_notifications.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/watcher_settings.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

// Applies changed settings to the running watcher and, when unlocked, to Kelo by restarting it.
// The settings are read first, and the steps after them depend on that. The restart has two
// halves: the refresh closes Kelo and arms a timer, and OnRestartSlideHidden starts it again.
void OnRefreshSetting() {
  LogMessageName(WM_RefreshSetting);
  ReadWatcherSettings();
  StartWallpaperTimer();
  // The Korean SMS setting may have changed the SMS count's root.
  ReregisterSmsNotification();
  if (Watcher.Locked) {
    if (Watcher.DebugOn) LogPrintf(u"Settings refreshed while locked: Kelo stays");
    return;
  }
  FindSlideWnd();
  // Sent, not posted, so Kelo has handled the close before its window is forgotten below.
  if (HWND kelo = Watcher.KeloWindow) SendMessageW(kelo, WM_CLOSE, 0, 0);
  Watcher.Locked = 0;
  Watcher.KeloWindow = nullptr;
  SetTimer(Watcher.OwnWindow, WM_RestartSlideHidden, kRestartSlideHiddenMs, nullptr);
}

void OnRestartSlideHidden() {
  // A window timer repeats until it is killed; without this Kelo would be woken every 800 ms.
  KillTimer(Watcher.OwnWindow, WM_RestartSlideHidden);
  WakeSlide(0, 1);
}

void OnStopWallpaperTimer() {
  KillTimer(Watcher.OwnWindow, WM_ChangeWallpaper);
  Watcher.WallpaperChangeTime = 0;
}
