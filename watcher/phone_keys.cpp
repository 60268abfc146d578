// OnPhoneKey and OnPhoneDialogKey.
#include "watcher/phone_keys.h"

#include "messages/program_names.h"
#include "platform/windows/window.h"
#include "watcher/watcher_state.h"

void OnPhoneKey(WPARAM key) {
  if (!Watcher.MenuWorker) Watcher.MenuWorker = FindWindowW(kMenuWorkerClass, nullptr);
  // Not built yet: the key pressed on the phone (PressPhoneKey: answer, end, swap, typed).
  (void)key;
}

void OnPhoneDialogKey(WPARAM key) {
  if (!Watcher.PhoneDialog) return;
  // Not built yet: the key typed into the phone dialog (SendKeyToPhone).
  (void)key;
}
