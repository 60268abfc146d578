// Returning to the lock screen from the screens over it: each X2Normal operation closes its
// own screen (and does nothing on any other), so that All2Normal can be called on any
// screen and leaves the lock screen.
#pragma once

// Every screen over the lock screen closes, in this order: the power-off screen, the volume
// control, the busy-SMS offer, the reminder, message, task and missed-call panels.
void All2Normal();
