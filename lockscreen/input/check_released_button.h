// A hardware key released on any screen but the lock screen.
#pragma once

#include "platform/kernel/types.h"

// The key (already turned by RotateArrowKey): the caller screen's held buttons act, and on
// the pads the digit, star, pound and cancel keys go in as pad keys.
void CheckReleasedButton(UINT key);
