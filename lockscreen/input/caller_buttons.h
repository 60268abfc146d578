// The caller screen's buttons under the finger: answer and ignore at the slider row (answer
// at the left, ignore at the right), the three stacked buttons of call waiting (the wide End
// Call + Answer at the slider row, Hold Call + Answer 50 units and Ignore 100 units above it),
// and the wide End button while dialling out. A button held at the press acts at the release
// only when the release still lies on it.
#pragma once

// Touch-down on the caller screen with buttons (not the slide-to-answer slider).
void PressCallerButtons();
// Touch-up on the caller screen: the held button answers, ignores or, during call waiting,
// ends the current call and answers the waiting one.
void ReleaseCallerButtons();
// Touch-down and touch-up on the outgoing-call screen's End button.
void PressEndButton();
void ReleaseEndButton();
