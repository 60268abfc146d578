// The lock screen's program-wide state.
#include "lockscreen/window/lock_state.h"

LockStateValues LockState;
