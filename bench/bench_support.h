// What the benchmarks share: a Display over a heap back buffer (no phone
// needed), surfaces of random pixels with mixed alpha, and timing a reference
// in the same run so that results come out as ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "library/display.h"
#include "library/surface.h"

namespace bench_support {

// A 565 Display of w x h, not turned, drawing into its own back buffer.
inline Display MakeDisplay(int w, int h) {
  Display d{};
  ConstructDisplay(&d);
  UseRgb565Format(&d);
  d.screenWidth = w;
  d.screenHeight = h;
  d.pixelCount = uint32_t(w * h);
  d.backBufferBytes = d.pixelCount * 2;
  d.backBuffer = static_cast<uint16_t*>(std::calloc(d.pixelCount, 2));
  d.xStep = 2;
  d.yStep = 2 * w;
  d.origin0 = d.origin = reinterpret_cast<uint8_t*>(d.backBuffer);
  d.logicalWidth = w;
  d.logicalHeight = h;
  d.logicalXStep = 2;
  d.logicalYStep = 2 * w;
  return d;
}

inline void FreeDisplay(Display* d) {
  std::free(d->backBuffer);
  d->backBuffer = nullptr;
}

// Random pixels, an eighth of them the key; with alpha a third transparent, a third opaque and
// a third in between.
inline void RandomSurface(Surface* s, int w, int h, bool withAlpha, uint32_t seed = 7) {
  ConstructSurface(s);
  ReserveSurfacePixels(s, w, h);
  s->width = w;
  s->height = h;
  std::mt19937 rng(seed);
  for (int i = 0; i < w * h; ++i) s->pixels[i] = static_cast<uint16_t>(rng() % 8 == 0 ? 0xF81F : rng());
  s->pixels[0] = 0xF81F;
  if (withAlpha) {
    ReserveSurfaceAlpha(s, w, h);
    for (int i = 0; i < w * h; ++i) {
      uint32_t k = rng() % 3;
      s->alpha[i] = static_cast<uint8_t>(k == 0 ? 0 : k == 1 ? 32 : 1 + rng() % 31);
    }
  } else {
    s->alphaBytes = 0;
  }
}

// Seconds per call of f, timed over `iterations` calls.
inline double SecondsPerCall(int64_t iterations, const std::function<void()>& f) {
  auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < iterations; ++i) f();
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / static_cast<double>(iterations);
}

// Times the benchmark's own work per iteration, then `reference` as often, and reports
// the ratio to it as a counter named `label` (own time / reference time).
inline void RunAgainst(benchmark::State& state, const std::function<void()>& work, const std::function<void()>& reference,
                       const char* label) {
  int64_t n = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
    ++n;
  }
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  const double own = spent.count() / static_cast<double>(n ? n : 1);
  const double ref = SecondsPerCall(n ? n : 1, [&] {
    reference();
    benchmark::ClobberMemory();
  });
  state.counters[label] = own / ref;
}

}  // namespace bench_support
