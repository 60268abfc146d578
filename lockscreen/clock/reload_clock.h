// The large clock loaded anew: after the PIN pad, the caller screen or a tap on the clock
// borrowed or changed its cells.
#pragma once

// Releases the 15 clock cells (their buffers kept), chooses the face again, forgets the last
// texts and hand positions so that everything is drawn anew, returns to the lock screen and
// ticks the clock quietly.
void ReloadClock();
