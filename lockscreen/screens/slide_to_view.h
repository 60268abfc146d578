// The slide-to-view actions: after an unlock on a selected counter or a shown preview the
// program that belongs to it opens, either the user's own program of the counter's view slot
// (HKCU Software\Dovra\Kelo\QxVEXE, "%dFile" and "%dParameters") or the built-in target; and
// the busy-SMS reply. Programs start shown, without waiting, never through a shell: the
// parameters reach the program as one string, as written here.
#pragma once

#include <string>

#include "platform/kernel/types.h"

// Starts the slot's program with its parameters (none when they are empty); true when the
// slot names a program, whether or not it could be started (a failed start is logged).
bool RunQxVExe(int slot);
// The messages of type 2 (SMS), 3 (MMS) or 4 (e-mail).
void OpenMessaging(int type);
void OpenSMSInbox();
void OpenAccountInbox(int type);
void OpenPhone();
void OpenFlexMail();
void OpenWindowsLive();
void OpenTasks();
// An SMS to the last caller with the busy text, opened in the messaging program.
void SendBusySmsReply();

// One value as a double-quoted argument that keeps to itself: its double quotes are
// removed, and a run of backslashes just before the closing quote is doubled, so that the
// closing quote cannot be escaped.
std::u16string QuoteArgument(const WCHAR* value);
