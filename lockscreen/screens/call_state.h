// The kind of the call the caller screen shows, and whether it is answered by sliding.
#pragma once

#include "platform/kernel/types.h"

// True when this call is answered with the slider: `Slide2Answer` 2 (always) with CallType 1
// or 2, or `Slide2Answer` 1 (only when locked) with CallType 1; never for call waiting or
// outgoing calls.
bool IsSlideToAnswer();
