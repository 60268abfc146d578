// The counters the watcher keeps for Kelo: their start values, the reminders and the
// FlexMail mail program's unread messages counted, the data-connection level, and the
// reset of the system's unread counts, and the reminder and FlexMail messages.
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
// WM_CHANGE_REMINDER: the reminders counted again. A nonzero count shows the reminder on
// the lock screen (with `LockNotification`, while locked outside a call) or, without
// `LockNotification`, keeps the next delayed wake-up from hiding the system's own reminder;
// a count other than the one last told goes on to Kelo.
void OnChangeReminder();
// WM_CHANGE_FLEXMAILUNREAD: the storages summed again and the sum told.
void OnFlexMailUnread();
// The newest unread e-mail of the account that received mail last, exported for Kelo.
void ExportLastEmailMessage();
