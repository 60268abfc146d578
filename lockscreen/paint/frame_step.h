// The one step of a lock-screen frame. The painters only read; once a frame is painted,
// this moves every fade and animation of its layers on, in the order the layers are drawn:
// the animated wallpaper and the battery screen, the caption's alpha from the knob, the
// weather, the counters, the appointment lines, the last-call line, the clock, the glint
// and the redraw timer's decision (AnimationTick), the about line. A frame thus shows the
// values as they stood when it began, and the next frame the stepped ones.
#pragma once

// Called once after every lock-screen frame (RedrawScreen on the lock screen and its panels).
void StepLockScreenFrame();
