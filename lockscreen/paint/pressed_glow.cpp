// PaintPressedGlow.
#include "lockscreen/paint/pressed_glow.h"

#include "library/blit.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Draws a glow centred over a button, at the given strength while it is pressed and weaker with
// each call after release, with its state kept in the caller's record between calls.
constexpr int32_t kGlowFallPerCall = 7;

}  // namespace

void PaintPressedGlow(PressedGlowValues* glow, BYTE pressed, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t alpha) {
  if (pressed) {
    *glow = {1, alpha, x, y, width, height};
  } else {
    // The stored rectangle tells which button the glow belongs to, so a released neighbour sharing
    // the record neither fades nor draws it.
    if (!glow->active || glow->x != x || glow->y != y || glow->width != width || glow->height != height) return;
    glow->alpha -= kGlowFallPerCall;
    // From 32 the glow is drawn at 25, 18, 11 and 4; the next call reaches -3 and ends it.
    if (glow->alpha < 0) {
      glow->active = 0;
      return;
    }
  }
  const SIZE g = GetSurfaceSize(&SkinImages.ppressed);
  BlitSurface(&SkinImages.ppressed, &LockState.LockDisplay, x + (width - g.cx) / 2, y + (height - g.cy) / 2, SRCCOPY,
              static_cast<uint8_t>(glow->alpha));
}
