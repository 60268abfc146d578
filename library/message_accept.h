// The one accept function of every receiver: whether a program's window acts on a message,
// by the senders that the message's row of the message table names and the row's handle
// check, and for the standard messages of input, life cycle and focus by where they come
// from (messages/standard_messages.h). Each program hands over its own rows, its install
// folder (against which senders are classified) and its own handle checks.
#pragma once

#include "library/message_sender.h"
#include "messages/message_table.h"
#include "platform/windows/window.h"

// Carries out the row's handle check (never called for HandleCheck::None); true when the
// handle in wParam is what the row asks for.
using HandleCheckTest = bool (*)(HandleCheck check, WPARAM wParam, LPARAM lParam,
                                 const platform::MessageSender& sender);

struct MessageReceiver {
  const MessageTable* table;
  const WCHAR* installFolder;  // without the trailing backslash
  HandleCheckTest checkHandle;
  bool debugOn;                // a refused message is logged
};

// A message with a row at the receiver: true when `sender` is one the row names and the
// row's handle check holds. A standard message of input: true only from the phone; of the
// life cycle, focus or activation (without a row): only from the phone or the receiver's
// own program (its own process, or another instance of the same program). Any other
// message (numbers that mean nothing there included) goes on unchecked. A refused message
// is dropped before the window procedure and logged with `debugOn`:
// "Ignored <name> 0x<wParam> from <sender kind> <program file or process>".
bool AcceptMessage(const MessageReceiver& receiver, UINT msg, WPARAM wParam, LPARAM lParam,
                   const platform::MessageSender& sender);
