// Who may send what to the lock window: its rows of the message table
// (messages/message_table.h) through the one accept function, with the lock window's own
// handle checks. The phone stamps every message between programs with the sender's program
// file; the lock window acts on a private message (and on WM_CLOSE) only when it comes
// from a sender that the message's row names, and on the messages that carry the phone's
// dialog in wParam only when wParam is a live window of class "Dialog". Touches and keys come
// only from the phone itself, the window's life cycle only from the phone or Kelo, focus and
// activation also from the watcher's wake. Everything else is dropped and logged with
// `DebugOn`; a number that means nothing to the lock window goes on to the default procedure.
#pragma once

#include "library/message_accept.h"
#include "platform/windows/window.h"

// The lock window as a receiver: its rows, the install folder, its handle checks, `DebugOn`.
MessageReceiver LockMessageReceiver();

// Whether the lock window acts on the message from `sender` (AcceptMessage with the lock
// window's receiver).
bool AcceptLockMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender);
