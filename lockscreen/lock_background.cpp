// The background under the lock screen's layers.
#include "library/blit.h"
#include "lockscreen/lock_painters.h"
#include "lockscreen/lock_state.h"
#include "lockscreen/painter_inputs.h"
#include "lockscreen/wallpaper.h"

void CopyWallpaperDimmed(uint8_t brightness) { CopyToBackBuffer(&WallpaperSurface, &LockDisplay, brightness); }

void DrawWallpaperLayer(uint8_t bg) {
  if (WallpaperFrameCount >= 2 && !AlbumBackground) {
    DrawGifFrame(bg);
    AdvanceGifFrame();
  } else if (AlbumBackground) {
    CopyToBackBuffer(&WallpaperSurface, &LockDisplay, bg);
  } else if (WallpaperFrameCount == 1) {
    // A GIF of one frame is drawn like a frame, centred on black, and never moves.
    DrawGifFrame(bg);
  } else {
    CopyWallpaperDimmed(bg);
  }
}

void DrawLockBackground(uint8_t bg) {
  if (IsBatteryScreenShown())
    DrawBatteryScreen(bg);
  else
    DrawWallpaperLayer(bg);
}
