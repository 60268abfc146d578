// The exceptions list (the programs while whose run the lock screen stays away) under
// HKCU `Software\Dovra\Kelo\Exceptions`, and the slide-to-view program slots under
// `Software\Dovra\Kelo\QxVEXE` that the watcher only makes sure exist.
#pragma once

#include "platform/kernel/types.h"
#include "watcher/watcher_state.h"

inline constexpr const char16_t* kExceptionsKey = u"Software\\Dovra\\Kelo\\Exceptions";
inline constexpr const char16_t* kQxVExeKey = u"Software\\Dovra\\Kelo\\QxVEXE";
inline constexpr int kQxVExeSlots = 9;

// Opens the sub-key (creating it when missing; nothing happens when that fails) and reads
// ExceptionEXE00 to ExceptionEXE19, names of up to 259 characters, into the list. An
// absent value is written: the slots 0 to 5 with their default program, the others empty;
// the entry gets that default. A value that is there is never rewritten; one too long for
// a program name leaves its entry empty.
void ReadExceptionList();

// Entry i of the exceptions list (i from 0 to 19) into `name` of MAX_PATH units; empty for
// another i.
void CopyExceptionEntry(int i, WCHAR* name);
// The whole list at once, as one reading of the settings left it.
void CopyExceptionList(WCHAR list[kExceptionEntries][MAX_PATH]);

// Opens the sub-key (creating it when missing; nothing happens when that fails) and writes
// an empty text for each of "%dFile" and "%dParameters" (0 to 8) that is absent.
void EnsureQxVExeValues();
