// What reaching an end of the slider does: the unlock end (RequestUnlock, unlock.h), the
// power-off end, the caller slider's answer and ignore ends.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The end the knob reached, by the screen: the one-way caller slider answers, the power-off
// screen switches the phone off, the lock screen and its four panels unlock. On any other
// screen (momentum left over when a screen changed under the knob) the knob only stops.
void FireSliderEnd();

// The one-way caller slider reached its end / the two-way slider its left end: answer.
void AnswerAtSliderEnd();
void AnswerAtTwoWayLeft();
// The two-way caller slider reached its right end: the call is ignored (timer 1040).
void IgnoreAtTwoWayRight();
// Answers the ringing call: the timers stop and timer 1039 answers it at the next turn.
void AnswerCall();
// The power-off slider reached its end: the screen fades out and the watcher is asked to
// switch the phone off. When there is no watcher, or it cannot switch the phone off, the
// power-off screen closes at once instead of leaving the screen black.
void PowerOffFromSlider();
