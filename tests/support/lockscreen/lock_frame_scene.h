// A lock screen to draw on the in-process phone: the skin, texts and caption loaded as
// start-up loads them, and the values the clock, date, weather and counters would supply
// (the time 12:34, a date line, a weather text, three SMS and twelve e-mails), laid out and
// with every animation value at its start.
#pragma once

#include <string>

namespace lock_frame_scene {

// Loads the scene with the settings as read from the phone's configuration.
void LoadLockScene();
// Empties what LoadLockScene filled beyond the layout inputs (the phone empties those).
void ClearLockScene();

}  // namespace lock_frame_scene
