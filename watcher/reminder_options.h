// The system's notification pop-ups while locked: the pop-up bit (bit 3 of "Options") of
// five notification classes saved and cleared at the lock and written back at the unlock,
// and the stylus's mouse action of some phones switched while locked.
#pragma once

#include "platform/kernel/types.h"

// The classes' keys under HKCU, in the order they are read and written (R, S, M, E, C).
inline constexpr int kReminderClasses = 5;
extern const char16_t* const kReminderClassKeys[kReminderClasses];
// The pop-up bit of a class's Options.
inline constexpr DWORD kPopupBit = 0x8;

// With `LockNotification`, when nothing is saved: the five Options values saved (a missing
// one as 0, the R value with its pop-up bit set).
void SaveReminderOption();
// With `LockNotification`, saved and not yet cleared: each saved value written back without
// its pop-up bit.
void DisableReminderOption();
// Whenever values are saved: they are written back and forgotten. (Also when
// `LockNotification` was switched off while locked, so that the pop-ups come back.)
void RestoreReminderOption();
// An ActionMethod of 3001 becomes 4001 while locked; another value is left alone.
void SaveMouseActionMethod();
void RestoreMouseActionMethod();
