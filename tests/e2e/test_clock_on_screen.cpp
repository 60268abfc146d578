// The clock and the date on the phone's screen, on a normal, a high-resolution and a
// landscape phone: the lock screen shows them, the clock changes when the phone's clock
// passes a minute, and the date line too when it passes midnight; the date is told in the
// phone's locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/png_read.h"

namespace {

using phone_waits::KeloLogWith;
using testing_support::Count;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";

struct Phone {
  const char* profile;
  int unit;  // one scaled pixel
  const char* screenSize;  // WM_RequestState's wParam and lParam as the watcher receives them
};

// The rows of the clock block (under the top bar, above the middle of the screen) in which
// two screenshots differ: the first and the last, -1 when none does. The slider, the counters
// and the scrolling about line lie further down.
struct ChangedRows {
  int first = -1, last = -1;
};

ChangedRows Compare(const testing_support::RgbImage& a, const testing_support::RgbImage& b, int unit) {
  ChangedRows rows;
  if (a.width != b.width || a.height != b.height) return rows;
  for (int y = 16 * unit; y < a.height / 2; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
        if (rows.first < 0) rows.first = y;
        rows.last = y;
        break;
      }
    }
  return rows;
}

class ClockOnScreen : public ::testing::TestWithParam<Phone> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    // No screen-off while the clock is moved on by minutes.
    phone.CtlOk({"reg", "set", kKey, "OffLCD", "binary", "00"});
    phone.CtlOk({"reg", "set", kKey, "ACOffLCD", "binary", "00"});
    phone.CtlOk({"reg", "set", kKey, "TimeFormat", "sz", "HH':'mm"});
    phone.CtlOk({"reg", "set", kKey, "DateFormat", "sz", "dddd, MMMM d"});
    phone.CtlOk({"time", "set-local", "2026-06-01T23:59:10"});
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  }
  // A screenshot once the frames of what just changed are drawn.
  testing_support::RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    testing_support::RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // Moves the phone's clock on by a minute and waits until the clock showed the new time.
  void NextMinute(const std::string& time) {
    phone.CtlOk({"time", "advance", "60000"});
    const std::string line = "time " + time + " (";
    EXPECT_GE(Count(KeloLogWith(phone, line), line), 1) << time;
  }

  testing_support::DeviceProcess phone{GetParam().profile};
};

TEST_P(ClockOnScreen, TheClockAndTheDateFollowThePhonesClock) {
  const int unit = GetParam().unit;
  ASSERT_GE(Count(KeloLogWith(phone, "Update Date: Monday, June 1"), "Update Date: Monday, June 1"), 1);
  // The lock screen has slid in and taken the lock (it tells the watcher).
  ASSERT_TRUE(phone_waits::StandInGot(phone, "post 0x8019 0x0 0x0 from kelo.exe"));
  // At start the watcher is asked for its state again, with the screen's size.
  EXPECT_TRUE(phone_waits::StandInGot(phone, std::string("post 0x8023 ") + GetParam().screenSize + " from kelo.exe"));
  const testing_support::RgbImage evening = Shot("23-59");
  ASSERT_GT(evening.width, 0);
  // The lock screen shows a clock: the clock block is not the plain wallpaper of the frame
  // before the clock came (its pictures are bright on the dark curtain and wallpaper).
  int bright = 0;
  for (int y = 16 * unit; y < evening.height / 2; ++y)
    for (int x = 0; x < evening.width; ++x) {
      const uint8_t* p = evening.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
    }
  EXPECT_GT(bright, 200 * unit * unit);

  // Past midnight: the clock and the date line under it change.
  NextMinute("00:00");
  EXPECT_GE(Count(KeloLogWith(phone, "Update Date: Tuesday, June 2"), "Update Date: Tuesday, June 2"), 1);
  const testing_support::RgbImage midnight = Shot("00-00");
  const ChangedRows overMidnight = Compare(evening, midnight, unit);
  ASSERT_GE(overMidnight.first, 0) << "nothing changed over midnight";

  // A minute later only the clock changes: its rows end above the date line's.
  NextMinute("00:01");
  const testing_support::RgbImage later = Shot("00-01");
  const ChangedRows overAMinute = Compare(midnight, later, unit);
  ASSERT_GE(overAMinute.first, 0) << "the clock did not change";
  EXPECT_LT(overAMinute.last, overMidnight.last);
  EXPECT_EQ(Count(KeloLogWith(phone, "Update Date:"), "Update Date:"), 2);
}

INSTANTIATE_TEST_SUITE_P(Phones, ClockOnScreen,
                         ::testing::Values(Phone{"wvga", 2, "0x1E0 0x320"}, Phone{"qvga", 1, "0xF0 0x140"},
                                           Phone{"wvga-landscape", 2, "0x320 0x1E0"}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           std::string name = info.param.profile;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The date in the phone's own locale: a German phone names the day and the month in German.
TEST(ClockLocale, AGermanPhoneTellsTheDateInGerman) {
  testing_support::DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::string profile = phone.root() + "/profile";
  {
    FILE* f = std::fopen(profile.c_str(), "a");
    ASSERT_NE(f, nullptr);
    std::fputs("locale = 1031\n", f);
    std::fclose(f);
  }
  ASSERT_TRUE(phone.Restart());
  phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  phone.CtlOk({"reg", "set", kKey, "DateFormat", "sz", "dddd, d. MMMM"});
  phone.CtlOk({"time", "set-local", "2026-03-01T10:00"});
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  phone.CtlOk({"run", kKelo});
  EXPECT_GE(Count(KeloLogWith(phone, "Update Date: Sonntag, 1. M"), "Update Date: Sonntag, 1. M"), 1);
}

}  // namespace
