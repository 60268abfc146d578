// The background under the lock screen's layers.
#include "library/blit.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/painter_inputs.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/lock_state.h"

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

CurtainsDrawn DrawLockBackgroundUnderCurtains(uint8_t bg) {
  const ScreenLayoutValues& l = ScreenLayout;
  const bool plainCopy = AlbumBackground || WallpaperFrameCount == 0;
  CurtainsDrawn drawn;
  if (IsBatteryScreenShown() || !plainCopy) return drawn;
  // The curtains as PaintLockScreen draws them.
  BackgroundBand bands[2];
  size_t count = 0;
  if (!LockSettings.NoSoftKey) {
    bands[count++] = {&BottomCurtainStrip, 0, l.bottomAreaTop, l.screenWidth, LockSettings.CurtainAlpha};
    drawn.bottom = true;
  }
  if (LockSettings.TopCurtain == 1 && int64_t{l.topBarY} + TopCurtainSurface.height <= TopOfLayersUnderTopStrip()) {
    bands[count++] = {&TopCurtainSurface, 0, l.topBarY, l.screenWidth, LockSettings.CurtainAlpha};
    drawn.top = true;
  }
  if (count > 0) CopyToBackBufferUnderParts(&WallpaperSurface, &LockDisplay, bg, bands, count);
  return drawn;
}
