// The values the lock window keeps from the watcher's messages.
#include "lockscreen/window/kept_values.h"

KeptValues Kept;
