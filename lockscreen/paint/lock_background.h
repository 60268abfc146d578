// The background of the lock screen and of the screens over it: the battery screen while it
// shows, else the wallpaper (GIF frame, album picture or still picture) with brightness bg
// (0 to 32).
#pragma once

#include <cstdint>

void DrawLockBackground(uint8_t bg);
// The wallpaper alone, without the battery screen.
void DrawWallpaperLayer(uint8_t bg);
// The wallpaper surface copied into the back buffer with brightness 0 to 32.
void CopyWallpaperDimmed(uint8_t brightness);

// The curtains already drawn over the background, which PaintLockScreen then leaves out.
struct CurtainsDrawn {
  bool bottom = false;  // the slider's
  bool top = false;     // the strip across the top (TopCurtain 1)
};

// The background with the curtains over it in one pass, where the background is a plain copy
// (the still wallpaper or the album picture, no battery screen): the slider's bottom curtain
// when the slider shows, the top strip when it spans the screen and lies above every layer
// PaintLockScreen draws before it (so that it comes out the same drawn first). Nothing is
// drawn when neither is due (DrawLockBackground is then due).
CurtainsDrawn DrawLockBackgroundUnderCurtains(uint8_t bg);

// Once per frame that drew the background: the animated wallpaper's frame clock and the
// battery screen's steps.
void StepLockBackground();
