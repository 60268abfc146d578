// Who sent a window message. The phone's transport stamps every message between programs
// with the program file the phone started the sender from (none for a process it did not
// start, which is another program whatever it declared); each receiver classifies it
// against its own install folder and accepts a private message only from the senders its
// rows of the message table name (message_accept.h).
#pragma once

#include "messages/message_senders.h"
#include "platform/windows/window.h"

// Classifies `sender` against the install folder of the receiving program (without the
// trailing backslash).
SenderKind ClassifySender(const platform::MessageSender& sender, const WCHAR* installFolder);
// The sender of the message the calling thread is handling.
SenderKind CurrentSenderKind(const WCHAR* installFolder);
const char16_t* SenderKindName(SenderKind kind);
