// The weather on the in-process lock window: the sources' data made by the weather generator
// (tests/support/weather_fixtures.h), the test pictures in the skin's weather folder, the
// phone's clock on the generator's day, and what the lock window drew from an update.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/surface.h"

#include "platform/kernel/types.h"
#include "tests/lockscreen/lock_window_fixture.h"
#include "tests/support/weather_fixtures.h"

namespace weather_testing {

class WeatherTest : public lock_window_testing::LockWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Put(const weather_fixtures::Fixture& fixture);
  // Runs one update of `source` on the test thread as the weather thread runs it, then lets
  // the lock window take over what it posted.
  void Update(uint8_t source);
  // Whether a WM_WeatherReady waits in the lock window's queue.
  bool WeatherReadyQueued();
  // The weather back to the program's start: nothing drawn, icon number 0, alpha 0.
  static void ClearWeather();

  // The drawn icon is the test picture `look` (its size, its key, every other pixel its colour).
  void ExpectIcon(const weather_fixtures::PictureLook& look, const std::string& what);
  // The drawn text is `text` as DrawWeatherText renders it (an empty text: nothing drawn).
  // Both render into the staging: only while the weather thread is idle.
  void ExpectText(const char16_t* text, const std::string& what);
  // A text surface's size and pixels.
  struct TextPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
    bool operator==(const TextPicture&) const = default;
  };
  static TextPicture PictureOf(const Surface& text);
  static TextPicture RenderedText(const char16_t* text);

  weather_fixtures::Today today;
};

}  // namespace weather_testing
