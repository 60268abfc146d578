// The caller screen's painter: the caller of an incoming, waiting or outgoing call over the
// wallpaper (or black under a full-screen picture), the picture, the curtains, the name, the
// number and its label, the small clock, and the answer controls of the call: the answer and
// ignore buttons, the slide-to-answer slider (one-way, or two-way with answer at the left end
// and ignore at the right), the three stacked buttons of call waiting or the End button
// while dialling out. What it draws is prepared when the caller screen comes up; painting
// only reads, and StepCallScreenFrame moves the slider's caption and glint once a frame is
// painted. Opacities run from 0 to 32.
#pragma once

#include <cstdint>

// The whole caller screen with the foreground opacity `a`.
void DrawCallScreen(uint8_t a);
// The background, picture, curtains and caller texts.
void DrawCallerLayer(uint8_t a);
// Once after every caller-screen frame: the one-way caption's alpha follows the knob, and the
// glint moves on unless the slider is done.
void StepCallScreenFrame();
