// Taps on the lock screen: the counter icons, the clock that swaps with the second clock,
// the music bar and the appointment lines.
#pragma once

// Touch-up on the lock screen when the knob was not grabbed.
void TapLockScreen();
// The tapped counter icon (0..8): its slide-to-view action, a panel or a pop-up; a tap
// while an action is pending cancels it instead (the reminders icon always pops up).
void UnreadAction(int index);
// The clock block's lower edge moves half way to 28 units + the clock's height.
void EaseClockBlock();
