// Switching the phone off as its power key does.
#pragma once

// Stops the lock screen's timers and presses and releases the power key.
void PowerOff();
