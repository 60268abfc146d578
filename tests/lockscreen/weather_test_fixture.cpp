// The weather tests' lock window.
#include "tests/lockscreen/weather_test_fixture.h"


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

// Packs a 0xRRGGBB colour into 16 bits by dropping the low bits of each channel: red keeps 5,
// green 6, blue 5. 0xFF8040 gives 31 << 11, 32 << 5 and 8, together 0xFC08. Colours that differ
// only in the dropped bits compare equal.
uint16_t Rgb565(uint32_t rgb) {
  return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 | (rgb & 0xFF) >> 3);
}

}  // namespace

void WeatherTest::SetUp() {
  LockWindowTest::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it has to be checked
  // here before the device and window are used.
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
        // Commands that need not succeed go through Ctl and their result is ignored.
        if (mustSucceed) dev.CtlOk(args);
        else dev.Ctl(args);
      },
      dev.fs());
}

void WeatherTest::Update(uint8_t source) {
  LockSettings.ShowWeather = source;
  // A failed assertion leaves only this method: Pump is skipped, but the calling test runs on
  // unless it checks for the failure itself.
  ASSERT_TRUE(UpdateWeather(LockState.LockWindow, LockState.WeatherQuitEvent));
  Pump();
}

bool WeatherTest::WeatherReadyQueued() {
  MSG m;
  // PM_NOREMOVE leaves the message queued, so asking does not change what a later Pump handles.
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
  // The size checks are fatal so that the pixel loop below never runs over a picture of another
  // size.
  ASSERT_EQ(icon.width, look.width) << what;
  ASSERT_EQ(icon.height, look.height) << what;
  const uint16_t want = Rgb565(look.rgb);
  EXPECT_EQ(icon.pixels[0], Rgb565(weather_fixtures::kWeatherKeyRgb)) << what << ": the first pixel is the key";
  int wrong = 0;
  // Starts at 1 because pixel 0 holds the key colour. Counting the mismatches gives one failure
  // per icon instead of one per pixel.
  for (int i = 1; i < icon.width * icon.height; ++i) wrong += icon.pixels[i] != want;
  EXPECT_EQ(wrong, 0) << what << ": the icon is not the picture of colour " << std::hex << look.rgb;
}

WeatherTest::TextPicture WeatherTest::PictureOf(const Surface& text) {
  TextPicture picture{text.width, text.height, {}};
  // A surface without pixels keeps its size but yields an empty pixel list.
  if (text.pixels && text.width > 0 && text.height > 0)
    picture.pixels.assign(text.pixels, text.pixels + static_cast<size_t>(text.width) * text.height);
  return picture;
}

WeatherTest::TextPicture WeatherTest::RenderedText(const char16_t* text) {
  TextPicture picture;
  // The pixels are copied out before the staging surface is released; if drawing fails, the
  // picture stays 0 by 0.
  if (DrawWeatherText(text)) picture = PictureOf(WeatherStaging.Text);
  ReleaseSurface(&WeatherStaging.Text, true);
  return picture;
}

void WeatherTest::ExpectText(const char16_t* text, const std::string& what) {
  ASSERT_EQ(WeatherWorker.StagingInUse.load(), 0) << what;
  const TextPicture want = RenderedText(text);
  ASSERT_GT(want.width, 0) << what;
  const TextPicture got = PictureOf(WeatherForecast.Text);
  EXPECT_EQ(got.width, want.width) << what;
  EXPECT_EQ(got.height, want.height) << what;
  // Equality covers size and pixels; the two checks above only show which dimension differs.
  EXPECT_TRUE(got == want) << what << ": the drawn text is not the expected one";
}

}  // namespace weather_testing
