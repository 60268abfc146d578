// The animated wallpaper: drawing the current GIF frame and moving the frame clock.
#include "lockscreen/skin/wallpaper_gif.h"

#include "library/blit.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/lock_state.h"
#include "platform/time/clock.h"

namespace {

// A frame whose stored delay is 0 is shown for 10 hundredths of a second.
constexpr int32_t kZeroDelayStandIn = 10;

}  // namespace

bool DrawGifFrame(uint8_t opacity) {
  FillBackBuffer(&LockState.LockDisplay, 0);
  if (Wallpapers.FrameCount == 0) return false;
  uint32_t index = Wallpapers.FramePosition >= 1.0 ? static_cast<uint32_t>(Wallpapers.FramePosition - 1.0) : 0;
  if (index >= Wallpapers.FrameCount) index = Wallpapers.FrameCount - 1;
  const int32_t frameWidth = static_cast<int32_t>(Wallpapers.FrameWidth);
  const int32_t height = GetSurfaceSize(&Wallpapers.Picture).cy;
  const SourceRect frame{static_cast<int32_t>(index) * frameWidth, 0, frameWidth, height};
  return BlitSurface(&Wallpapers.Picture, &LockState.LockDisplay, (ScreenLayout.screenWidth - frameWidth) >> 1,
                     (ScreenLayout.screenHeight - height) >> 1, frame, BLEND_ALL, opacity);
}

void AdvanceGifFrame() {
  const uint32_t now = GetTickCount();
  const uint32_t elapsed = now - Wallpapers.LastFrameTick;
  const double factor = LockSettings.GifSpeedFactor;
  double step;
  if (factor == 0.0) {
    int32_t delay = GetGifFrameDelay(&Wallpapers.Picture, static_cast<int32_t>(Wallpapers.FramePosition));
    if (delay <= 0) delay = kZeroDelayStandIn;
    step = elapsed < 61 ? (elapsed / 10.0) / delay : 6.0 / delay;
  } else {
    step = elapsed < 61 ? (elapsed / 60.0) * factor : factor;
  }
  Wallpapers.FramePosition += step;
  Wallpapers.LastFrameTick = now;
  const double count = static_cast<double>(Wallpapers.FrameCount);
  if (LockSettings.GifEndless) {
    // The last frame is shown while the position runs from the count to one past it, like
    // every other frame; only then does the animation start again. Restarting as soon as
    // the position passes the count would drop the last frame whenever a step does not
    // land on it exactly, as on the 66 ms redraw clock.
    if (Wallpapers.FramePosition >= count + 1.0) Wallpapers.FramePosition = 1.0;
  } else if (Wallpapers.FramePosition > count) {
    Wallpapers.FramePosition = count;  // the animation stops on its last frame
  }
}
