// The one accept function of every receiver: whether a program's window acts on a message,
// by the senders that the message's row of the message table names and the row's handle
// check. Each program hands over its own rows, its install folder (against which senders
// are classified) and its own handle checks.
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

// True for a message without a row at the receiver (standard messages and numbers that mean
// nothing there go on unchecked), else true when `sender` is one the row names and the
// row's handle check holds. A refused message is logged with `debugOn`:
// "Ignored <name> 0x<wParam> from <sender kind> <program file>".
bool AcceptMessage(const MessageReceiver& receiver, UINT msg, WPARAM wParam, LPARAM lParam,
                   const platform::MessageSender& sender);
