// One whole lock-screen frame at 480 x 800 (RedrawScreen: every layer composed from the
// wallpaper up into the back buffer, then presented through the raw frame buffer) against
// a memcpy of the back buffer in the same run. The counter "ratio" is the frame's time
// over the copy's. The phone is the tests' in-process phone with the default skin, the
// clock at 12:34, a date line, the weather and two counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "library/display.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "lockscreen/redraw_screen.h"
#include "tests/lockscreen/lock_frame_scene.h"
#include "tests/lockscreen/lock_screen_phone.h"

namespace {

using Clock = std::chrono::steady_clock;

void LockFrameBench(benchmark::State& state) {
  lock_screen_phone::LockScreenPhone phone("wvga", 0);
  if (!phone.ok()) {
    state.SkipWithError(phone.error().c_str());
    return;
  }
  LockSettings.TextShadow = static_cast<BYTE>(state.range(0));
  lock_frame_scene::LoadLockScene();
  // The first frames end the fades; the frames measured are the lock screen at rest.
  for (int i = 0; i < 8; ++i) RedrawScreen(32, 32);
  std::vector<uint8_t> reference(LockDisplay.backBufferBytes);

  double frameNs = 0, copyNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::memcpy(reference.data(), LockDisplay.backBuffer, LockDisplay.backBufferBytes);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    bool ok = RedrawScreen(32, 32);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    if (!ok) {
      state.SkipWithError("the frame was not presented");
      break;
    }
    double frame = std::chrono::duration<double, std::nano>(t2 - t1).count();
    copyNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    frameNs += frame;
    state.SetIterationTime(frame * 1e-9);
  }
  if (copyNs > 0) state.counters["ratio"] = frameNs / copyNs;
  state.counters["memcpy_us"] = benchmark::Counter(copyNs * 1e-3, benchmark::Counter::kAvgIterations);
  lock_frame_scene::ClearLockScene();
}

}  // namespace

BENCHMARK(LockFrameBench)->ArgName("TextShadow")->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
