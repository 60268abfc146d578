// What the benchmarks share: surfaces of random pixels with mixed alpha, and timing a
// reference in the same run so that results come out as ratios; the Display over a heap back
// buffer is the tests' (tests/support/heap_display.h).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

#include "library/display.h"
#include "library/surface.h"
#include "tests/support/heap_display.h"

namespace bench_support {

using testing_support::FreeDisplay;
using testing_support::MakeDisplay;
using testing_support::TurnDisplay;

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

// The calling thread's CPU time: on a machine busy with other work, time spent waiting for a
// processor counts neither for the work nor for its reference.
struct ThreadClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadClock>;
  static constexpr bool is_steady = true;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
  }
};

// A reference that a benchmark's work is measured against, and the counter of the ratio.
struct Reference {
  const char* label;             // counter: own time / reference time
  std::function<void()> run;
};

// Times the benchmark's work and each reference, in the thread's CPU time, in alternating
// batches of `batch` calls, so that all of them see the same machine (load, clock, caches)
// throughout the run, and reports each ratio (own time per call / reference time per call)
// as a counter. A reference runs in an iteration whenever its time so far has fallen behind
// the work's, so that a slow one (pixman) is timed for about as long as the work, spread over
// the run, not once per batch. The benchmark's own time is its work alone, per iteration of
// `batch` calls (manual time: register the benchmark with ->UseManualTime()); the counter
// ns_per_call gives it per call.
inline void RunAgainst(benchmark::State& state, const std::function<void()>& work,
                       const std::vector<Reference>& references, int batch = 1) {
  using Clock = ThreadClock;
  double own = 0;
  int64_t ownCalls = 0;
  std::vector<double> spent(references.size(), 0.0);
  std::vector<int64_t> calls(references.size(), 0);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < batch; ++i) {
      work();
      benchmark::ClobberMemory();
    }
    const double mine = std::chrono::duration<double>(Clock::now() - start).count();
    own += mine;
    ownCalls += batch;
    state.SetIterationTime(mine);
    for (size_t r = 0; r < references.size(); ++r) {
      if (calls[r] > 0 && spent[r] > own) continue;
      start = Clock::now();
      for (int i = 0; i < batch; ++i) {
        references[r].run();
        benchmark::ClobberMemory();
      }
      spent[r] += std::chrono::duration<double>(Clock::now() - start).count();
      calls[r] += batch;
    }
  }
  state.counters["ns_per_call"] = ownCalls > 0 ? own / double(ownCalls) * 1e9 : 0.0;
  for (size_t r = 0; r < references.size(); ++r)
    state.counters[references[r].label] =
        spent[r] > 0 && ownCalls > 0 ? (own / double(ownCalls)) / (spent[r] / double(calls[r])) : 0.0;
}

// Calls per timed batch so that a batch of `bytes`-sized work lasts well above the clock's
// resolution and cost (a full frame: two calls; a 64 x 64 icon: 256).
inline int BatchFor(size_t bytes) {
  const size_t b = bytes ? (2 * 1024 * 1024) / bytes : 1;
  return b < 1 ? 1 : b > 256 ? 256 : static_cast<int>(b);
}

}  // namespace bench_support
