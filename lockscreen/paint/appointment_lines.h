// The appointment lines under the clock.
#pragma once

#include <cstdint>

// The lines with their separators, at the opacity of their fade-in and at most `a`.
void DrawAppointmentLines(uint8_t a);
// Once per frame that drew them: the lines fade in.
void StepAppointmentFade();
