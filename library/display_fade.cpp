// Darkening the back buffer, and fading the screen to black with it: frames of at least
// 50 ms, each darkening the previous one, then a black frame.
#include "library/blit_clip.h"
#include "library/display.h"
#include "library/frame_recording.h"
#include "library/pixel_format.h"
#include "platform/time/clock.h"

namespace {

constexpr uint32_t kFadeFrameMs = 50;

}  // namespace

void DarkenBackBuffer(Display* d, uint32_t level) {
  if (!d || !d->backBuffer) return;
  NoteDisplayWrite(d);
  const uint32_t shift = d->formatShift, mask = d->spreadMask, weight = ClampWeight(level);
  for (uint32_t i = 0; i < d->pixelCount; ++i) d->backBuffer[i] = ScalePixel(d->backBuffer[i], weight, shift, mask);
}

void FadeOutScreen(Display* d, int32_t step) {
  if (step < 1) step = 1;
  BeginFrame(d);
  if (d->backBuffer) {
    int32_t level = 31;
    do {
      DWORD started = GetTickCount();
      DarkenBackBuffer(d, static_cast<uint32_t>(level));
      PresentFrame(d);
      if (level - step >= 0 && level - step <= 4) break;
      DWORD spent = GetTickCount() - started;
      if (spent < kFadeFrameMs) Sleep(kFadeFrameMs - spent);
      level -= step;
    } while (level > 5);
  }
  FillBackBuffer(d, 0);
  PresentFrame(d);
  EndFrame(d);
}
