// The sleep timer: the settings program stores its end (`SleepTimer`, a FILETIME of local
// time under the configuration key) and tells the watcher (WM_ADD_SLEEPTIMER). The watcher
// turns the time into a user notification that sets the named event "Pexo2Notify"; the
// listener thread waits for it, pauses and closes the music player and arms
// WM_SleepTimerExpired, which sends the phone to sleep.
//
// The listener is stopped by setting the manual-reset "PexoNotifyStop", which stays set
// until the thread has ended, so a stop that comes while the listener is busy is still seen
// at its next wait. Every start gets its own token; a listener whose token is no longer the
// current one does nothing more and ends, so one that outlived the bounded wait of its stop
// never acts again.
#pragma once

#include "platform/kernel/types.h"

// The least time ahead that is armed: 5 s, in 100-ns units.
inline constexpr int64_t kLeastSleepTimerAhead = 50000000;
// The listener's stop waits this long for the thread to end.
inline constexpr DWORD kListenerStopWaitMs = 2000;
// After a failed wait the listener waits this long before it waits again.
inline constexpr DWORD kListenerRetryMs = 1000;
// The sleep timer's end arms WM_SleepTimerExpired with this delay.
inline constexpr UINT kSleepTimerExpiryMs = 2000;

// The notification for `SleepTimer` set when it lies at least 5 s ahead (0); else, or when
// the notification cannot be set, `SleepTimer` is deleted (E_FAIL). E_FAIL without a value.
HRESULT AddTimer(const WCHAR* name);
// Removes every queued notification whose application contains `name`; 1 when all were
// looked at, 0 when the queue could not be read or a removal failed.
int ClearTimerNotifications(const WCHAR* name);
// Starts the listener with a new token; 0.
int StartTimerEventListener();
// Sets the stop event, waits up to 2 s for the listener and resets the event once it ended;
// a listener that did not end is logged and left detached. 0.
int StopTimerEventListener();
// WM_ADD_SLEEPTIMER: the old notification and listener go, a new listener waits for the
// value now stored (none after a delete).
void OnAddSleepTimer();
