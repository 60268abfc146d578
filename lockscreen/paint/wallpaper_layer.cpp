// The wallpaper layer under the lock screen: the animated GIF's frame, the album picture or
// the still picture.
#include "lockscreen/paint/wallpaper_layer.h"

#include "library/blit.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_gif.h"
#include "lockscreen/window/lock_state.h"

bool IsAnimatedWallpaper() { return Wallpapers.FrameCount >= 2 && !Panels.AlbumBackground; }

void CopyWallpaperDimmed(uint8_t brightness) {
  CopyToBackBuffer(&Wallpapers.Picture, &LockState.LockDisplay, brightness);
}

void DrawWallpaperLayer(uint8_t bg) {
  if (IsAnimatedWallpaper()) {
    DrawGifFrame(bg);
  } else if (Panels.AlbumBackground) {
    CopyWallpaperDimmed(bg);  // the wallpaper surface holds the album picture
  } else if (Wallpapers.FrameCount == 1) {
    // A GIF of one frame is drawn like a frame, centred on black, and never moves.
    DrawGifFrame(bg);
  } else {
    CopyWallpaperDimmed(bg);
  }
}
