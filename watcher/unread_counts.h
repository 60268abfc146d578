// The counters the watcher keeps for Kelo: their start values, the reminders and the
// FlexMail mail program's unread messages counted, the data-connection level, and the
// reset of the system's unread counts.
#pragma once

#include "platform/kernel/types.h"

// Writes the DWORD 0 to "Count" of the unread counters, in this order: voice mail (HKCU),
// SMS (HKLM and HKCU), MMS and e-mail (HKCU). The action of the "-reset" command line.
void ResetUnreadCounts();
// The counters' start values from the system's state values (a missing value counts 0):
// missed calls, voice mail, SMS (under the root `KoreanSMSpatch` chooses), MMS, e-mail,
// tasks (as `ShowTask` names them, exported when there are any), the music player's status
// and volume, FlexMail, the messenger, the data-connection level, reminders, the sync state.
void ReadInitialState();
// The sub-keys of HKCU `System\State\Shell\Reminders`, at most 100 (0 without the key).
int CountReminders();
// The sum of "TotalUnreadMessages" of the first ten FlexMail storages.
int SumFlexMailUnread();
// The number of the highest of bits 0..6 that is set, plus 1; 0 when none is.
BYTE CellularConnectionLevel(DWORD value);
// The newest unread e-mail of the account that received mail last, exported for Kelo.
void ExportLastEmailMessage();
// HKLM `Security\Phone\Skin` "Enabled" (0 when missing).
DWORD IsPhoneSkinEnabled();
