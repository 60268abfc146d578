// Fixtures of the blitter tests: a raw-frame-buffer Display on a small screen at
// any orientation and pixel format, surfaces of random pixels in that format
// with key pixels and alpha values of every kind, and running a blit through the
// fast loops and through the reference rule on the same starting back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "library/blit.h"
#include "library/blit_reference.h"
#include "library/display.h"
#include "library/surface.h"
#include "tests/library/surface_fixtures.h"
#include "tests/support/screen_blocks.h"

namespace blit_fixtures {

// A Display over the raw frame buffer of a native w x h screen turned by `code`.
struct Screen {
  testing_support::ScreenBlocks blocks;
  Display d{};
  Screen(int w, int h, uint32_t code, uint32_t format)
      : blocks(testing_support::ScreenBlocksOptions{w, h, format, code}) {
    ConstructDisplay(&d);
    uint8_t backEnd = BACKEND_RAW;
    EXPECT_EQ(InitDisplay(&d, nullptr, &backEnd), 1);
  }
  ~Screen() { DestroyDisplay(&d); }
  std::vector<uint16_t> Buffer() const { return {d.backBuffer, d.backBuffer + d.pixelCount}; }
  void SetBuffer(const std::vector<uint16_t>& b) { std::memcpy(d.backBuffer, b.data(), b.size() * 2); }
  uint16_t At(int x, int y) const {
    return *reinterpret_cast<const uint16_t*>(d.origin + x * d.logicalXStep + y * d.logicalYStep);
  }
};

using surface_fixtures::TestSurface;

// A random pixel of the format (RGB555 keeps bit 15 clear).
inline uint16_t RandomPixel(std::mt19937& rng, bool rgb555) {
  uint16_t p = static_cast<uint16_t>(rng());
  return rgb555 ? static_cast<uint16_t>(p & 0x7FFF) : p;
}

// w x h random pixels, about a quarter of them equal to the key (pixel 0); with alpha, values
// 0, 32, above 32 and in between.
inline void FillRandom(Surface* s, int w, int h, bool withAlpha, bool rgb555, uint32_t seed) {
  std::mt19937 rng(seed);
  ASSERT_TRUE(ReserveSurfacePixels(s, w, h));
  s->width = w;
  s->height = h;
  const uint16_t key = RandomPixel(rng, rgb555);
  for (int i = 0; i < w * h; ++i) s->pixels[i] = (i == 0 || rng() % 4 == 0) ? key : RandomPixel(rng, rgb555);
  if (withAlpha) {
    ASSERT_TRUE(ReserveSurfaceAlpha(s, w, h));
    static const uint8_t kAlphas[] = {0, 32, 16, 1, 31, 40, 8, 32, 24, 0};
    for (int i = 0; i < w * h; ++i) s->alpha[i] = kAlphas[rng() % 10];
  } else {
    s->alphaBytes = 0;
  }
}

inline void FillBackBufferRandom(Screen* screen, bool rgb555, uint32_t seed) {
  std::mt19937 rng(seed);
  for (uint32_t i = 0; i < screen->d.pixelCount; ++i) screen->d.backBuffer[i] = RandomPixel(rng, rgb555);
}

}  // namespace blit_fixtures
