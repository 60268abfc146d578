// BlitSurfaceToSurface: one row-major surface into another, by the alpha planes
// of the two: both (the destination alpha takes the weight), only the
// destination's (keyed, the destination alpha takes the opacity), only the
// source's (its weights), or none (the mode).
#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"
#include "library/frame_recording.h"

// Clips the request once, then walks the clipped rows downwards and hands each to a row helper
// picked by the alpha planes and, without any, by the mode. Pixels and alpha share one index per
// surface. False means a surface could not be read; an empty clip, a zero weight or an unknown
// mode draws nothing and still returns true.
bool BlitSurfaceToSurface(Surface* destination, const Display* display, const Surface* source, int32_t x, int32_t y,
                          int32_t width, int32_t height, int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity) {
  NoteSurfaceWrite(destination);
  if (!BlitReadable(destination) || !BlitReadable(source)) return false;
  BlitArea a;
  if (!ClipBlit(source->width, source->height, destination->width, destination->height, x, y, width, height, srcX,
                srcY, &a))
    return true;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};
  const bool dstAlpha = BlitHasAlpha(destination), srcAlpha = BlitHasAlpha(source);
  // Read once before any row is written, so all rows compare with the same key even if drawing
  // changes that pixel.
  const uint16_t key = source->pixels[size_t(a.keyY) * size_t(source->width) + size_t(a.keyX)];
  const uint32_t op = ClampWeight(opacity);
  // Plain SRCCOPY ignores the opacity, so it still copies at 0.
  if (op == 0 && (dstAlpha || srcAlpha || mode != SRCCOPY)) return true;  // weight 0 everywhere

  const size_t sw = size_t(source->width), dw = size_t(destination->width), n = size_t(a.width);
  // With a source 100 wide, srcX 5 and srcY 2, s0 is 205 and row 3 starts at 505.
  const size_t s0 = size_t(a.srcY) * sw + size_t(a.srcX), d0 = size_t(a.y) * dw + size_t(a.x);
  for (int32_t j = 0; j < a.height; ++j) {
    const size_t si = s0 + size_t(j) * sw, di = d0 + size_t(j) * dw;
    uint16_t* d = destination->pixels + di;
    const uint16_t* s = source->pixels + si;
    if (dstAlpha && srcAlpha) {
      AlphaOntoAlphaRow(d, destination->alpha + di, s, source->alpha + si, n, op, f);
    } else if (dstAlpha) {
      KeyOntoAlphaRow(d, destination->alpha + di, s, n, key, op, f);
    } else if (srcAlpha) {
      AlphaRow(d, s, source->alpha + si, n, op, f);
    } else {
      switch (mode) {
        case SRCCOPY: CopyRow(d, s, n); break;
        // 32 is full weight: nothing of the destination remains, so a copy does.
        case BLEND_ALL: op == 32 ? CopyRow(d, s, n) : BlendRow(d, s, n, op, f); break;
        case BLEND_KEYED: op == 32 ? KeyCopyRow(d, s, n, key) : KeyBlendRow(d, s, n, key, op, f); break;
        default: return true;
      }
    }
  }
  return true;
}
