// OnOffDisplay, OnWatcherPowerOff, PhoneKeptAwake and OnSuspendRequest.
#include "watcher/display_requests.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "watcher/display_power.h"
#include "watcher/message_log.h"
#include "watcher/lock_tests.h"
#include "watcher/process_checks.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"

// Turns requests to let the display go into either a blank screen or a full power-off.
// OnSuspendRequest asks PhoneKeptAwake and only posts its choice, so the action follows in a later
// message.
void OnOffDisplay() {
  LogMessageName(WM_OffDisplay);
  PoweringSuspend(1);
}

void OnWatcherPowerOff() {
  LogMessageName(WM_PowerOff);
  PoweringSuspend(0);
}

bool PhoneKeptAwake() {
  if (Watcher.NoPowerSuspend) return true;
  if (MusicIsRunning()) return true;
  // Synchronising on battery gives false, so the phone may then suspend.
  return IsSyncing() && Watcher.AcOnline != 0;
}

void OnSuspendRequest() {
  if (PhoneKeptAwake())
    PostMessageW(Watcher.OwnWindow, WM_OffDisplay, 0, 0);
  else
    PostToSlide(WM_PowerOff, 0);
}
