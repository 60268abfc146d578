// The notification panel's painter: the one preview box over the lock screen (the reminder,
// the message, the tasks, the missed calls) with the icon of its kind over its top-right
// corner, or the busy-SMS offer with its Send and Cancel buttons, and the panel's fade. The
// panel's contents are rendered into its box when it loads; painting only reads, and
// StepNotificationPanel moves the fade once a frame is painted: up while the panel's screen
// lasts, down once the lock screen is the screen again, and the panel is unloaded when it has
// faded out.
#pragma once

#include <cstdint>

// The panel with the foreground opacity `a`; nothing while its fade is 0.
void DrawNotificationPanel(uint8_t a);
// Once after every frame that drew the panel: its fade by 6, and when it has faded out on the
// lock screen the panel is unloaded and the slider only unlocks again.
void StepNotificationPanel();
