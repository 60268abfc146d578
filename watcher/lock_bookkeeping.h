// What the watcher keeps of the lock: `Locked`, the time of the last unlock and unattended
// mode, set by Kelo's WM_Locked and WM_Unlocked and confirmed to it.
#pragma once

// WM_Locked: `Locked` := 1, unattended mode given back, WM_LockConfirmed 1 to Kelo.
void OnLocked();
// WM_Unlocked: `Locked` := 0, the wake-up delay stopped, unattended mode taken again, the
// time of the unlock kept, WM_LockConfirmed 0 to Kelo.
void OnUnlocked();
