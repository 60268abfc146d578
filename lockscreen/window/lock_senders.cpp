// The lock window's handle checks and its receiver.
#include "lockscreen/window/lock_senders.h"

#include "lockscreen/screens/call_types.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "messages/program_names.h"
#include "platform/text/utf.h"

namespace {

// wParam is a live window of class "Dialog": the phone's dialog.
bool IsPhoneDialog(WPARAM wParam) {
  HWND window = IdToHwnd(static_cast<uint32_t>(wParam));
  if (!window || !IsWindow(window)) return false;
  WCHAR className[16] = {};
  GetClassNameW(window, className, 16);
  return platform::EqualsNoCase(className, kDialogClass);
}

bool CheckLockHandle(HandleCheck check, WPARAM wParam, LPARAM lParam, const platform::MessageSender&) {
  switch (check) {
    case HandleCheck::PhoneDialog:
      return IsPhoneDialog(wParam);
    case HandleCheck::PhoneDialogWhenOutgoing:
      // Only an outgoing call's wParam is the phone dialog; an incoming call's is not a window.
      return (lParam & 0xFF) != kCallOutgoing || IsPhoneDialog(wParam);
    default:
      return false;
  }
}

}  // namespace

MessageReceiver LockMessageReceiver() {
  return MessageReceiver{&kLockTable, LockState.InstallFolder, CheckLockHandle, LockSettings.DebugOn != 0};
}

bool AcceptLockMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender) {
  return AcceptMessage(LockMessageReceiver(), msg, wParam, lParam, sender);
}
