// The PIN pad's slides over the lock screen: the pad comes in from the left while the lock
// screen leaves, and goes out to the left while the lock screen comes back. Each is a
// blocking loop of eight 50 ms frames that draws its own frame (the lock screen's layers,
// then the pad) and does not wait after the last one; the screen state is left to the
// callers (the pad's unload sets the lock screen).
#pragma once

// The pad comes in: the lock screen's layers fade out (28 ... 0) as its groups leave, and with
// `dim` its picture fades out with them, else it stands.
void SlideInPad(bool dim);
// The pad goes out: the lock screen comes back with its layers fading in (4 ... 32) and, with
// `fade`, its picture with them; its clock stays hidden until the pad has gone and fades in
// after. The knob is back at rest; the emergency dialer closes and the pad is freed; the slider
// then only unlocks.
void SlideOutPad(bool fade);
