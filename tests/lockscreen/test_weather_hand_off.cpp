// The weather thread and the lock window together: a request from timer 1052 or from the
// watcher's WM_ChangeUserWeather runs the source on the thread, and the window draws what it
// handed over; a result the window has not taken yet is never written over (the thread
// waits for it, at most a second, and a request that could not wait is renewed when the
// window takes the staging over); and the window's close ends a thread that waits. These
// tests also run under ThreadSanitizer (the weather-tsan build of scripts/test.sh).
#include <gtest/gtest.h>

#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_sources.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/weather_test_fixture.h"
#include "tests/support/eventually.h"

namespace {

using namespace weather_fixtures;
using testing_support::Eventually;

class WeatherHandOff : public weather_testing::WeatherTest {
 protected:
  void SetUp() override {
    WeatherTest::SetUp();
    if (HasFatalFailure()) return;
    LockSettings.ShowWeather = kWeatherUser;
    ASSERT_TRUE(Eventually([] { return WeatherWorker.UpdateEvent.load() != nullptr; })) << "no weather thread";
  }

  // Waits until the thread's WM_WeatherReady is in the window's queue (not yet handled).
  bool WeatherPosted() {
    return Eventually([this] { return WeatherReadyQueued(); });
  }
  // Waits until the thread has taken up a request (and, with the staging in use, waits for it).
  static bool ThreadBusy() {
    return Eventually([] { return WeatherWorker.Busy.load() != 0; });
  }
  // Handles the window's messages until the drawn icon is `look`.
  bool DrawnCell(int cell) {
    const PictureLook look = StripCell(cell);
    return Eventually([this, &look, cell] {
      Pump();
      return WeatherWorker.StagingInUse.load() == 0 && WeatherForecast.Icon.width == look.width &&
             WeatherForecast.Icon.pixels && WeatherForecast.IconNumber.load() == cell;
    });
  }
  // Handles exactly one WM_WeatherReady, so that a result the thread hands over right after
  // the take-over is not handled in the same pump; true when the window then holds an icon
  // of cell `cell`'s size (ExpectIcon checks its colour). The icon number is not looked at:
  // the thread sets it as soon as it reads the next result.
  bool TookOneResult(int cell) {
    MSG m{};
    if (!Eventually([&m] {
          return PeekMessageW(&m, LockState.LockWindow, WM_WeatherReady, WM_WeatherReady, PM_REMOVE) != 0;
        }))
      return false;
    DispatchMessageW(&m);
    return WeatherForecast.Icon.pixels && WeatherForecast.Icon.width == StripCell(cell).width;
  }
  void WatcherChangesUserWeather() { Deliver(WM_ChangeUserWeather, 0, 0, SenderKind::Pexo2); }
};

TEST_F(WeatherHandOff, TimerRequestRunsTheSourceOnTheThreadAndTheWindowDrawsIt) {
  Put(UserWeather("S|3|25|14"));
  SetTimer(LockState.LockWindow, kTimerWeather, kWeatherTimerMs, nullptr);
  platform::RunFor(kWeatherTimerMs);
  ASSERT_TRUE(WeatherPosted());
  ASSERT_TRUE(DrawnCell(3));
  ExpectIcon(StripCell(3), "the thread's cell");
  ExpectText(u"25\u00B0/14\u00B0", "the thread's text");
  EXPECT_TRUE(IsWeatherShown());
}

TEST_F(WeatherHandOff, AResultNotYetTakenIsNotWrittenOverTheThreadWaitsForTheWindow) {
  // The real clock: the thread's bounded wait for the staging takes real time.
  platform::clock::UseRealClock();
  Put(UserWeather("S|3|25|14"));
  WatcherChangesUserWeather();
  ASSERT_TRUE(WeatherPosted());
  // A second request while the window has not taken the first result: the thread waits.
  Put(UserWeather("S|4|26|15"));
  WatcherChangesUserWeather();
  ASSERT_TRUE(ThreadBusy());
  // The window takes the first result as it was, then the thread goes on with the second.
  ASSERT_TRUE(TookOneResult(3));
  ExpectIcon(StripCell(3), "the first result, whole");
  const TextPicture firstText = PictureOf(WeatherForecast.Text);
  ASSERT_TRUE(DrawnCell(4));
  ASSERT_TRUE(Eventually([] { return WeatherWorker.Busy.load() == 0; }));
  // The thread is idle now: the expected texts may be rendered.
  EXPECT_TRUE(firstText == RenderedText(u"25\u00B0/14\u00B0")) << "the first result's text";
  ExpectText(u"26\u00B0/15\u00B0", "the second result's text");
}

TEST_F(WeatherHandOff, ARequestThatCouldNotWaitForTheStagingIsRenewedWhenTheWindowTakesIt) {
  // The manual clock: the thread's wait for the staging runs out at once, as a window busy
  // for longer than a second makes it.
  Put(UserWeather("S|3|25|14"));
  WatcherChangesUserWeather();
  ASSERT_TRUE(WeatherPosted());
  Put(UserWeather("S|4|26|15"));
  WatcherChangesUserWeather();
  ASSERT_TRUE(Eventually([] { return WeatherWorker.UpdatePending.load() != 0; })) << "the request is kept";
  ASSERT_TRUE(Eventually([] { return WeatherWorker.Busy.load() == 0; }));
  EXPECT_EQ(WeatherWorker.StagingInUse.load(), 1) << "the first result still waits for the window";
  ASSERT_TRUE(TookOneResult(3));
  ExpectIcon(StripCell(3), "the first result");
  ASSERT_TRUE(DrawnCell(4)) << "the kept request ran after the take-over";
  EXPECT_EQ(WeatherWorker.UpdatePending.load(), 0);
}

TEST_F(WeatherHandOff, TheWindowsCloseEndsAThreadThatWaitsForTheStaging) {
  platform::clock::UseRealClock();
  Put(UserWeather("S|3|25|14"));
  WatcherChangesUserWeather();
  ASSERT_TRUE(WeatherPosted());
  WatcherChangesUserWeather();
  ASSERT_TRUE(ThreadBusy());
  // WM_CLOSE sets the quit event and waits 300 ms: the thread, waiting for the staging, ends
  // within it (it clears its update event as its last step).
  DestroyWindow(LockState.LockWindow);
  LockState.LockWindow = nullptr;
  EXPECT_EQ(LockState.WeatherThread, nullptr);
  EXPECT_EQ(WeatherWorker.UpdateEvent.load(), nullptr) << "the thread had not ended when the window closed";
  EXPECT_EQ(WeatherWorker.Busy.load(), 0);
}

}  // namespace
