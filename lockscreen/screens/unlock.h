// Leaving the lock screen: the decision whether the PIN must be entered first
// (RequestUnlock) and the unlock itself (Unlock) with what follows it: the watcher told,
// the unlock sound, the display suspended, the music player, the program run after an
// unlock or the home screen brought forward (unlock_targets.h), and the window hidden.
#pragma once

#include "platform/kernel/types.h"

// The unlock end of the slider (skipAction 0), the PIN check after a correct PIN (0), and
// the watcher's unlock (1 when it came from external power: a pending slide-to-view action
// is not run). Unlocks at once unless `PasswordLock` is on and more than `PasswordTime`
// seconds passed since the lock time; then the PIN pad must be passed first.
void RequestUnlock(BYTE skipAction);
// The unlock, in this order: "UNLOCK" logged, WM_Unlocked to the watcher, the lock given up,
// the timers stopped, the unlock sound (withSlide), the lock time cleared, the display
// suspended, the last-call line hidden, then the target (the slide-to-view action, the
// music player, the program after an unlock, or the desktop), the counters' highlights
// reset, the slider reset, the window hidden. Returns 1.
int Unlock(BYTE withSlide, BYTE skipAction);
