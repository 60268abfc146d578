// The background under the lock screen's layers.
#include "lockscreen/paint/lock_background.h"

#include "library/blit.h"
#include "lockscreen/paint/battery_screen.h"
#include "lockscreen/paint/paint_lock_screen.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/wallpaper_layer.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_gif.h"
#include "lockscreen/window/lock_state.h"

// Chooses the picture that lies under all the lock screen's layers and moves it on afterwards. A
// frame can blend the curtains into the wallpaper copy in one pass; the flags returned then go to
// PaintLockScreen, which would otherwise blend the same translucent curtains a second time. If
// both flags come back false, nothing has been drawn yet. Drawing changes no animation state here,
// so the step belongs after the frame.
void DrawLockBackground(uint8_t bg) {
  if (IsBatteryScreenShown())
    DrawBatteryScreen(bg);
  else
    DrawWallpaperLayer(bg);
}

CurtainsDrawn DrawLockBackgroundUnderCurtains(uint8_t bg) {
  const ScreenLayoutValues& l = ScreenLayout;
  const bool plainCopy = Panels.AlbumBackground || Wallpapers.FrameCount == 0;
  CurtainsDrawn drawn;
  if (IsBatteryScreenShown() || !plainCopy) return drawn;
  // The curtains as PaintLockScreen draws them.
  BackgroundBand bands[2];
  size_t count = 0;
  // No position test is needed here, because PaintSlider draws this curtain before any other layer
  // anyway.
  if (!LockSettings.NoSoftKey) {
    bands[count++] = {&Panels.BottomCurtainStrip, 0, l.bottomAreaTop, l.screenWidth, LockSettings.CurtainAlpha};
    drawn.bottom = true;
  }
  // A strip at row 20 that is 40 high needs every earlier layer to start at row 60 or below; a
  // layer at row 59 would end up over the strip instead of under it. The sum is taken in 64 bits
  // so that it can't overflow.
  if (LockSettings.TopCurtain == 1 &&
      int64_t{l.topBarY} + Panels.TopCurtainSurface.height <= TopOfLayersUnderTopStrip()) {
    bands[count++] = {&Panels.TopCurtainSurface, 0, l.topBarY, l.screenWidth, LockSettings.CurtainAlpha};
    drawn.top = true;
  }
  if (count > 0) CopyToBackBufferUnderParts(&Wallpapers.Picture, &LockState.LockDisplay, bg, bands, count);
  return drawn;
}

void StepLockBackground() {
  const bool battery = IsBatteryScreenShown();
  // The animated wallpaper moves on when it was drawn: alone, or under the battery screen
  // with BatteryOnTop.
  if (IsAnimatedWallpaper() && (!battery || LockSettings.BatteryOnTop != 0)) AdvanceGifFrame();
  if (battery) StepBatteryScreen();
}
