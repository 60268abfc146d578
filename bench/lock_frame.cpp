// One whole lock-screen frame at 480 x 800 (RedrawScreen: every layer composed from the
// wallpaper up into the back buffer, then presented through the raw frame buffer) against
// a memcpy of the back buffer in the same run. The counter "ratio" is the frame's time
// over the copy's, both timed in the thread's CPU time in alternating batches
// (bench_support::RunAgainst), so that a busy machine slows both alike. The phone is the
// tests' in-process phone with the default skin, the clock at 12:34, a date line, the
// weather and two counters.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "library/display.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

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
  std::vector<uint8_t> reference(LockState.LockDisplay.backBufferBytes);

  bool presented = true;
  const auto frame = [&] { presented = RedrawScreen(32, 32) && presented; };
  const auto copy = [&] {
    std::memcpy(reference.data(), LockState.LockDisplay.backBuffer, LockState.LockDisplay.backBufferBytes);
  };
  bench_support::RunAgainst(state, frame, {{"ratio", copy}},
                            bench_support::BatchFor(LockState.LockDisplay.backBufferBytes));
  if (!presented) state.SkipWithError("the frame was not presented");
  lock_frame_scene::ClearLockScene();
}

}  // namespace

BENCHMARK(LockFrameBench)->ArgName("TextShadow")->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
