// The about line at the bottom of the lock screen.
#pragma once

// The line: it stands for about 100 steps, then scrolls off to the left once.
void ScrollAboutLine();
// Once per frame: the scroll moves on by the time since the last step.
void StepAboutLine();
// Only the about line's final word, at the left edge.
void DrawAboutTail();
