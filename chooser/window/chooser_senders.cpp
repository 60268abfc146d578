/*
 * Passes a message for the chooser's window to the shared AcceptMessage with the chooser's own
 * table, and returns its verdict.
 */
#include "chooser/window/chooser_senders.h"

#include "chooser/window/chooser_state.h"

namespace {

bool NoHandleCheck(HandleCheck, WPARAM, LPARAM, const platform::MessageSender&) { return false; }

}  // namespace

bool AcceptChooserMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender) {
  // Built anew for each message, so a changed DebugOn counts at once.
  MessageReceiver receiver{&kChooserTable, ChooserState.InstallFolder, NoHandleCheck, ChooserState.DebugOn != 0};
  return AcceptMessage(receiver, msg, wParam, lParam, sender);
}
