// Surfaces: off-screen pictures of 16-bit pixels in the Display's format, row
// after row without gaps, with an optional alpha plane of 33 levels (0
// transparent to 32 opaque), one byte per pixel in the same order. Buffers grow
// and are reused; they never shrink. The colour key of a surface is its first pixel.
#pragma once

#include <cstdint>

#include "library/pixel_format.h"
#include "platform/imaging/imaging_types.h"
#include "platform/kernel/types.h"

struct Display;

// Sizing operations refuse pictures above this many pixels.
constexpr uint64_t kMaxSurfacePixels = uint64_t{64} << 20;

// A heap copy of a picture's frame-delay property item (PropertyTagFrameDelay): the item,
// whose value points at `count` 32-bit delays in hundredths of a second stored right after
// this record in the same block.
struct FrameDelayItem {
  PropertyItem item;
  uint32_t count;
};

struct Surface {
  int32_t width;
  int32_t height;
  uint16_t* pixels;             // heap
  uint32_t pixelBytes;          // width x height x 2 after every sizing operation
  IBitmapImage* bitmapImage;    // one reference held
  uint8_t* alpha;               // heap; kept for reuse when alphaBytes is 0
  uint32_t alphaBytes;          // 0: no alpha plane; else width x height
  FrameDelayItem* frameDelays;  // heap
  IImage* sourceImage;          // one reference held
};

// Every field 0 or null; returns the surface.
Surface* ConstructSurface(Surface* surface);
// Frees pixels, alpha and frameDelays and releases both images, nulling each; sizes and counts stay.
void DestroySurface(Surface* surface);
SIZE GetSurfaceSize(const Surface* surface);

// width or height 0: the Display's screen width or height. Every pixel byte becomes `fill`;
// withAlpha: an alpha plane filled with alphaFill, else none. False when the size is refused or
// memory runs out; the surface then keeps its old buffers, counts and size.
bool CreateFilledSurface(Surface* surface, const Display* display, int32_t width, int32_t height, uint8_t fill,
                         uint8_t withAlpha, uint8_t alphaFill);
// An alpha plane in which pixels equal to the colour key are 0 and all others `value`.
// False for a surface without pixels or when memory runs out.
bool MakeColorKeyAlpha(Surface* surface, uint8_t value);
// The alpha plane becomes a vertical band of light from column `start`: a rising ramp, a
// full zone and a falling ramp of bandWidth / 3 columns each, 0 elsewhere, the same in every
// row, cut at the surface's edges. False, changing nothing, when start is beyond the width,
// bandWidth is below 3 or the surface has no pixels; false when memory runs out.
bool MakeAlphaBand(Surface* surface, int32_t start, int32_t bandWidth);
// The delay of frame `frame` (from 1) in hundredths of a second; 0 without delays or for a
// frame outside the item's count.
int32_t GetGifFrameDelay(const Surface* surface, int32_t frame);

// ---- buffer helpers of the sizing operations (loaders, text, transforms) ----
// Makes the pixel buffer hold width x height pixels and sets pixelBytes; false (nothing
// changed) for a negative or refused size or when memory runs out. Grows only.
bool ReserveSurfacePixels(Surface* surface, int32_t width, int32_t height);
// The same for the alpha plane and alphaBytes.
bool ReserveSurfaceAlpha(Surface* surface, int32_t width, int32_t height);
// Replaces frameDelays by a copy of `item` (its value holds length / 4 delays); null clears.
bool StoreFrameDelays(Surface* surface, const PropertyItem* item);
