// OnPhoneKey and OnPhoneDialogKey.
#include "watcher/phone_keys.h"

#include "messages/program_names.h"
#include "platform/windows/window.h"
#include "watcher/incoming_window.h"
#include "watcher/watcher_state.h"

// Relays key messages to the phone: the menu worker's window is looked up until found and then
// kept, while dialog keys need PhoneDialog already set.
void OnPhoneKey(WPARAM key) {
  if (!Watcher.MenuWorker) Watcher.MenuWorker = FindWindowW(kMenuWorkerClass, nullptr);
  PressPhoneKey(static_cast<UINT>(key));
}

void OnPhoneDialogKey(WPARAM key) {
  if (!Watcher.PhoneDialog) return;
  SendKeyToPhone(static_cast<UINT>(key));
}
