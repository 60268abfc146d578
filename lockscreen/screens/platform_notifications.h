// The phone's own notifications that the lock screen clears after the user saw them on it:
// the new-message notification of the shown message type, the reminder bubble, and the
// watcher's mark-as-read request.
#pragma once

#include "platform/types.h"

// Removes the shell notification of the shown message type (`ShownMessageType`): the first
// notification filed under its class. True when one was removed.
bool RemoveNotification();
// Closes the platform's reminder bubble ("WinCENotify") when it is up.
void DismissReminderBubble();
// Asks the watcher to mark the newest message of `type` read (2 SMS, 4 e-mail).
void MarkReadMessage(BYTE type);
