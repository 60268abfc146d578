// BlurSurface: the box blur of the text halos, per channel of the Display's
// format, with window sums built from running row and column sums.
#include <algorithm>
#include <cstring>
#include <vector>

#include "library/display.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "library/transform_source.h"
#include "library/frame_recording.h"

namespace {

// Sums (in 64 bits: a window may cover the whole of a large surface) over every (2r + 1) x (2r + 1) window of a plane of w x h values; out[(y - r) * iw +
// (x - r)] for the iw x ih inner pixels.
template <typename Value>
void WindowSums(int32_t w, int32_t h, int32_t r, Value value, std::vector<uint64_t>* out) {
  int32_t span = 2 * r + 1, iw = w - 2 * r, ih = h - 2 * r;
  std::vector<uint64_t> rows(static_cast<size_t>(iw) * h);
  for (int32_t y = 0; y < h; ++y) {
    uint64_t sum = 0;
    for (int32_t x = 0; x < span; ++x) sum += value(x, y);
    uint64_t* row = &rows[static_cast<size_t>(y) * iw];
    row[0] = sum;
    for (int32_t x = 1; x < iw; ++x) {
      sum += value(x + span - 1, y);
      sum -= value(x - 1, y);
      row[x] = sum;
    }
  }
  out->assign(static_cast<size_t>(iw) * ih, 0);
  for (int32_t x = 0; x < iw; ++x) {
    uint64_t sum = 0;
    for (int32_t y = 0; y < span; ++y) sum += rows[static_cast<size_t>(y) * iw + x];
    (*out)[x] = sum;
    for (int32_t y = 1; y < ih; ++y) {
      sum += rows[static_cast<size_t>(y + span - 1) * iw + x];
      sum -= rows[static_cast<size_t>(y - 1) * iw + x];
      (*out)[static_cast<size_t>(y) * iw + x] = sum;
    }
  }
}

}  // namespace

bool BlurSurface(Surface* destination, const Display* display, const Surface* source, int32_t k) {
  NoteSurfaceWrite(destination);
  if (!destination || !display || destination == source || !TransformReadable(source)) return false;
  if (k < 1) return CropSurface(destination, source, 0, 0, 0, 0, 0);
  int32_t w = source->width, h = source->height;
  size_t n = static_cast<size_t>(w) * h;
  bool alpha = TransformHasAlpha(source);
  if (!ReserveSurfacePixels(destination, w, h)) return false;
  if (alpha && !ReserveSurfaceAlpha(destination, w, h)) return false;
  // The border is the source's own; the inner pixels are overwritten below.
  std::memcpy(destination->pixels, source->pixels, n * 2);
  if (alpha)
    std::memset(destination->alpha, 0, n);
  else
    DropAlphaPlane(destination);
  destination->width = w;
  destination->height = h;

  int32_t r = k >> 1;
  if (w <= 2 * r || h <= 2 * r) return true;  // no pixel lies r inside every edge
  uint64_t divisor = static_cast<uint64_t>(k) * static_cast<uint64_t>(k);
  uint32_t redShift = display->redShift, greenMax = display->greenMask >> 5;
  const uint16_t* p = source->pixels;
  auto at = [p, w](int32_t x, int32_t y) -> uint32_t { return p[static_cast<size_t>(y) * w + x]; };
  std::vector<uint64_t> blue, green, red;
  WindowSums(w, h, r, [&](int32_t x, int32_t y) { return at(x, y) & 31; }, &blue);
  WindowSums(w, h, r, [&](int32_t x, int32_t y) { return (at(x, y) >> 5) & greenMax; }, &green);
  WindowSums(w, h, r, [&](int32_t x, int32_t y) { return (at(x, y) >> redShift) & 31; }, &red);
  int32_t iw = w - 2 * r, ih = h - 2 * r;
  for (int32_t y = 0; y < ih; ++y) {
    uint16_t* out = destination->pixels + static_cast<size_t>(y + r) * w + r;
    for (int32_t x = 0; x < iw; ++x) {
      size_t i = static_cast<size_t>(y) * iw + x;
      uint64_t b = std::min<uint64_t>(blue[i] / divisor, 31);
      uint64_t g = std::min<uint64_t>(green[i] / divisor, greenMax);
      uint64_t rd = std::min<uint64_t>(red[i] / divisor, 31);
      out[x] = static_cast<uint16_t>((rd << redShift) | (g << 5) | b);
    }
  }
  if (alpha) {
    const uint8_t* a = source->alpha;
    std::vector<uint64_t> sums;
    WindowSums(w, h, r, [a, w](int32_t x, int32_t y) -> uint32_t { return a[static_cast<size_t>(y) * w + x]; },
               &sums);
    for (int32_t y = 0; y < ih; ++y) {
      uint8_t* out = destination->alpha + static_cast<size_t>(y + r) * w + r;
      for (int32_t x = 0; x < iw; ++x)
        out[x] = static_cast<uint8_t>(std::min<uint64_t>(sums[static_cast<size_t>(y) * iw + x] / divisor, 32));
    }
  }
  return true;
}
