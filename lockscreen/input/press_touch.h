// Touch-down: the element under the finger on the screen shown is marked held.
#pragma once

// Touch-down on any screen (the touch point already stored and turned by the lock window).
void PressTouch();
