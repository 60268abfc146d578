// The last-call line under the appointments.
#pragma once

#include <cstdint>

// The last call's caller, label and time in one centred row.
void DrawLastCallLine(uint8_t a);
// Once per frame that drew it: the line fades out once timer 1035 fired; when it has gone
// it is hidden, the top area shrinks and its surfaces are released.
void StepLastCallLine();
