// The watcher's handle check and its receiver.
#include "watcher/watcher_senders.h"

#include "watcher/watcher_state.h"

namespace {

// wParam is a live window of the sending process.
bool IsSendersOwnWindow(WPARAM wParam, const platform::MessageSender& sender) {
  HWND window = IdToHwnd(static_cast<uint32_t>(wParam));
  if (!window || !sender.process || !IsWindow(window)) return false;
  // If the window vanishes before the lookup, this stays 0 and cannot equal the sender's process,
  // which was tested as non-zero above.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == sender.process;
}

bool CheckWatcherHandle(HandleCheck check, WPARAM wParam, LPARAM, const platform::MessageSender& sender) {
  // A row that asks for another kind of handle check is refused here.
  return check == HandleCheck::SendersOwnWindow && IsSendersOwnWindow(wParam, sender);
}

}  // namespace

MessageReceiver WatcherMessageReceiver() {
  // Built anew for each message, so a changed DebugOn counts from the next one.
  return MessageReceiver{&kWatcherTable, Watcher.InstallFolder, CheckWatcherHandle, Watcher.DebugOn != 0};
}

bool AcceptWatcherMessage(UINT msg, WPARAM wParam, const platform::MessageSender& sender) {
  return AcceptMessage(WatcherMessageReceiver(), msg, wParam, 0, sender);
}
