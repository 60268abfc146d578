// Events: unnamed events inside the process, named events shared through the device.
//
// A pulse releases only the threads waiting at that moment (all of them for a
// manual-reset event, the longest-waiting one for an auto-reset event) and leaves the
// event reset; a pulse with no waiter is lost, as on the phone.
//
// A named event lives in the device: every holder process keeps a local proxy that
// its threads wait on, and set, reset and pulse go through the device, which passes
// them to every holder's proxy (the caller's too, before its call returns). A set
// manual-reset event stays set for later openers. When a wait in one process takes an
// auto-reset named event, the device resets it for the other holders too; a pulse of
// an auto-reset named event releases one waiter in each holder process. Without a
// device connection named events are shared inside the process only.
#pragma once

#include <cstddef>

#include "platform/kernel/threads.h"
#include "platform/kernel/types.h"

#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

#define SYNCHRONIZE 0x00100000u
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u

// `name` null or empty: an unnamed event. An existing name returns a new handle to that
// event with GetLastError 183 (ERROR_ALREADY_EXISTS); `manualReset` and `initialState`
// are then ignored. Otherwise GetLastError is 0.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
// A new handle to an existing named event; null and ERROR_FILE_NOT_FOUND when there is none.
HANDLE OpenEventW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
// EVENT_PULSE (1), EVENT_RESET (2) or EVENT_SET (3); anything else ERROR_INVALID_PARAMETER.
BOOL EventModify(HANDLE event, DWORD function);

namespace platform::events {

// How many threads are blocked on the event right now (tests wait for this to know
// that a thread has reached its wait before they pulse).
size_t WaitersOn(HANDLE event);

}  // namespace platform::events
