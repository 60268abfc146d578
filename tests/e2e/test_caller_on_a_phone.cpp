// The caller screen on a booted phone with the real watcher: a call rings (`call incoming`)
// and Kelo shows its caller — a contact's name, the number's label and the contact's picture;
// a withheld number as "unknown" with no SIM name; a caller only on the SIM by the SIM's name;
// the same while unlocked. The slider answers (the call connected), ending the call locks the
// phone again; Ignore silences the ring and leaves the call to the phone program. On the
// high-resolution portrait phone, the normal-resolution one and in landscape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

using Size = testing_support::ImageSize;
using testing_support::PngSize;

class CallerOnAPhone : public ::testing::TestWithParam<const char*> {
 protected:
  CallerOnAPhone() : phone(GetParam(), true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    for (const char* value : {"DebugOn", "CallerID", "Slide2Answer"})
      phone.CtlOk({"reg", "set", kKey, value, "binary", "01"});
    // A red contact picture, and the contact; a caller on the SIM only.
    picture_files::PngSpec spec;
    spec.width = 40;
    spec.height = 40;
    const std::string picture = phone.root() + "/ada.png";
    std::ofstream(picture, std::ios::binary) << picture_files::MakePng(spec, [](int, int) { return 0xFFFF0000u; });
    phone.CtlOk({"pim", "contact", "add", "Ada Lindqvist", "--phone", "mobile:+46701234567", "--picture", picture});
    phone.CtlOk({"sim", "add", "1", "5550100", "Bo on the SIM"});
    phone.CtlOk({"sim", "add", "2", "", "Nobody"});  // an entry without a number
    ASSERT_EQ(phone.CtlOk({"reboot"}), "boot=2");
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
    phone.CtlOk({"time", "advance", "10000"});
  }
  void Lock() {
    phone.CtlOk({"key", "power"});
    ASSERT_TRUE(WaitFor([&] { return WatcherLog().find("Locked ") != std::string::npos; })) << WatcherLog();
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    Measure();
  }
  void Measure() {
    const std::string answer = phone.CtlOk({"screenshot", phone.root() + "/size.png"});
    width = std::stoi(answer.substr(0, answer.find('x')));
    height = std::stoi(answer.substr(answer.find('x') + 1));
    unit = std::string(GetParam()).rfind("qvga", 0) == 0 ? 1 : 2;
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    const Size track = PngSize(gfx + "sliden.png"), knob = PngSize(gfx + "arrows.png");
    const int sliderRowY = height - 60 * unit + (60 * unit - track.height) / 2;
    knobWidth = knob.width / 2;
    knobCentreY = sliderRowY + (track.height - knob.height) / 2 + knob.height / 2;
    rest = width / 2 - 100 * unit;
  }
  template <typename Pred>
  bool WaitFor(Pred done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      usleep(10000);
    }
    return false;
  }
  std::string KeloLog() { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo.log"); }
  std::string WatcherLog() { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/Pexo2.log"); }
  bool KeloLogged(const std::string& text) {
    return WaitFor([&] { return KeloLog().find(text) != std::string::npos; });
  }
  std::string IncomingName() { return phone.CtlOk({"reg", "get", kKey, "IncomingName"}); }
  void SlideToAnswer() {
    const int y = knobCentreY;
    phone.CtlOk({"drag", std::to_string(rest + knobWidth / 2), std::to_string(y),
                 std::to_string(rest + 160 * unit + knobWidth / 2), std::to_string(y), "400", "--steps", "8"});
  }
  bool CallIs(const std::string& state) {
    return WaitFor([&] { return phone.CtlOk({"call", "list"}).find(state) != std::string::npos; });
  }

  testing_support::DeviceProcess phone;
  int width = 0, height = 0, unit = 1, knobWidth = 0, knobCentreY = 0, rest = 0;
};

TEST_P(CallerOnAPhone, AContactRingsWhileLockedIsShownAnsweredAndTheEndLocksAgain) {
  Lock();
  phone.CtlOk({"call", "incoming", "+46701234567", "--callerid-ms", "200"});
  ASSERT_TRUE(KeloLogged("temp missed:+46701234567,Ada Lindqvist")) << KeloLog();
  EXPECT_NE(IncomingName().find("Ada Lindqvist"), std::string::npos);
  EXPECT_NE(KeloLog().find("RunCaller: 1("), std::string::npos);
  // The number's label as the phone reports it reaches the caller screen.
  phone.CtlOk({"post", "Pexo2", "0x804C", "0", "0"});
  EXPECT_TRUE(KeloLogged("Incoming Property: Mobile")) << KeloLog() << WatcherLog();
  // The contact's red picture in the middle of the screen.
  phone.CtlOk({"wait-frames", "2"});
  const std::string shot = phone.root() + "/caller.png";
  phone.CtlOk({"screenshot", shot});
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  const uint8_t* centre = image.At(image.width / 2, image.height / 2);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 60);
  SlideToAnswer();
  ASSERT_TRUE(CallIs("connected")) << phone.CtlOk({"call", "list"}) << KeloLog();
  phone.CtlOk({"call", "end"});
  // The call came in while locked: the phone locks again once it ended.
  EXPECT_NE(phone.CtlOk({"wait-event", "post", "0x804E ", "--timeout", "5000"}), "");
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
}

TEST_P(CallerOnAPhone, AWithheldCallerIsUnknownAndGetsNoSimName) {
  Lock();
  phone.CtlOk({"call", "incoming", "5550199", "--withheld"});
  // No number comes: the watcher names the caller unknown after `DelayUnknownCallerMS`.
  phone.CtlOk({"wait-event", "call", "offering"});
  // Once the watcher has heard the offered call (and armed its timer), the time runs on.
  ASSERT_TRUE(WaitFor([&] { return WatcherLog().find("Incoming=0x1") != std::string::npos; })) << WatcherLog();
  phone.CtlOk({"time", "advance", "6000"});
  ASSERT_TRUE(KeloLogged("temp missed:unknown,")) << KeloLog() << WatcherLog();
  EXPECT_EQ(IncomingName().find("Nobody"), std::string::npos) << IncomingName();
  EXPECT_EQ(KeloLog().find("Nobody"), std::string::npos);
}

TEST_P(CallerOnAPhone, ACallerOnlyOnTheSimIsNamedByIt) {
  Lock();
  phone.CtlOk({"call", "incoming", "+15550100", "--callerid-ms", "200"});
  ASSERT_TRUE(KeloLogged("temp missed:+15550100,Bo on the SIM")) << KeloLog() << WatcherLog();
}

TEST_P(CallerOnAPhone, WhileUnlockedTheCallerScreenComesAndIgnoreLeavesTheCallToThePhone) {
  phone.CtlOk({"reg", "set", kKey, "Slide2Answer", "binary", "00"});
  phone.CtlOk({"reg", "set", kKey, "DpadOn", "binary", "00"});
  phone.CtlOk({"reboot"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  Measure();
  phone.CtlOk({"call", "incoming", "+46701234567", "--callerid-ms", "200"});
  ASSERT_TRUE(KeloLogged("temp missed:+46701234567,Ada Lindqvist")) << KeloLog() << WatcherLog();
  EXPECT_NE(KeloLog().find("RunCaller: 2("), std::string::npos) << KeloLog();
  // A volume key's release silences the ring through the task bar; Ignore (F2) hands the
  // call back to the phone program, which rejects it.
  phone.CtlOk({"key", "volume-up"});
  EXPECT_TRUE(KeloLogged("MuteRing ")) << KeloLog();
  phone.CtlOk({"wait-event", "send", "0x751000", "--timeout", "5000"});
  const std::string sends = phone.CtlOk({"trace", "dump", "--kind", "send"});
  EXPECT_NE(sends.find("HHTaskBar"), std::string::npos) << sends;
  EXPECT_NE(sends.find("0x0312 0x2 0x750000"), std::string::npos) << sends;  // WM_HOTKEY, VK_F6 down
  EXPECT_NE(sends.find("0x0312 0x2 0x751000"), std::string::npos) << sends;  // and up
  phone.CtlOk({"key", "f2"});
  EXPECT_TRUE(WaitFor([&] { return phone.CtlOk({"call", "list"}).find("offering") == std::string::npos; }))
      << phone.CtlOk({"call", "list"});
}

std::string Named(std::string n) {
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Phones, CallerOnAPhone, ::testing::Values("wvga", "qvga", "wvga-landscape"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return Named(i.param); });

}  // namespace
