// The animated wallpaper: drawing the current GIF frame and moving the frame clock.
#include "library/blit.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "lockscreen/screen_layout.h"
#include "lockscreen/wallpaper.h"
#include "platform/clock.h"

namespace {

// A frame whose stored delay is 0 is shown for 10 hundredths of a second.
constexpr int32_t kZeroDelayStandIn = 10;

}  // namespace

bool DrawGifFrame(uint8_t opacity) {
  // Cleared before the frame count is checked, so the area around a smaller frame, or the whole
  // buffer without frames, holds no old picture.
  FillBackBuffer(&LockDisplay, 0);
  if (WallpaperFrameCount == 0) return false;
  // The position counts from 1 with a fraction: 3.7 shows index 2. Anything below 1.0 shows index
  // 0 instead of going negative in the unsigned cast.
  uint32_t index = WallpaperFramePosition >= 1.0 ? static_cast<uint32_t>(WallpaperFramePosition - 1.0) : 0;
  if (index >= WallpaperFrameCount) index = WallpaperFrameCount - 1;
  const int32_t frameWidth = static_cast<int32_t>(WallpaperFrameWidth);
  const int32_t height = GetSurfaceSize(&WallpaperSurface).cy;
  // The frames lie side by side in one surface, so the index times the frame width is the source
  // x.
  return BlitSurface(&WallpaperSurface, &LockDisplay, (ScreenLayout.screenWidth - frameWidth) >> 1,
                     (ScreenLayout.screenHeight - height) >> 1, frameWidth, height,
                     static_cast<int32_t>(index) * frameWidth, 0, BLEND_ALL, opacity);
}

void AdvanceGifFrame() {
  const uint32_t now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps.
  const uint32_t elapsed = now - WallpaperLastFrameTick;
  const double factor = LockSettings.GifSpeedFactor;
  double step;
  if (factor == 0.0) {
    int32_t delay = GetGifFrameDelay(&WallpaperSurface, static_cast<int32_t>(WallpaperFramePosition));
    if (delay <= 0) delay = kZeroDelayStandIn;
    // Delays are in hundredths of a second: 50 ms at a delay of 10 moves half a frame. Longer gaps
    // count as 60 ms, so a pause skips no frames.
    step = elapsed < 61 ? (elapsed / 10.0) / delay : 6.0 / delay;
  } else {
    // The factor is frames per 60 ms, with the same cap.
    step = elapsed < 61 ? (elapsed / 60.0) * factor : factor;
  }
  WallpaperFramePosition += step;
  WallpaperLastFrameTick = now;
  // Past the last frame, an endless GIF restarts at 1.0 and another stays on its last frame.
  if (WallpaperFramePosition > WallpaperFrameCount)
    WallpaperFramePosition = LockSettings.GifEndless ? 1.0 : static_cast<double>(WallpaperFrameCount);
}
