// The private messages of the lock window: the watcher's state, call and lock messages and
// the ones Kelo posts to itself.
#pragma once

#include "platform/kernel/types.h"

// Handles a private message of the lock window's table (its sender already accepted);
// false for a number that means nothing to the lock window.
bool HandleLockPrivateMessage(UINT msg, WPARAM wParam, LPARAM lParam);
