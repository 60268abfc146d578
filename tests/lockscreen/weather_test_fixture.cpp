// The weather tests' lock window.
#include "tests/lockscreen/weather_test_fixture.h"

#include <cstring>

#include "library/surface_transforms.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/lock_state.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace weather_testing {

namespace {

uint16_t Rgb565(uint32_t rgb) {
  return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 | (rgb & 0xFF) >> 3);
}

}  // namespace

void WeatherTest::SetUp() {
  LockWindowTest::SetUp();
  if (HasFatalFailure()) return;
  platform::clock::SetLocalWallMs(today.LocalWallMs(10));
  Put(weather_fixtures::NoWeatherData());
  Put(weather_fixtures::WeatherPictures());
  ComputeLayout();
  ClearWeather();
}

void WeatherTest::TearDown() {
  ClearWeather();
  LockSettings.ShowWeather = 0;
  LockWindowTest::TearDown();
}

void WeatherTest::Put(const weather_fixtures::Fixture& fixture) {
  weather_fixtures::Apply(
      fixture,
      [this](const std::vector<std::string>& args, bool mustSucceed) {
        if (mustSucceed) dev.CtlOk(args);
        else dev.Ctl(args);
      },
      dev.fs());
}

void WeatherTest::Update(uint8_t source) {
  LockSettings.ShowWeather = source;
  ASSERT_TRUE(UpdateWeather(LockState.LockWindow, LockState.WeatherQuitEvent));
  Pump();
}

bool WeatherTest::WeatherReadyQueued() {
  MSG m;
  return PeekMessageW(&m, LockState.LockWindow, WM_WeatherReady, WM_WeatherReady, PM_NOREMOVE) != 0;
}

void WeatherTest::ClearWeather() {
  for (Surface* s : {&WeatherForecast.Icon, &WeatherForecast.Text, &WeatherStaging.Icon, &WeatherStaging.Text})
    ReleaseSurface(s, true);
  WeatherForecast.IconNumber = 0;
  WeatherForecast.IconX = WeatherForecast.TextX = 0;
  WeatherStaging.IconX = WeatherStaging.TextX = 0;
  WeatherWorker.StagingInUse = 0;
  WeatherWorker.UpdatePending = 0;
  LockAnimation.weatherAlpha = 0;
}

void WeatherTest::ExpectIcon(const weather_fixtures::PictureLook& look, const std::string& what) {
  const Surface& icon = WeatherForecast.Icon;
  ASSERT_EQ(icon.width, look.width) << what;
  ASSERT_EQ(icon.height, look.height) << what;
  const uint16_t want = Rgb565(look.rgb);
  int wrong = 0;
  for (int i = 0; i < icon.width * icon.height; ++i) wrong += icon.pixels[i] != want;
  EXPECT_EQ(wrong, 0) << what << ": the icon is not the picture of colour " << std::hex << look.rgb;
}

void WeatherTest::ExpectText(const char16_t* text, const std::string& what) {
  // The staging is free after a take-over: the expected text is rendered there and compared.
  ASSERT_EQ(WeatherWorker.StagingInUse.load(), 0) << what;
  ASSERT_TRUE(DrawWeatherText(text)) << what;
  const Surface& want = WeatherStaging.Text;
  const Surface& got = WeatherForecast.Text;
  EXPECT_EQ(got.width, want.width) << what;
  EXPECT_EQ(got.height, want.height) << what;
  if (got.width == want.width && got.height == want.height && want.width > 0) {
    EXPECT_EQ(std::memcmp(got.pixels, want.pixels, static_cast<size_t>(want.width) * want.height * 2), 0)
        << what << ": the drawn text is not the expected one";
  }
  ReleaseSurface(&WeatherStaging.Text, true);
}

}  // namespace weather_testing
