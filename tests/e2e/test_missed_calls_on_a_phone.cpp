// The missed-call panel on a booted phone (the real watcher and Kelo): three missed calls in
// the call log (a contact's with its picture, a withheld caller's, an unknown number's) and
// the phone's missed-call count; a tap on the missed-calls counter opens the panel over the
// lock screen, the contact's picture in the first row; a call that rings (its caller screen
// closes the panel) and ends unanswered is logged by the phone, counted, and heads the list
// the next time the panel opens, without a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::RgbImage;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kWidth = 480, kHeight = 800, kUnit = 2;  // wvga

class MissedCallsOnAPhone : public ::testing::Test {
 protected:
  MissedCallsOnAPhone() : phone("wvga", /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    for (const char* name : {"DebugOn", "CallerID"}) phone.CtlOk({"reg", "set", kKey, name, "binary", "01"});
    for (const char* name : {"OffLCD", "ACOffLCD"}) phone.CtlOk({"reg", "set", kKey, name, "binary", "00"});
    phone.CtlOk({"time", "zone", "0"});
    phone.CtlOk({"time", "set-local", "2026-12-24T18:30"});
    picture_files::PngSpec spec;
    spec.width = 40;
    spec.height = 40;
    const std::string picture = phone.root() + "/ada.png";
    // Red, with a blue left edge: the box keys out the colour of the picture's first pixel.
    std::ofstream(picture, std::ios::binary)
        << picture_files::MakePng(spec, [](int x, int) { return x < 4 ? 0xFF0000FFu : 0xFFFF0000u; });
    phone.CtlOk({"pim", "contact", "add", "Ada Lindqvist", "--phone", "mobile:+46701234567", "--picture", picture});
    phone.CtlOk({"calllog", "add", "+46701234567", "--name", "Ada Lindqvist", "--label", "Mobile", "--time",
                 "todayT10:00"});
    phone.CtlOk({"calllog", "add", "", "--time", "today-1T23:59"});
    phone.CtlOk({"calllog", "add", "5550199", "--time", "2026-12-20T09:15"});
    phone.CtlOk({"calllog", "add", "5550111", "--answered", "--time", "todayT11:00"});
    phone.CtlOk({"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "3"});
  }

  void BootAndLock() {
    phone.CtlOk({"reboot"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"time", "advance", "10000"});
    Relock();
  }
  // The power key off and on: the lock screen is up and locked again.
  void Relock() {
    phone.CtlOk({"trace", "clear"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-event", "post", "0x8019 0x0 0x0", "--timeout", "5000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"});
  }

  // A tap on the missed-calls counter, the only counter shown: the right-most icon of the
  // counter row above the bottom area.
  void TapMissedCallsCounter() {
    RgbImage notice;
    ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/notice.png", &notice));
    const int cell = notice.width / 9;
    const int x = kWidth - 30 * kUnit + cell / 2, y = kHeight - 60 * kUnit - notice.height / 2;
    // A tap lasts more than 50 ms of the phone's time from when Kelo took the press.
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(100000);
    phone.CtlOk({"time", "advance", "100"});
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
  }

  RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "8", "2000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }

  // The first row of the screen with a run of the contact's red as wide as its picture; -1
  // when there is none.
  static int RedPictureTop(const RgbImage& image) {
    for (int y = 0; y < image.height; ++y) {
      int red = 0;
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.At(x, y);
        red += p[0] > 200 && p[1] < 60 && p[2] < 60;
      }
      if (red >= 20 * kUnit) return y;
    }
    return -1;
  }

  testing_support::DeviceProcess phone;
};

TEST_F(MissedCallsOnAPhone, TheCounterOpensTheListAndANewMissedCallHeadsItWithoutARestart) {
  BootAndLock();
  ASSERT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_PHONEMISSEDCALLS 3")) << phone_waits::KeloLog(phone);
  EXPECT_EQ(RedPictureTop(Shot("locked")), -1);

  TapMissedCallsCounter();
  std::string log = phone_waits::KeloLogWith(phone, "MissedCall loading gfx End 1");
  ASSERT_NE(log.find("MissedCall loading gfx End 1"), std::string::npos) << log;
  // The answered call among them is read and passed over: four records read for three rows.
  EXPECT_EQ(testing_support::Count(log, "MissedCall loading gfx 3"), 4 + 1) << log;  // and the count line
  const RgbImage first = Shot("panel");
  const int firstTop = RedPictureTop(first);
  ASSERT_GT(firstTop, 0) << "the contact's picture is not on the screen";
  EXPECT_LT(firstTop, kHeight - 60 * kUnit);

  // A call rings (its caller screen closes the panel) and ends unanswered: the phone logs it
  // and counts it, and the lock screen comes back.
  phone.CtlOk({"time", "advance", "60000"});
  const int fades = testing_support::Count(phone_waits::KeloLog(phone), "FadeInStart");
  phone.CtlOk({"call", "incoming", "5550123", "--callerid-ms", "100"});
  ASSERT_TRUE(phone_waits::KeloLogHas(phone, "RunCaller: 1(")) << phone_waits::KeloLog(phone);
  phone.CtlOk({"call", "end"});
  ASSERT_TRUE(phone_waits::KeloLogHas(phone, "WM_CHANGE_PHONEMISSEDCALLS 4")) << phone_waits::KeloLog(phone);
  EXPECT_NE(phone.CtlOk({"calllog", "list"}).find("missed utc=2026-12-24T18:3"), std::string::npos);
  // The call came while locked: the lock screen locks again.
  ASSERT_TRUE(phone_waits::KeloLogHas(phone, "FadeInStart", fades + 1)) << phone_waits::KeloLog(phone);
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  phone.Ctl({"wait-frames", "10", "2000"});

  TapMissedCallsCounter();
  log = phone_waits::KeloLogWith(phone, "MissedCall loading gfx End 1", 2);
  ASSERT_NE(log.find("MissedCall loading gfx 4"), std::string::npos) << log;
  const int secondTop = RedPictureTop(Shot("panel-again"));
  // The new call heads the list: the contact's row is one row lower than before (the box
  // grew by a row, so it is centred a half row higher).
  EXPECT_GT(secondTop, firstTop + 5 * kUnit) << firstTop << " " << secondTop;
}

}  // namespace
