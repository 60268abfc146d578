// Who may send what to the watcher: its rows of the message table (messages/message_table.h)
// through the one accept function, with the watcher's own handle check (the client
// registration and the battery query carry the sender's own window in wParam); input and
// the window's life cycle only from the phone or the watcher itself.
#pragma once

#include "library/message_accept.h"
#include "platform/windows/window.h"

// The watcher as a receiver: its rows, its install folder, its handle check, its `DebugOn`.
MessageReceiver WatcherMessageReceiver();

// Whether the watcher acts on the message from `sender` (AcceptMessage with the watcher's
// receiver). Logs a refused message with `DebugOn`.
bool AcceptWatcherMessage(UINT msg, WPARAM wParam, const platform::MessageSender& sender);
