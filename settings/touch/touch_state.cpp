// The one touch state.
#include "settings/touch/touch_state.h"

TouchStateValues TouchState;
