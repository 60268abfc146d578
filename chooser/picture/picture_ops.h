// The chooser's own picture operations over the library's Surface and Display: a kept source
// image rendered again at any size (the zoom), a rectangle of a decoded bitmap copied into the
// pixels, quarter turns in place, a turned copy by any angle (the frames of the turning
// animation), a pixel buffer reserved, a draw into the back buffer in the screen's own layout,
// and the BMP file of a cropped wallpaper. Every operation reports failure by its flag only.
#pragma once

#include <cstdint>

#include "library/display.h"
#include "library/surface.h"

// The source's kept image rendered at width x height in the display's imaging format into a new
// decoded bitmap of the target (which must have none). The target's pixels are not touched.
bool RenderKeptImage(Surface* target, const Display* display, const Surface* source, int32_t width, int32_t height);

// The rectangle [left, right) x [top, bottom) of the surface's decoded bitmap copied, rows
// packed, into its pixels; the surface takes the rectangle's size and has no alpha plane.
bool CopyBitmapRect(Surface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom);

// The surface turned by an orientation code (1 a quarter turn clockwise, 2 a half turn, 4 a
// quarter turn counter-clockwise; others change nothing), pixels and alpha plane, in its own
// buffers. A temporary that cannot be had leaves the surface unchanged.
bool RotateSurfaceInPlace(Surface* surface, uint8_t code);

// The target becomes the source turned clockwise by whole degrees, nearest pixel in 8.8 fixed
// point, on a background of the fill byte. The alpha plane (when the source has one) is 0
// outside the turned picture.
bool RotateSurfaceAngle(Surface* target, const Surface* source, int32_t degrees, uint8_t fill);

// The surface's pixel buffer made to hold the other surface's pixels; the surface is left
// empty (sizes and pixel count 0). False, changing nothing, when the other has no pixels.
bool ReserveSurfaceLike(Surface* surface, const Surface* other);

// The part of the source's kept image that a box of boxWidth x boxHeight shows, the image
// scaled to scaledWidth x scaledHeight with its corner at (offsetX, offsetY) of the box and
// the box in the orientation `code` turns to. The result is in the kept image's orientation:
// the caller turns it by the same code.
bool RenderKeptImageRect(Surface* target, const Display* display, const Surface* source, int32_t scaledWidth,
                         int32_t scaledHeight, int32_t offsetX, int32_t offsetY, int32_t boxWidth,
                         int32_t boxHeight, uint8_t code);

// A source rectangle of the surface drawn at (x, y) of the back buffer in the screen's own
// layout (not through the logical rotation). Modes SRCCOPY, BLEND_ALL and BLEND_KEYED (the key
// being the pixel at (sourceX, sourceY)); with an alpha plane each pixel by its own weight.
bool BlitSurfaceNative(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t sourceX, int32_t sourceY, uint32_t mode, uint8_t opacity);

// The surface written as an uncompressed 24-bit BMP, rows bottom-up, its 16-bit pixels read in
// the display's format (RGB565 or RGB555). The file is written under a temporary name next to
// `path` and renamed over it only when every byte was written, so a failed write never
// damages the file that was there.
bool SaveSurfaceBmp(const Surface* surface, const Display* display, const WCHAR* path);

// The 24-bit blue, green and red bytes of a 16-bit pixel of the display's format, the low
// bits of each channel 0.
void PixelToBgr(const Display* display, uint16_t pixel, uint8_t* bgr);
