// LoadAllSettings: the configuration key into ConfigValues, once at start-up.
#pragma once

// Fills ConfigValues, CallerIDAtLoad and GlowText from HKCU `Software\Dovra\Kelo`. Every
// variable starts at its Missing value. A one-byte value counts only with exactly one
// byte, a four-byte value with exactly four (`DebugOn`: one byte or four), whatever their
// type; each load adjustment applies right after its value. A text counts when its
// characters and a terminator fit its variable (a clock folder also only when it is one
// folder name and "\"); else it takes its fallback. The PIN is read while `PasswordLock` is
// on and turns it off when it is absent or of neither form; `SleepTimer` counts with eight
// bytes. ApplyNoSoftKey ends the load.
//
// Without a key (the system's first run) the first-run notice is shown (SplashFreeware) and
// only the Missing values are set: ApplyNoSoftKey
// does not run and GlowText stays off. Expects FindVibrationLed to have set VibrationLED
// and LedMax: a VibrationLED that is absent keeps what it found.
void LoadAllSettings();

// With `NoSoftKey` on: `DpadOn` becomes 1, `Slide2Answer` and `Slide2End` 0.
void ApplyNoSoftKey();
