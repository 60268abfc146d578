// ResetAllSettings: the Default button.
#pragma once

// Sets every value of the store's table to its Default in ConfigValues (`QxAEndKey` and
// `ShowBattery` become 1 although an absent value means 0 for both); `VibrationLED` takes
// FindVibrationLed again. `PasswordLock`, the PIN, `DebugOn`, `SleepTimer` and the
// wallpapers are not touched; `PasswordTime` is kept rounded down to a step. The items then
// take their values from ConfigValues again, and the format and clock-folder choosers their
// lists' first entries (the second clock its second). The lock and
// unlock sounds and the unlock program are emptied at once, in ConfigValues and in the key
// (REG_SZ with its terminator), even when no Save follows; nothing else reaches the key
// before a Save.
void ResetAllSettings();
