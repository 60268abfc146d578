// One frame of a screen transition at 480 x 800 (the lock screen half way through its
// slide-out: the top and bottom groups moved by three of six steps, the layers at 15 and the
// picture at 10, drawn from the wallpaper up and presented through the raw frame buffer)
// against a memcpy of the back buffer in the same run. The counter "ratio" is the frame's
// time over the copy's, both timed in the thread's CPU time in alternating batches
// (bench_support::RunAgainst). The phone is the tests' in-process phone with the lock
// screen's scene of the lock-frame benchmark.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "library/display.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/transition_frames.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

constexpr int kSlideFrames = 6;

void TransitionFrameBench(benchmark::State& state) {
  lock_screen_phone::LockScreenPhone phone("wvga", 0);
  if (!phone.ok()) {
    state.SkipWithError(phone.error().c_str());
    return;
  }
  lock_frame_scene::LoadLockScene();
  for (int i = 0; i < 8; ++i) RedrawScreen(32, 32);  // the scene's fades end
  const TransitionMoves moves = LeavingMoves(kSlideFrames);
  for (int i = 0; i < kSlideFrames / 2; ++i) moves.Apply();
  LockAnimation.glintPosition = kGlintHidden;
  std::vector<uint8_t> reference(LockState.LockDisplay.backBufferBytes);

  bool presented = true;
  const auto frame = [&] { presented = RedrawScreen(15, 10) && presented; };
  const auto copy = [&] {
    std::memcpy(reference.data(), LockState.LockDisplay.backBuffer, LockState.LockDisplay.backBufferBytes);
  };
  bench_support::RunAgainst(state, frame, {{"ratio", copy}},
                            bench_support::BatchFor(LockState.LockDisplay.backBufferBytes));
  if (!presented) state.SkipWithError("the frame was not presented");
  RestoreLayoutAfterTransition();
  lock_frame_scene::ClearLockScene();
}

}  // namespace

BENCHMARK(TransitionFrameBench)->UseManualTime()->Unit(benchmark::kMicrosecond);
