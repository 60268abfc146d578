// The power-off screen closes and the screen it came over returns.
#pragma once

#include "platform/kernel/types.h"

// With its closing slide unless `noAnimation`; the program that was in front comes back
// unless the lock is held. Tells the watcher (WM_ShutDown 1). Nothing on another screen.
void ShutDown2Normal(BYTE noAnimation);
