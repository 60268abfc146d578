// The music sleep timer: the end picked on the two wheels, stored as `SleepTimer` (eight
// bytes, a FILETIME of local time) and announced to the watcher with WM_ADD_SLEEPTIMER, which
// has the system wake it then to stop the music. The item on the Fenu page shows the time
// left and a tap on it while it runs deletes the timer, announced as well, so that the
// watcher drops the wake-up it had armed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr size_t kSleepTextUnits = 64;

// The end from the wheels (now + hours + minutes) into ConfigValues.SleepTimer; true when at
// least one minute was picked.
bool ComputeSleepTimerEnd();
// Writes SleepTimer from the end in memory and flushes the key: 0, or the registry's error
// (E_FAIL when the key cannot be opened).
HRESULT WriteSleepTimer();
// Deletes SleepTimer (a missing value is no error): 0, or E_FAIL when the key cannot be opened.
HRESULT DeleteSleepTimer();
// The text of `left` (100-ns units) as the item shows it, with the texts of lang.ini: whole
// hours and the minutes beyond them ("in 1 hour 5 mins", the singular below 2), else the
// minutes, else the seconds ("in 59 s"); empty once nothing is left. `text` holds
// kSleepTextUnits units.
void SleepTimeLeftText(int64_t left, WCHAR* text);
// The time left rendered for the sleep item ("in 1 hour 5 mins", "in 59 s") and the item's
// value set (1 while the end lies ahead, else 0 and no text). Nothing before the items are built.
void FormatSleepTimer();

// The sleep-timer screen's Start: the end computed, written and announced; true when the
// watcher was told (the program then ends). Nothing is kept when the end cannot be written.
bool StartSleepTimer();
// A tap on the running timer's item: the end forgotten and deleted in the key, the watcher
// told, the text gone, the item off.
void StopSleepTimer();
