// PowerNotifyThread and ReadPowerStatus.
#include "watcher/power_thread.h"

#include <cstdint>

#include "library/log_file.h"
#include "platform/kernel/message_queues.h"
#include "platform/kernel/waits.h"
#include "platform/power/power_notifications.h"
#include "platform/power/power_status.h"
#include "watcher/power_messages.h"
#include "watcher/watcher_state.h"

namespace {

// The largest power message: the header and a state name of 15 characters with its zero.
constexpr DWORD kPowerMessageBytes = 44;
// Exactly the two kinds that HandlePowerMessage acts on.
constexpr DWORD kPowerNotifications = PBT_TRANSITION | PBT_POWERINFOCHANGE;

}  // namespace

// When the status cannot be read, both values keep what they had. TRUE asks for fresh values
// instead of cached ones, and any nonzero line status is stored as 1.
void ReadPowerStatus() {
  SYSTEM_POWER_STATUS_EX status{};
  if (!GetSystemPowerStatusEx(&status, TRUE)) return;
  Watcher.AcOnline = status.ACLineStatus != 0 ? 1 : 0;
  Watcher.BatteryPercent = status.BatteryLifePercent;
}

DWORD PowerNotifyThread(LPVOID stopEvent) {
  // The stop event comes with the start (StartWorkerThread), so a stop right after the
  // start is not missed.
  HANDLE stop = stopEvent ? static_cast<HANDLE>(stopEvent) : Watcher.PowerStopEvent.load();
  MSGQUEUEOPTIONS options{};
  options.dwSize = sizeof options;
  options.dwFlags = 0;
  // Zero sets no limit on the number of queued messages.
  options.dwMaxMessages = 0;
  options.cbMaxMessage = kPowerMessageBytes;
  options.bReadAccess = TRUE;
  HANDLE queue = CreateMsgQueue(nullptr, &options);
  HANDLE notifications = queue ? RequestPowerNotifications(queue, kPowerNotifications) : nullptr;
  if (!queue || !notifications) {
    if (Watcher.DebugOn) LogPrintf(u"Error: couldn't create MsgQueue or request PowerNotifications");
    // Either step may have failed, so only what was obtained is given back.
    if (notifications) StopPowerNotifications(notifications);
    if (queue) CloseMsgQueue(queue);
    return 0;
  }
  // The queue comes first: its index is the one that keeps the loop going, while the stop event or
  // a failed wait ends it. When both are signalled the lower index is reported, so waiting
  // messages are handled before the stop.
  HANDLE waits[2] = {queue, stop};
  DWORD count = waits[1] ? 2 : 1;
  while (WaitForMultipleObjects(count, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
    uint8_t message[kPowerMessageBytes] = {};
    DWORD read = 0, flags = 0;
    // The timeout of 0 keeps the read from blocking, which would leave the stop event unnoticed.
    if (!ReadMsgQueue(queue, message, sizeof message, &read, 0, &flags)) continue;
    HandlePowerMessage(message, read);
  }
  // The notifications end before the queue they write to is closed.
  StopPowerNotifications(notifications);
  CloseMsgQueue(queue);
  return 0;
}
