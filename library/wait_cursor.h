// The wait cursor a program shows while it works on the window thread, and the arrow
// cursor it shows again after.
#pragma once

void ShowWaitCursor();
void ShowArrowCursor();
