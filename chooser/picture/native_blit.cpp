// A surface drawn into the back buffer in the screen's own layout, past the logical
// rotation: the slides of showing and hiding the chooser work on the unturned screen.
#include <algorithm>

#include "chooser/picture/picture_ops.h"
#include "library/blit.h"
#include "library/pixel_format.h"
#include "library/transform_source.h"

// False means an unreadable surface or no back buffer; a draw with nothing to show returns true.
bool BlitSurfaceNative(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t sourceX, int32_t sourceY, uint32_t mode, uint8_t opacity) {
  if (!TransformReadable(surface) || !display->origin0) return false;
  if (opacity > kOpaque) opacity = kOpaque;
  if (width == 0) width = surface->width;
  if (height == 0) height = surface->height;
  if (sourceX < 0 || sourceY < 0 || sourceX >= surface->width || sourceY >= surface->height) return true;
  // Read before the clipping below moves the source corner; otherwise a picture partly off the
  // left or top edge would take its key from another pixel.
  const uint16_t key = surface->pixels[size_t(sourceY) * size_t(surface->width) + size_t(sourceX)];
  // The source moves along with the cut: x = -10 with width 100 and sourceX 0 becomes x = 0, width
  // 90 and sourceX 10.
  if (x < 0) sourceX -= x, width += x, x = 0;
  if (y < 0) sourceY -= y, height += y, y = 0;
  width = std::min({width, surface->width - sourceX, display->screenWidth - x});
  height = std::min({height, surface->height - sourceY, display->screenHeight - y});
  if (width <= 0 || height <= 0) return true;
  const bool withAlpha = TransformHasAlpha(surface);
  // Without an alpha plane an unknown mode draws nothing; with one the mode is not looked at.
  if (!withAlpha && mode != SRCCOPY && mode != BLEND_ALL && mode != BLEND_KEYED) return true;
  const uint32_t shift = display->formatShift, mask = display->spreadMask;
  for (int32_t i = 0; i < height; ++i) {
    const size_t from = size_t(sourceY + i) * size_t(surface->width) + size_t(sourceX);
    const uint16_t* in = surface->pixels + from;
    // The steps count bytes and lead along the screen's own axes, so neighbouring pixels of a row
    // need not be adjacent in memory.
    uint8_t* row = display->origin0 + ptrdiff_t{y + i} * display->yStep + ptrdiff_t{x} * display->xStep;
    for (int32_t j = 0; j < width; ++j, row += display->xStep) {
      auto* out = reinterpret_cast<uint16_t*>(row);
      uint32_t weight = opacity;
      if (withAlpha) {
        // The plane's value scaled by the overall opacity: 16 at opacity 16 gives 256 >> 5 = 8.
        // The cap keeps the weight within what the blend takes.
        weight = std::min<uint32_t>((uint32_t(surface->alpha[from + size_t(j)]) * opacity) >> 5, kOpaque);
      } else if (mode == SRCCOPY) {
        weight = kOpaque;
      } else if (mode == BLEND_KEYED && in[j] == key) {
        continue;
      }
      if (weight == 0) continue;
      *out = weight == kOpaque ? in[j] : BlendPixel(*out, in[j], weight, shift, mask);
    }
  }
  return true;
}
