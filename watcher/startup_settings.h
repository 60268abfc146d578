// The settings the watcher's start-up itself depends on, read before it decides anything:
// `DebugOn` (the shared reader: one byte or four), `PasswordLock` (exactly one byte) and
// `DelayBootUpMS` (exactly four bytes). A value that cannot be read that way keeps the
// program default (off, off, 5000 ms); nothing is written to the configuration key.
#pragma once

// Stores the three values in the watcher state (and `DebugOn` also as the program's
// ProgramDebugOn for the library's logging helpers).
void ReadStartupSettings();
