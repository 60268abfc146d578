// The two ways the settings program ends: the orderly FinishSettings (after Save, Exit, a
// language change, a loaded theme or a sleep timer set) and the immediate ExitSettings.
#pragma once

#include "platform/kernel/types.h"

// The notice after a Save that switched the caller screen off.
inline constexpr const char16_t* kSoftResetNotice =
    u"As you've just disabled the CallerID of Kelo, please soft-reset the device. Otherwise the system CallerID tab "
    u"may not work.";

// Sets the leaving flag, shows the soft-reset notice when the run's Save switched the
// caller screen off, and sets the 0-ms exit timer, whose expiry calls ExitSettings.
void FinishSettings();
// Unregisters from the watcher, closes the chooser, fades the screen out, releases the
// display, ends the message loop and gives the task bar back. Only the first call of a run
// does this (WM_CLOSE, WM_DESTROY, the exit timer and the exit keys all call it); every
// call returns true.
bool ExitSettings();
