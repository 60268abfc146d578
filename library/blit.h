// Blitters: surfaces drawn into the Display's back buffer through its logical
// rotation, or into other surfaces, in the four blend modes with an opacity of
// 33 levels, the colour key and the per-pixel alpha plane, clipped on every
// side; a screen-sized copy into the back buffer with a brightness; and the
// capture of what the screen shows.
//
// Each mode and case has its own tight loop (blit_rows.h); the per-pixel rule that the modes
// are defined by is kept in blit_reference.h, and the tests compare the two.
//
// Settled details: a negative srcX or srcY is clipped into the source and moves the
// destination along; an opacity above 32 counts as 32, and so does a weight
// (alpha x opacity) >> 5 above 32; a surface whose buffers are smaller than its size says
// counts as one without pixels (or without an alpha plane).
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/display.h"
#include "library/surface.h"
#include "platform/gdi/gdi.h"  // SRCCOPY

// Opacities and alpha weights run from 0 (invisible) to this: fully opaque, a plain copy.
constexpr uint8_t kOpaque = 32;

// Blend modes (SRCCOPY is 0x00CC0020).
constexpr uint32_t BLEND_ALL = 1001;          // every pixel blended with the opacity
constexpr uint32_t BLEND_KEYED = 1002;        // pixels equal to the colour key left out
constexpr uint32_t BLEND_KEYED_ALPHA = 1003;  // per-pixel alpha and the colour key

// The source rectangle (srcX, srcY, width, height; width or height 0: the whole surface) at
// logical (x, y) of the back buffer. The colour key is the surface's first pixel. False when
// the surface has no pixels, else true (also when nothing is left after clipping).
bool BlitSurface(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity);
// A rectangle of a source surface; a width or height of 0 is the surface's whole side.
struct SourceRect {
  int32_t x, y, width, height;
};

// The whole surface at logical (x, y).
inline bool BlitSurface(const Surface* surface, Display* display, int32_t x, int32_t y, uint32_t mode,
                        uint8_t opacity) {
  return BlitSurface(surface, display, x, y, 0, 0, 0, 0, mode, opacity);
}
// The source rectangle of the surface at logical (x, y).
inline bool BlitSurface(const Surface* surface, Display* display, int32_t x, int32_t y, const SourceRect& source,
                        uint32_t mode, uint8_t opacity) {
  return BlitSurface(surface, display, x, y, source.width, source.height, source.x, source.y, mode, opacity);
}
// Colour k of the surface (pixel index k; a one-pixel-wide surface: its row k) fills row k of
// the width x height area at (x, y); height 0: the surface's height. With an alpha plane one
// weight, of the first drawn colour, serves the whole area.
bool BlitSurfacePart(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t mode, uint8_t opacity);
// As BlitSurface into another surface (no rotation), the alpha planes combined; the colour key
// is the first pixel of the source rectangle (column srcX after the source is clipped, first
// drawn row). `display` only supplies the pixel format. False when either surface has no pixels.
bool BlitSurfaceToSurface(Surface* destination, const Display* display, const Surface* source, int32_t x, int32_t y,
                          int32_t width, int32_t height, int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity);
// The whole source, or its source rectangle, at (x, y) of the destination.
inline bool BlitSurfaceToSurface(Surface* destination, const Display* display, const Surface* source, int32_t x,
                                 int32_t y, uint32_t mode, uint8_t opacity) {
  return BlitSurfaceToSurface(destination, display, source, x, y, 0, 0, 0, 0, mode, opacity);
}
inline bool BlitSurfaceToSurface(Surface* destination, const Display* display, const Surface* source, int32_t x,
                                 int32_t y, const SourceRect& rect, uint32_t mode, uint8_t opacity) {
  return BlitSurfaceToSurface(destination, display, source, x, y, rect.width, rect.height, rect.x, rect.y, mode,
                              opacity);
}
// A surface in the back buffer's physical layout (a capture or a copy of it) into the back
// buffer, darkened by brightness / 32 (32: a plain copy; above 32 counts as 32). A surface
// without pixels clears the back buffer and gives false.
bool CopyToBackBuffer(const Surface* surface, Display* display, uint8_t brightness);
// A band over the background: BlitSurfacePart(part, display, x, y, width, 0, BLEND_ALL, opacity).
struct BackgroundBand {
  const Surface* part;
  int32_t x, y, width;
  uint8_t opacity;
};
// CopyToBackBuffer(surface, display, brightness), then the bands in their order: the same
// pixels, in one pass where the surface is copied whole at brightness 32 onto an upright
// screen and the bands' rows do not meet (their rows blended on their way from the surface,
// not copied and then blended). The result is CopyToBackBuffer's.
bool CopyToBackBufferUnderParts(const Surface* surface, Display* display, uint8_t brightness,
                                const BackgroundBand* bands, size_t count);
// The screen as it is into a screen-sized surface in the back buffer's layout. False when the
// screen cannot be read; the surface's pixels are then 0.
bool CaptureScreen(Surface* surface, Display* display);
// The back buffer as it stands into a screen-sized surface in its layout (so that a darkened
// capture becomes a background that CopyToBackBuffer draws again). False when the surface
// cannot be given room.
bool CaptureBackBuffer(Surface* surface, const Display* display);
