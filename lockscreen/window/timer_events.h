// What the lock window's timers do when they fire (WM_TIMER, wParam the identifier).
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Runs the timer's row; identifiers without a row are ignored.
void HandleLockTimer(UINT_PTR id);
