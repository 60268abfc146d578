// One whole lock-screen frame (RedrawScreen: every layer composed from the wallpaper up into
// the back buffer, then presented through the raw frame buffer) on each phone profile (qvga,
// vga, wvga, wvga-555, and wvga-landscape, turned at start) at each turn of the screen (0, 90,
// 180, 270), against a memcpy of that phone's own back buffer in the same run. The counter
// "ratio" is the frame's time over the copy's, both timed in the thread's CPU time in
// alternating batches (bench_support::RunAgainst), so that a busy machine slows both alike.
// The phone is the tests' in-process phone with the default skin, the clock at 12:34, a date
// line, the weather and two counters; wvga upright is also measured with the text halo on.
// At rest the caption's glint moves every frame, so a frame draws again only the rectangles
// where its layers differ from the last frame's (frame_recording.h), after fingerprinting
// every layer it draws, and presents the whole back buffer. The "/Whole" rows forget the last
// frame first, so that every frame is drawn whole, as when frames differ everywhere (fades, an
// animated wallpaper): two of every eight such frames are kept, the others drawn at once.
// Goal: every ratio at most 4.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "library/display.h"
#include "library/frame_recording.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

void LockFrameBench(benchmark::State& state, const std::string& profile, int degrees, int textShadow, bool whole) {
  lock_screen_phone::LockScreenPhone phone(profile, degrees);
  if (!phone.ok()) {
    state.SkipWithError(phone.error().c_str());
    return;
  }
  LockSettings.TextShadow = static_cast<BYTE>(textShadow);
  lock_frame_scene::LoadLockScene();
  // The first frames end the fades; the frames measured are the lock screen at rest.
  for (int i = 0; i < 8; ++i) RedrawScreen(32, 32);
  const Display& display = LockState.LockDisplay;
  std::vector<uint8_t> reference(display.backBufferBytes);

  bool presented = true;
  const auto frame = [&] {
    if (whole) ForgetRecordedFrame(&LockState.LockFrames);
    presented = RedrawScreen(32, 32) && presented;
  };
  const auto copy = [&] { std::memcpy(reference.data(), display.backBuffer, display.backBufferBytes); };
  bench_support::RunAgainst(state, frame, {{"ratio", copy}}, bench_support::BatchFor(display.backBufferBytes));
  if (!presented) state.SkipWithError("the frame was not presented");
  lock_frame_scene::ClearLockScene();
}

// The matrix of profiles and turns, registered at start.
const bool kRegistered = [] {
  const auto add = [](const std::string& profile, int degrees, int textShadow, bool whole) {
    std::string name = "LockFrame/" + profile + "/" + std::to_string(degrees);
    if (textShadow) name += "/TextShadow:" + std::to_string(textShadow);
    if (whole) name += "/Whole";
    benchmark::RegisterBenchmark(name.c_str(), LockFrameBench, profile, degrees, textShadow, whole)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  };
  for (bool whole : {false, true}) {
    for (const char* profile : {"qvga", "vga", "wvga", "wvga-555"})
      for (int degrees : {0, 90, 180, 270}) add(profile, degrees, 0, whole);
    add("wvga-landscape", 0, 0, whole);
    add("wvga", 0, 2, whole);
  }
  return true;
}();

}  // namespace
