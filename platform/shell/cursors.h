// The system cursors. A touch phone draws no cursor: the calls keep which cursor a program
// shows and add a "cursor" entry (its name) to the device's journal at each change, so
// that a test sees a program show the wait cursor while it works and the arrow after.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

#define IDC_ARROW (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32512)))
#define IDC_WAIT (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(32514)))

// A system cursor (no instance and IDC_ARROW or IDC_WAIT); null with
// ERROR_RESOURCE_NAME_NOT_FOUND for any other: programs carry no cursors of their own.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Shows the cursor (null: none) and returns the one shown before (null at first).
HCURSOR SetCursor(HCURSOR cursor);
