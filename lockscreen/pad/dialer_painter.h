// The emergency dialer's painter: the background strip, the title with the status line, the
// dialled number with its backspace key, the key grid and, with the soft keys, the Call and
// Cancel buttons or, in a call, the End button.
#pragma once

#include <cstdint>

void DrawEmergencyDialer(int32_t x0, int32_t slide, uint8_t opacity);
// The number's and the buttons' fades one frame on.
void StepDialerFrame();
