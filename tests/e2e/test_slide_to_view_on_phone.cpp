// Slide to view on a booted phone (the real watcher and Kelo): an SMS arrives, the user taps
// the SMS counter on the locked lock screen ("slide to view") and slides; the phone unlocks
// and the messaging program opens its SMS inbox with the arguments the lock screen gives it
// (without `LockNotification`, so not through the watcher), or, when the user set a program
// for the SMS view slot, that program with its parameters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

using Size = testing_support::ImageSize;
using testing_support::PngSize;

class SlideToViewOnPhone : public ::testing::Test {
 protected:
  SlideToViewOnPhone() : phone("wvga", /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Pexo2", "10000"});
    phone.CtlOk({"reg", "set", kKey, "LockNotification", "binary", "00"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"reboot"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"time", "advance", "10000"});
    std::string answer = phone.CtlOk({"screenshot", phone.root() + "/size.png"});
    width = std::stoi(answer.substr(0, answer.find('x')));
    height = std::stoi(answer.substr(answer.find('x') + 1));
  }

  std::string KeloLog() const { return phone.CtlOk({"log", "kelo"}); }
  bool KeloLogHas(const std::string& what) const {
    for (int i = 0; i < 500; ++i) {
      if (KeloLog().find(what) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }

  // An SMS, the phone locked by its power key, the SMS counter tapped, then the slide.
  void ViewTheSms() {
    phone.CtlOk({"sms", "Anna", "See you at eight"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    // The watcher's delayed wake reached the lock screen and its fade-in is over (it blocks
    // the window thread: a press and release queued behind it would arrive together and be
    // no tap).
    ASSERT_TRUE(KeloLogHas("WM_SETFOCUS 2")) << KeloLog();
    ASSERT_TRUE(KeloLogHas("SetAllTimer")) << KeloLog();
    phone.CtlOk({"wait-frames", "3"});
    usleep(300000);
    // The only counter shown stands at the first counter's place, right above the slider's area.
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    Size notice = PngSize(gfx + "notice.png");
    ASSERT_GT(notice.width, 0);
    const int x = width - 30 * 2 + notice.width / 9 / 2;
    const int y = height - 60 * 2 - notice.height + notice.height / 2;
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(120000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    ASSERT_TRUE(KeloLogHas("UnreadAction 2")) << KeloLog();
    testing_support::RgbImage knob;
    ASSERT_TRUE(testing_support::ReadPng(gfx + "arrows.png", &knob));
    const int rest = width / 2 - 200, end = rest + 304, half = knob.width / 4, row = height - 60;
    phone.CtlOk({"drag", std::to_string(rest + half), std::to_string(row), std::to_string(end + 8 + half),
                 std::to_string(row), "300", "--steps", "15"});
  }
  bool WaitForProcess(const std::string& line) const {
    for (int i = 0; i < 500; ++i) {
      if (phone.CtlOk({"proc", "list"}).find(line) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }

  testing_support::DeviceProcess phone;
  int width = 0, height = 0;
};

TEST_F(SlideToViewOnPhone, TheSmsCounterOpensTheMessagingInbox) {
  ViewTheSms();
  ASSERT_TRUE(WaitForProcess("\\Windows\\tmail.exe \"-service \"SMS\" -open \"inbox\"\""))
      << phone.CtlOk({"proc", "list"}) << KeloLog();
  std::string opened = phone.CtlOk({"trace", "dump", "--kind", "messaging"});
  EXPECT_EQ(Count(opened, "open [-service] [SMS] [-open] [inbox]"), 1) << opened;
  phone.CtlOk({"wait-window", "MessagingWindow", "5000", "--foreground"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
}

TEST_F(SlideToViewOnPhone, TheSlotsProgramOpensInsteadWithItsParameters) {
  std::ofstream(phone.fs() + "/Windows/sms2.exe") << "";
  phone.CtlOk({"reg", "set", kKey + "\\QxVEXE", "2File", "sz", "\\Windows\\sms2.exe"});
  phone.CtlOk({"reg", "set", kKey + "\\QxVEXE", "2Parameters", "sz", "-inbox"});
  ViewTheSms();
  ASSERT_TRUE(WaitForProcess("\\Windows\\sms2.exe \"-inbox\"")) << phone.CtlOk({"proc", "list"});
  EXPECT_EQ(phone.CtlOk({"proc", "list"}).find("tmail.exe"), std::string::npos);
}

}  // namespace
