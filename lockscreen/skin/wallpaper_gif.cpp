// The animated wallpaper: drawing the current GIF frame and moving the frame clock.
#include "library/blit.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/lock_state.h"
#include "platform/clock.h"

namespace {

// A frame whose stored delay is 0 is shown for 10 hundredths of a second.
constexpr int32_t kZeroDelayStandIn = 10;

}  // namespace

bool DrawGifFrame(uint8_t opacity) {
  FillBackBuffer(&LockDisplay, 0);
  if (WallpaperFrameCount == 0) return false;
  uint32_t index = WallpaperFramePosition >= 1.0 ? static_cast<uint32_t>(WallpaperFramePosition - 1.0) : 0;
  if (index >= WallpaperFrameCount) index = WallpaperFrameCount - 1;
  const int32_t frameWidth = static_cast<int32_t>(WallpaperFrameWidth);
  const int32_t height = GetSurfaceSize(&WallpaperSurface).cy;
  return BlitSurface(&WallpaperSurface, &LockDisplay, (ScreenLayout.screenWidth - frameWidth) >> 1,
                     (ScreenLayout.screenHeight - height) >> 1, frameWidth, height,
                     static_cast<int32_t>(index) * frameWidth, 0, BLEND_ALL, opacity);
}

void AdvanceGifFrame() {
  const uint32_t now = GetTickCount();
  const uint32_t elapsed = now - WallpaperLastFrameTick;
  const double factor = LockSettings.GifSpeedFactor;
  double step;
  if (factor == 0.0) {
    int32_t delay = GetGifFrameDelay(&WallpaperSurface, static_cast<int32_t>(WallpaperFramePosition));
    if (delay <= 0) delay = kZeroDelayStandIn;
    step = elapsed < 61 ? (elapsed / 10.0) / delay : 6.0 / delay;
  } else {
    step = elapsed < 61 ? (elapsed / 60.0) * factor : factor;
  }
  WallpaperFramePosition += step;
  WallpaperLastFrameTick = now;
  const double count = static_cast<double>(WallpaperFrameCount);
  if (LockSettings.GifEndless) {
    // The last frame is shown while the position runs from the count to one past it, like
    // every other frame; only then does the animation start again. Restarting as soon as
    // the position passes the count would drop the last frame whenever a step does not
    // land on it exactly, as on the 66 ms redraw clock.
    if (WallpaperFramePosition >= count + 1.0) WallpaperFramePosition = 1.0;
  } else if (WallpaperFramePosition > count) {
    WallpaperFramePosition = count;  // the animation stops on its last frame
  }
}
