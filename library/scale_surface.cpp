// ScaleSurface: nearest-pixel sampling in 8.8 fixed point, or with `smooth` the
// four pixels around each sample blended by its fraction.
#include <algorithm>
#include <vector>

#include "library/display.h"
#include "library/image_loading.h"
#include "library/pixel_format.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "library/transform_source.h"
#include "library/frame_recording.h"

namespace {

// Where destination column (or row) n samples: the source index and the fraction in 1/256.
struct Sample {
  int32_t index;
  int32_t next;  // the neighbour for blending, the same index at the last one
  uint32_t fraction;
};

// The 8.8 step (source << 8) / target, taken in 64 bits so that large sides do not wrap;
// the samples stay below the source side because the step rounds down.
std::vector<Sample> Samples(int32_t source, int32_t target) {
  uint64_t step = (static_cast<uint64_t>(source) << 8) / static_cast<uint64_t>(target);
  std::vector<Sample> out(static_cast<size_t>(target));
  for (int32_t n = 0; n < target; ++n) {
    uint64_t at = static_cast<uint64_t>(n) * step;
    int32_t index = static_cast<int32_t>(at >> 8);
    out[static_cast<size_t>(n)] = {index, std::min(index + 1, source - 1), static_cast<uint32_t>(at & 0xFF)};
  }
  return out;
}

uint8_t MixAlpha(uint32_t a, uint32_t b, uint32_t fraction) { return static_cast<uint8_t>((a * (256 - fraction) + b * fraction) >> 8); }

}  // namespace

bool ScaleSurface(Surface* destination, const Display* display, const Surface* source, int32_t width,
                  int32_t height, uint8_t smooth, uint8_t keepAspect) {
  NoteSurfaceWrite(destination);
  if (!destination || !display || destination == source || !TransformReadable(source)) return false;
  int32_t w = width, h = height;
  if (keepAspect) {
    w = source->width;
    h = source->height;
    FitKeepAspect(width, height, &w, &h);
  } else {
    if (w == 0) w = source->width;
    if (h == 0) h = source->height;
  }
  if (w <= 0 || h <= 0) return false;
  destination->width = 0;
  destination->height = 0;
  bool alpha = TransformHasAlpha(source);
  if (!ReserveSurfacePixels(destination, w, h)) return false;
  if (alpha && !ReserveSurfaceAlpha(destination, w, h)) return false;
  if (!alpha) destination->alphaBytes = 0;

  std::vector<Sample> columns = Samples(source->width, w), rows = Samples(source->height, h);
  int32_t sw = source->width;
  const uint16_t* in = source->pixels;
  uint32_t shift = display->formatShift, mask = display->spreadMask;
  for (int32_t i = 0; i < h; ++i) {
    const Sample& r = rows[static_cast<size_t>(i)];
    const uint16_t* top = in + static_cast<size_t>(r.index) * sw;
    const uint16_t* bottom = in + static_cast<size_t>(r.next) * sw;
    uint16_t* out = destination->pixels + static_cast<size_t>(i) * w;
    for (int32_t j = 0; j < w; ++j) {
      const Sample& c = columns[static_cast<size_t>(j)];
      if (!smooth) {
        out[j] = top[c.index];
        continue;
      }
      // The library's blend takes weights of 0 to 32: the fractions in 32 steps.
      uint32_t fx = c.fraction >> 3, fy = r.fraction >> 3;
      uint16_t upper = BlendPixel(top[c.index], top[c.next], fx, shift, mask);
      uint16_t lower = BlendPixel(bottom[c.index], bottom[c.next], fx, shift, mask);
      out[j] = BlendPixel(upper, lower, fy, shift, mask);
    }
    if (!alpha) continue;
    const uint8_t* atop = source->alpha + static_cast<size_t>(r.index) * sw;
    const uint8_t* abottom = source->alpha + static_cast<size_t>(r.next) * sw;
    uint8_t* aout = destination->alpha + static_cast<size_t>(i) * w;
    for (int32_t j = 0; j < w; ++j) {
      const Sample& c = columns[static_cast<size_t>(j)];
      if (!smooth) {
        aout[j] = atop[c.index];
        continue;
      }
      uint8_t upper = MixAlpha(atop[c.index], atop[c.next], c.fraction);
      uint8_t lower = MixAlpha(abottom[c.index], abottom[c.next], c.fraction);
      aout[j] = MixAlpha(upper, lower, r.fraction);
    }
  }
  destination->width = w;
  destination->height = h;
  return true;
}
