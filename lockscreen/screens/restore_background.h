// The background the lock screen returns to.
#pragma once

// The lock screen's background back after a screen that covered it: the music player's
// album picture while it is the background, else the wallpaper.
void RestoreBackground();
