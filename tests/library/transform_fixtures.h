// Fixtures of the transform tests: the shared Display of either pixel format and
// surfaces owned by the test, filled with random pixels of the format and random
// alpha values, or holding something stale.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "library/display.h"
#include "library/surface.h"
#include "tests/library/surface_fixtures.h"

namespace transform_fixtures {

using surface_fixtures::FormatDisplay;
using surface_fixtures::TestSurface;

// w x h random pixels of the format (RGB555 keeps bit 15 clear); with alpha, random values of
// 0 to 32.
inline void FillRandom(Surface* s, int w, int h, bool withAlpha, bool rgb555, uint32_t seed) {
  std::mt19937 rng(seed);
  ASSERT_TRUE(ReserveSurfacePixels(s, w, h));
  s->width = w;
  s->height = h;
  for (int i = 0; i < w * h; ++i) {
    uint16_t p = static_cast<uint16_t>(rng());
    s->pixels[i] = rgb555 ? static_cast<uint16_t>(p & 0x7FFF) : p;
  }
  if (withAlpha) {
    ASSERT_TRUE(ReserveSurfaceAlpha(s, w, h));
    for (int i = 0; i < w * h; ++i) s->alpha[i] = static_cast<uint8_t>(rng() % 33);
  } else {
    s->alphaBytes = 0;
  }
}

// A destination that already holds something larger, so that reuse and replacement show.
inline void FillStale(Surface* s) {
  ASSERT_TRUE(ReserveSurfacePixels(s, 13, 11));
  ASSERT_TRUE(ReserveSurfaceAlpha(s, 13, 11));
  s->width = 13;
  s->height = 11;
  for (int i = 0; i < 13 * 11; ++i) {
    s->pixels[i] = 0xBEEF;
    s->alpha[i] = 77;
  }
}

}  // namespace transform_fixtures
