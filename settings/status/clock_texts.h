// The status bar's clock and the time-format samples of the format items, rendered again
// whenever the time they show has changed (once a second the clock timer asks).
#pragma once

// The time in TimeFormat (the clock and its sample, the appointment time's sample) and in
// Time2Format (its sample), each rendered only when its text changed.
void UpdateClockTexts();
