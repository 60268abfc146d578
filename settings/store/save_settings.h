// SaveAllSettings: the Save button's write of ConfigValues into the configuration key.
#pragma once

// Takes the items' values over, creates or opens HKCU `Software\Dovra\Kelo` and writes, in
// this order, the seven format and clock-folder texts (REG_SZ of 2 x length bytes), the PIN
// (its protected form while `PasswordLock` is on, else the value is deleted) and every
// one-byte value (REG_BINARY of one byte) and four-byte number (REG_DWORD) of the store's
// table; writes the settings export's head and main values, flushes and closes the key, and
// ends the export with its sub-key sections. No clamp is applied, and `DebugOn`, `SleepTimer`,
// the wallpapers, the sounds and the unlock program are never written. A key that cannot be
// created or opened writes nothing (logged); the caller restarts the watcher all the same,
// which then reads the old values. Each value is one registry write: a Save cut short
// leaves every value either as it was or as saved.
void SaveAllSettings();
