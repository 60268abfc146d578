// Touch-up on a notification panel.
#pragma once

// With the knob not held, a long press that stayed in place dismisses the panel (and, as the
// settings say, the phone's own notification).
void DismissNotify();
