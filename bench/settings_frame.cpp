// One whole frame of the settings program (RedrawAll on its 60 ms tick: the tall background
// at the scroll offset, every item's state over it, the bottom bar, the about line, presented
// through the raw frame buffer) of the main list and of the General page, on wvga, qvga and
// wvga turned, against a memcpy of that phone's own back buffer in the same run. The counter
// "ratio" is the frame's time over the copy's (bench_support::RunAgainst). The phone is the
// tests' in-process phone of the settings screens with the default skin.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "library/display.h"
#include "settings/paint/frame_composition.h"
#include "settings/window/settings_state.h"
#include "tests/support/settings/settings_screen_phone.h"

namespace {

constexpr int kGeneralPage = 0;
constexpr int kMainList = -1;

void SettingsFrameBench(benchmark::State& state, const std::string& profile, int degrees, int page) {
  settings_screen_phone::SettingsScreenPhone phone(profile, degrees);
  if (!phone.ok()) {
    state.SkipWithError(phone.error().c_str());
    return;
  }
  phone.StartScreens();
  if (page == kMainList) phone.ShowMainList();
  else phone.ShowPage(page);
  const Display& display = SettingsState.SettingsDisplay;
  std::vector<uint8_t> reference(display.backBufferBytes);
  const auto frame = [] { RedrawAll(); };
  const auto copy = [&] { std::memcpy(reference.data(), display.backBuffer, display.backBufferBytes); };
  bench_support::RunAgainst(state, frame, {{"ratio", copy}}, bench_support::BatchFor(display.backBufferBytes));
}

const bool kRegistered = [] {
  struct Phone {
    const char* profile;
    int degrees;
  };
  for (const Phone& p : {Phone{"wvga", 0}, Phone{"qvga", 0}, Phone{"wvga", 90}})
    for (int page : {kMainList, kGeneralPage}) {
      const std::string name = std::string("SettingsFrame/") + p.profile + "/" + std::to_string(p.degrees) + "/" +
                               (page == kMainList ? "main" : "general");
      benchmark::RegisterBenchmark(name.c_str(), SettingsFrameBench, std::string(p.profile), p.degrees, page)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  return true;
}();

}  // namespace
