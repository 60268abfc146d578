// Surface records: construction, destruction, sizing, fills and alpha planes.
#include "library/surface.h"

#include <cstdlib>
#include <cstring>

#include "library/display.h"
#include "library/surface_transforms.h"
#include "library/frame_recording.h"

namespace {

// Grows a heap block that holds `have` bytes to `need` bytes. On failure the old block stays.
bool GrowBlock(void** block, uint32_t have, uint64_t need) {
  // A null block goes on to the allocation even when `have` is large enough, because
  // DestroySurface leaves the counts standing after the buffers are gone.
  if (need <= have && *block) return true;
  // realloc with size 0 may free the block and return null, which would look like a failure. The
  // block can thus still be null after success.
  if (need == 0) return true;
  void* grown = std::realloc(*block, static_cast<size_t>(need));
  if (!grown) return false;
  *block = grown;
  return true;
}

// width x height when both are non-negative and the product is allowed.
bool PixelTotal(int32_t width, int32_t height, uint64_t* total) {
  // Tested before the casts: -1 x -1 would wrap around to a product of 1 and pass the limit.
  if (width < 0 || height < 0) return false;
  *total = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  // The limit is 67108864 pixels, so even two bytes for each, 134217728, fit the 32-bit byte
  // counts.
  return *total <= kMaxSurfacePixels;
}

template <typename T>
bool GrowTyped(T** block, uint32_t have, uint64_t need) {
  void* p = *block;
  if (!GrowBlock(&p, have, need)) return false;
  *block = static_cast<T*>(p);
  return true;
}

// The pixels that are both inside the size and backed by the buffer: 10 x 10 with pixelBytes 120
// gives 60, not 100.
uint64_t SurfacePixels(const Surface* s) {
  if (!s->pixels || s->width <= 0 || s->height <= 0) return 0;
  uint64_t n = static_cast<uint64_t>(s->width) * static_cast<uint64_t>(s->height);
  uint64_t stored = s->pixelBytes / 2;
  return n < stored ? n : stored;
}

// The alpha operations start from a plane of width x height bytes (the old block reused).
bool EnsureAlphaPlane(Surface* s, uint64_t pixels) {
  if (s->alphaBytes == pixels && s->alpha) return true;
  // With 0 as the held size, any nonzero need reaches realloc, whatever alphaBytes said before.
  if (!GrowTyped(&s->alpha, 0, pixels)) return false;
  s->alphaBytes = static_cast<uint32_t>(pixels);
  return true;
}

}  // namespace

Surface* ConstructSurface(Surface* surface) {
  NoteSurfaceWrite(surface);
  *surface = Surface{};
  return surface;
}

void DestroySurface(Surface* surface) {
  NoteSurfaceWrite(surface);
  // The buffers and images go as ReleaseSurface frees them; the sizes and counts stay.
  const Surface kept = *surface;
  ReleaseSurface(surface, true);
  // ReleaseSurface has set these to 0, so they are put back from the copy taken before it.
  surface->width = kept.width;
  surface->height = kept.height;
  surface->pixelBytes = kept.pixelBytes;
  surface->alphaBytes = kept.alphaBytes;
}

SIZE GetSurfaceSize(const Surface* surface) { return SIZE{surface->width, surface->height}; }

// Only the buffer and its count change; width and height are left to the caller, to be set once
// the pixels are written.
bool ReserveSurfacePixels(Surface* surface, int32_t width, int32_t height) {
  NoteSurfaceWrite(surface);
  uint64_t total;
  if (!PixelTotal(width, height, &total)) return false;
  if (!GrowTyped(&surface->pixels, surface->pixelBytes, total * 2)) return false;
  surface->pixelBytes = static_cast<uint32_t>(total * 2);
  return true;
}

bool ReserveSurfaceAlpha(Surface* surface, int32_t width, int32_t height) {
  NoteSurfaceWrite(surface);
  uint64_t total;
  if (!PixelTotal(width, height, &total)) return false;
  if (!GrowTyped(&surface->alpha, surface->alphaBytes, total)) return false;
  surface->alphaBytes = static_cast<uint32_t>(total);
  return true;
}

bool CreateFilledSurface(Surface* surface, const Display* display, int32_t width, int32_t height, uint8_t fill,
                         uint8_t withAlpha, uint8_t alphaFill) {
  NoteSurfaceWrite(surface);
  // The display is needed only when a side is 0; with two nonzero sides it may be null.
  if (width == 0 || height == 0) {
    if (!display) return false;
    if (width == 0) width = display->screenWidth;
    if (height == 0) height = display->screenHeight;
  }
  uint64_t total;
  if (!PixelTotal(width, height, &total)) return false;
  // Both buffers are grown before any count changes, so that a failure leaves the surface as it was.
  if (!GrowTyped(&surface->pixels, surface->pixelBytes, total * 2) || !surface->pixels) return false;
  if (withAlpha && (!GrowTyped(&surface->alpha, surface->alphaBytes, total) || !surface->alpha)) return false;
  // The count is the size in use, not the capacity: a 10 x 10 surface refilled as 5 x 5 has 50
  // here, though its block was grown for 200.
  surface->pixelBytes = static_cast<uint32_t>(total * 2);
  std::memset(surface->pixels, fill, surface->pixelBytes);
  if (withAlpha) {
    surface->alphaBytes = static_cast<uint32_t>(total);
    std::memset(surface->alpha, alphaFill, surface->alphaBytes);
  } else {
    surface->alphaBytes = 0;
  }
  surface->width = width;
  surface->height = height;
  return true;
}

bool MakeColorKeyAlpha(Surface* surface, uint8_t value) {
  NoteSurfaceWrite(surface);
  uint64_t pixels = SurfacePixels(surface);
  if (pixels == 0) return false;
  if (!EnsureAlphaPlane(surface, pixels)) return false;
  std::memset(surface->alpha, 0, surface->alphaBytes);
  // The first pixel always equals the key, so its alpha stays 0, and a surface of one colour ends
  // up wholly transparent.
  const uint16_t key = surface->pixels[0];
  for (uint64_t i = 0; i < surface->alphaBytes; ++i)
    if (surface->pixels[i] != key) surface->alpha[i] = value;
  return true;
}

bool MakeAlphaBand(Surface* surface, int32_t start, int32_t bandWidth) {
  NoteSurfaceWrite(surface);
  // A start equal to the width is accepted and gives a plane of zeros.
  if (start > surface->width || bandWidth < 3) return false;
  uint64_t pixels = SurfacePixels(surface);
  if (pixels == 0) return false;
  const int64_t third = bandWidth / 3;
  // A band of 12 has thirds of 4 columns and a step of 8: 8, 16, 24, 32, then four times 32, then
  // 24, 16, 8, 0. Columns left over from the division by 3 stay 0.
  const int64_t step = 32 / third;
  if (!EnsureAlphaPlane(surface, pixels)) return false;
  std::memset(surface->alpha, 0, surface->alphaBytes);
  const int64_t width = surface->width;
  uint8_t* row0 = surface->alpha;
  // Column values of the first row; the zones are cut to columns 0 .. width - 1.
  const int64_t s = start;
  // A negative start cuts the band instead of shifting it, as the values still count from s: start
  // -2 with a band of 12 gives column 0 the value 24. The 64-bit sums cannot overflow near the
  // ends of the int32 range.
  for (int64_t c = s < 0 ? 0 : s; c < s + 3 * third && c < width; ++c) {
    int64_t v;
    if (c < s + third)
      v = (c - s + 1) * step;
    else if (c < s + 2 * third)
      v = 32;
    else
      v = 32 - (c - (s + 2 * third) + 1) * step;
    row0[c] = static_cast<uint8_t>(v);
  }
  for (int32_t y = 1; y < surface->height; ++y)
    std::memcpy(row0 + static_cast<size_t>(y) * static_cast<size_t>(width), row0, static_cast<size_t>(width));
  return true;
}

int32_t GetGifFrameDelay(const Surface* surface, int32_t frame) {
  const FrameDelayItem* delays = surface->frameDelays;
  // The lower bound on `frame` is tested first, so the cast to unsigned never sees a negative
  // number.
  if (!delays || frame < 1 || static_cast<uint32_t>(frame) > delays->count || !delays->item.value) return 0;
  int32_t value;
  // Frame 3 reads bytes 8 to 11. memcpy makes no demand on the alignment of the value.
  std::memcpy(&value, static_cast<const uint8_t*>(delays->item.value) + (static_cast<size_t>(frame) - 1) * 4, 4);
  return value;
}

bool StoreFrameDelays(Surface* surface, const PropertyItem* item) {
  // The old delays go first, so running out of memory leaves the surface with none, and `item`
  // must not be the surface's own stored item.
  std::free(surface->frameDelays);
  surface->frameDelays = nullptr;
  if (!item) return true;
  // Only whole delays count: a length of 10 gives 2, and the last two bytes are dropped.
  uint32_t count = item->value ? item->length / 4 : 0;
  size_t bytes = sizeof(FrameDelayItem) + static_cast<size_t>(count) * 4;
  auto* copy = static_cast<FrameDelayItem*>(std::malloc(bytes));
  if (!copy) return false;
  copy->item = *item;
  copy->count = count;
  // The struct copy still points at the caller's data, so the pointer is turned to the space
  // behind the record. One free of the record then releases the delays too.
  copy->item.value = reinterpret_cast<uint8_t*>(copy) + sizeof(FrameDelayItem);
  copy->item.length = count * 4;
  if (count) std::memcpy(copy->item.value, item->value, static_cast<size_t>(count) * 4);
  surface->frameDelays = copy;
  return true;
}
