// The background of the lock screen and of the screens over it: the battery screen while it
// shows, else the wallpaper layer (GIF frame, album picture or still picture) with
// brightness bg (0 to 32).
#pragma once

#include <cstdint>

#include "lockscreen/paint/paint_lock_screen.h"  // CurtainsDrawn

void DrawLockBackground(uint8_t bg);

// The background with the curtains over it in one pass, where the background is a plain copy
// (the still wallpaper or the album picture, no battery screen): the slider's bottom curtain
// when the slider shows, the top strip when it spans the screen and lies above every layer
// PaintLockScreen draws before it (so that it comes out the same drawn first). Nothing is
// drawn when neither is due (DrawLockBackground is then due).
CurtainsDrawn DrawLockBackgroundUnderCurtains(uint8_t bg);

// Once per frame that drew the background: the animated wallpaper's frame clock and the
// battery screen's steps.
void StepLockBackground();
