// The frame's marks and the drawing's own values.
#include "settings/paint/frame_state.h"

FrameStateValues FrameState = {};
