// StartUnattendedMode and StopUnattendedMode.
#include "watcher/unattended_mode.h"

#include "library/log_file.h"
#include "platform/power/power_states.h"
#include "watcher/lock_tests.h"
#include "watcher/watcher_state.h"

namespace {

constexpr BYTE kLastOsWithoutUnattended = 4;

}  // namespace

void StartUnattendedMode() {
  if (Watcher.OsMajor <= kLastOsWithoutUnattended) return;
  if (Watcher.DebugOn) LogPrintf(u"Start Unattended Mode %d", static_cast<int>(Watcher.UnattendedOn.load()));
  // One thread at a time takes the hold, so that it is asked for once.
  BYTE expected = 0;
  if (!Watcher.UnattendedOn.compare_exchange_strong(expected, 1)) return;
  PowerPolicyNotify(PPN_UNATTENDEDMODE, TRUE);
}

void StopUnattendedMode() {
  if (IsSyncing()) return;
  if (Watcher.OsMajor <= kLastOsWithoutUnattended) return;
  if (Watcher.DebugOn) LogPrintf(u"Stop Unattended Mode %d", static_cast<int>(Watcher.UnattendedOn.load()));
  BYTE expected = 1;
  if (!Watcher.UnattendedOn.compare_exchange_strong(expected, 0)) return;
  PowerPolicyNotify(PPN_UNATTENDEDMODE, FALSE);
}
