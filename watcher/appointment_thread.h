// The appointment thread: it waits for a wake request or its stop event, exports the
// appointments on each wake and tells Kelo (WM_UPDATEAPPOINTMENT). Started and stopped by
// the watcher window with the worker helpers (worker_threads.h) and `AppointmentStopEvent`.
#pragma once

#include "platform/kernel/types.h"

// The start routine; its argument is its stop event (null: `AppointmentStopEvent`).
DWORD AppointmentThread(LPVOID);

// Asks the appointment thread for an export: sets its wake event, so that a request made
// while it exports is kept until its next wait. False when the thread has no wake event (not
// started yet, or ended): the caller asks again later.
bool WakeAppointmentThread();
