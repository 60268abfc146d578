// Kelo's requests to let the display go: the blank when its screen-off time has passed
// (WM_OffDisplay), the suspend request in its place (WM_SuspendRequest) and WM_PowerOff,
// which at the watcher only forgets the reminder's wake-up. Whether the phone may suspend
// is decided here: some states keep it awake with the display off.
#pragma once

// WM_OffDisplay: logs its name with `DebugOn`; the display goes off (PoweringSuspend 1).
void OnOffDisplay();
// WM_PowerOff at the watcher: logs its name with `DebugOn`; PoweringSuspend 0.
void OnWatcherPowerOff();
// True while the phone is kept from suspending: `NoPowerSuspend`, a music player runs, or
// the phone synchronises on external power (`AcOnline` nonzero).
bool PhoneKeptAwake();
// WM_SuspendRequest: while the phone is kept awake only the display goes off (WM_OffDisplay
// to the watcher's own window); else Kelo is told to switch the phone off (WM_PowerOff).
void OnSuspendRequest();
