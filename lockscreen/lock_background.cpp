// The background under the lock screen's layers.
#include "library/blit.h"
#include "lockscreen/lock_painters.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "lockscreen/painter_inputs.h"
#include "lockscreen/screen_layout.h"
#include "lockscreen/skin_graphics.h"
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

bool DrawLockBackgroundUnderCurtain(uint8_t bg) {
  const bool plainCopy = AlbumBackground || WallpaperFrameCount == 0;
  if (LockSettings.NoSoftKey || IsBatteryScreenShown() || !plainCopy) return false;
  // The curtain as PaintLockScreen's slider draws it.
  CopyToBackBufferUnderPart(&WallpaperSurface, &LockDisplay, bg, &BottomCurtainStrip, 0, ScreenLayout.bottomAreaTop,
                            ScreenLayout.screenWidth, LockSettings.CurtainAlpha);
  return true;
}
