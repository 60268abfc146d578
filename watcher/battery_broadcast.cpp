// BroadcastBattery, PostBatteryToViewer and OnQueryBattery.
#include "watcher/battery_broadcast.h"

#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/windows/window.h"
#include "watcher/client_table.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"

// Hands the battery values kept in Watcher to other windows by posting, so no caller waits for a
// receiver; the window lookup precedes the read of KeloWindow.
void BroadcastBattery() {
  // Read once, so Kelo and the clients get the same pair even if the state changes in between.
  WPARAM percent = Watcher.BatteryPercent;
  LPARAM ac = Watcher.AcOnline;
  FindSlideWnd();
  if (HWND kelo = Watcher.KeloWindow) PostMessageW(kelo, WM_UpdateBattery, percent, ac);
  PostToClients(WM_UpdateBattery, percent, ac);
}

void PostBatteryToViewer() {
  if (HWND viewer = FindWindowW(kViewerWindowName, kViewerWindowName))
    PostMessageW(viewer, WM_UpdateBattery, Watcher.BatteryPercent.load(), Watcher.AcOnline.load());
}

void OnQueryBattery(WPARAM asking) {
  if (!asking) return;
  PostMessageW(IdToHwnd(static_cast<uint32_t>(asking)), WM_UpdateBattery, Watcher.BatteryPercent.load(),
               Watcher.AcOnline.load());
}
