// The watcher's end: the destruction of its window, which stops its threads and lets
// go of the phone, and the clean-up after its message loop.
#pragma once

// Bounded waits for the worker threads at the window's destruction.
inline constexpr unsigned kPowerThreadStopMs = 300;
inline constexpr unsigned kAppointmentThreadStopMs = 500;

// WM_DESTROY: stops the power thread (300 ms) and the appointment thread (500 ms), closes
// the key-tone event and posts the quit message; logs each stage with `DebugOn`.
void DestroyWatcher();
// After the message loop: closes the sleep-timer events and the log.
void CleanUpWatcher();
