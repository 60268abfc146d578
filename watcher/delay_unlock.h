// The delayed unlock: while locked, Kelo is told to unlock `WakeUpDelayMS` + 1000 ms later
// (external power connected with `ActionOnAC` 1, a screen rotation with `UnlockOnRotate`,
// the stylus taken out with `StylusOutUnlock`); the wake-ups meanwhile leave it alone.
#pragma once

// Arms WM_DelayUnlocked while `Locked` (and stops a pending WM_WakeUpDelay); while not
// locked only forgets that power was connected.
void DelayUnlock();
// WM_DelayUnlocked: posts WM_Unlocked to Kelo with wParam `PowerConnected` while locked,
// then clears the pending delayed unlock and `PowerConnected`.
void OnDelayUnlocked();
