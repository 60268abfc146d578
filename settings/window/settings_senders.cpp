// The settings window as a receiver.
#include "settings/window/settings_senders.h"

#include "settings/store/config_values.h"
#include "settings/window/settings_state.h"

namespace {

// No row of the settings window asks for a handle check.
bool NoHandleCheck(HandleCheck, WPARAM, LPARAM, const platform::MessageSender&) { return false; }

}  // namespace

bool AcceptSettingsMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender) {
  MessageReceiver receiver{&kSettingsTable, SettingsState.ProgramFolder, NoHandleCheck, ConfigValues.DebugOn != 0};
  return AcceptMessage(receiver, msg, wParam, lParam, sender);
}
