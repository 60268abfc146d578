// The status bar at the top of every settings screen: the signal bars and the operator
// line at the left, the clock in the middle, the sound-profile, Bluetooth, Wi-Fi and
// headset icons and the battery at the right, over the light veil.
#pragma once

// Draws the strip into the back buffer from the status model; the painter only reads.
void DrawStatusBar();
