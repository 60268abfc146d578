// PresentFrame of a full 480 x 800 frame on each back-end, at 0 and 90 degrees,
// against a memcpy of the same bytes in the same run. The counter "ratio" is
// the present's time over the copy's; the device's screen blocks are laid out
// in a temporary folder, so no device process is needed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "library/display.h"
#include "tests/support/screen_blocks.h"

namespace {

using Clock = std::chrono::steady_clock;

void PresentFrameBench(benchmark::State& state) {
  const auto backEnd = static_cast<uint8_t>(state.range(0));
  const auto orientation = static_cast<uint32_t>(state.range(1));
  testing_support::ScreenBlocks blocks(testing_support::ScreenBlocksOptions{480, 800, 1, orientation, 192});
  if (!blocks.ok()) {
    state.SkipWithError("no screen blocks");
    return;
  }
  Display display{};
  ConstructDisplay(&display);
  uint8_t chosen = backEnd;
  if (InitDisplay(&display, nullptr, &chosen) != 1 || chosen != backEnd) {
    state.SkipWithError("the back-end cannot be set up");
    DestroyDisplay(&display);
    return;
  }
  for (uint32_t i = 0; i < display.pixelCount; ++i) display.backBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  std::vector<uint8_t> reference(display.backBufferBytes);

  double presentNs = 0, copyNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::memcpy(reference.data(), display.backBuffer, display.backBufferBytes);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    bool ok = PresentFrame(&display);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    if (!ok) {
      state.SkipWithError("PresentFrame failed");
      break;
    }
    double present = std::chrono::duration<double, std::nano>(t2 - t1).count();
    copyNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    presentNs += present;
    state.SetIterationTime(present * 1e-9);
  }
  if (copyNs > 0) state.counters["ratio"] = presentNs / copyNs;
  state.counters["memcpy_us"] = benchmark::Counter(copyNs * 1e-3, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * display.backBufferBytes);
  CloseDisplay(&display);
  DestroyDisplay(&display);
}

}  // namespace

BENCHMARK(PresentFrameBench)
    ->ArgNames({"backend", "orientation"})
    ->ArgsProduct({{BACKEND_RAW, BACKEND_DIRECTDRAW, BACKEND_GDI}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
