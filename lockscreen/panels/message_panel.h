// The message panel: the newest unread SMS, MMS or e-mail the watcher exported, with the
// sender (beside the contact's picture when the store has one), the date and time it came,
// its text and, for an e-mail, the account it came to.
#pragma once

#include "platform/kernel/types.h"

// The record key of a shown message type (0 SMS, 1 MMS, anything else e-mail).
const WCHAR* MessageRecordKey(BYTE shownMessageType);
// Opens the panel from the record under HKCU `recordKey` for `ShownMessageType`; false (no
// panel) when the key cannot be opened or its "Subject" or "Sender" is missing.
bool LoadMessagePanel(const WCHAR* recordKey);
void UnloadMessagePanel();
