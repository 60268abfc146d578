// The unread-message counters as the watcher follows them: SMS, MMS, voice mail and e-mail.
// Each first keeps the phone awake a while when the display is off (the wake rule), then
// keeps the count and tells Kelo; with `LockNotification` a new SMS, MMS or e-mail while
// locked turns the display on with its preview.
#pragma once

#include "platform/kernel/types.h"

// How long the wake rule keeps the phone awake.
inline constexpr unsigned kStopUnattendedLaterMs = 5000;

// While the display is off: unattended mode taken and WM_StopUnattendedLater armed.
void WakeForMessage();
// WM_CHANGE_MESSAGINGSMSUNREAD and WM_CHANGE_MESSAGINGMMSUNREAD.
void OnSmsUnread(WPARAM count);
void OnMmsUnread(WPARAM count);
// WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD: the count kept; a count not below 0 told.
void OnVoiceMailUnread(WPARAM count);
// WM_CHANGE_MESSAGINGTOTALEMAILUNREAD: the count kept and told; with `LockNotification` the
// preview waits for WM_EmailPreviewDelay (3000 ms when the count rose, else 500 ms).
void OnEmailUnread(WPARAM count);
// Timer WM_EmailPreviewDelay: keeps running while the phone synchronises; then the newest
// e-mail is exported and, with `ShowEmailPreview` while locked outside a call, shown.
void OnEmailPreviewDelay();
// Timer WM_StopUnattendedLater: while the display is off unattended mode is given back, and
// looked at again 5000 ms later while the synchronisation still holds it.
void OnStopUnattendedLater();
