// The phone's own notifications that the lock screen clears after the user saw them on it:
// the new-message notification of the shown message type, the reminder bubble, and the
// watcher's mark-as-read request.
#pragma once

#include "platform/kernel/types.h"

// Removes the shell notification of the shown message type (`ShownMessageType`): the first
// notification filed under its class. True when one was removed.
bool RemoveNotification();
// The identifier of the first notification filed under the class (its text, braces
// included): the name of the class key's first sub-key read as a decimal number. False when
// the class key or its first sub-key is missing.
bool FindFirstNotification(const WCHAR* classText, int* identifier);
// Closes the platform's reminder bubble ("WinCENotify") when it is up.
void DismissReminderBubble();
// Asks the watcher to mark the newest message of `type` read (2 SMS, 4 e-mail).
void MarkReadMessage(BYTE type);
