// The screen going off on time, end to end: with `OffLCD` set and no touch the lock screen
// asks the watcher (a stand-in window here) to blank the display or, without
// `BlankScreen`, to suspend the phone; touching the slider starts the countdown again. The
// phone's clock is moved with `time advance`, so no test waits for the seconds it counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/utf.h"
#include "tests/support/device_process.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const char* kLocked = "post 0x8019 0x0 0x0 from kelo.exe";
const char* kOffDisplay = "post 0x8002 0x0 0x0 from kelo.exe";
const char* kSuspendRequest = "post 0x8007 0x0 0x0 from kelo.exe";

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ScreenOff : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }

  // Kelo with the screen-off time and blank mode, faded in over a stand-in watcher.
  void StartLocked(int blankScreen) {
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "OffLCD", "binary", "05"});
    phone.CtlOk({"reg", "set", kKey, "BlankScreen", "binary", blankScreen ? "01" : "00"});
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"run", kKelo});
    ASSERT_TRUE(WatcherGot(kLocked)) << Received();
    // The fade-in started the countdown; let the lock screen settle on its frames first.
    ASSERT_TRUE(LogHas("SetAllTimer")) << Log();
  }
  std::string Received() const { return phone.CtlOk({"received", "Pexo2"}); }
  bool WatcherGot(const std::string& what, int n = 1) const {
    for (int i = 0; i < 500; ++i) {
      if (Count(Received(), what) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  std::string Log() const {
    std::ifstream in(phone.fs() + "/Program Files/Kelo/kelo.log", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string wide;
    for (size_t k = 0; k + 1 < raw.size(); k += 2)
      wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(raw[k]) | (static_cast<uint8_t>(raw[k + 1]) << 8)));
    return platform::Utf16ToUtf8(wide);
  }
  bool LogHas(const std::string& what, int n = 1) const {
    for (int i = 0; i < 500; ++i) {
      if (Count(Log(), what) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  // Moves the phone's clock on and gives Kelo a moment to handle its due timers (the
  // watcher's stand-in then has what Kelo posted).
  void Advance(int ms) {
    phone.CtlOk({"time", "advance", std::to_string(ms)});
    phone.CtlOk({"windows"});  // a round trip; Kelo's timer runs on its own thread
    usleep(100000);
  }
  testing_support::DeviceProcess phone;
};

TEST_F(ScreenOff, WithoutATouchTheDisplayIsBlankedAfterItsTime) {
  StartLocked(1);
  Advance(4000);
  EXPECT_EQ(Count(Received(), kOffDisplay), 0) << Received();
  Advance(1000);
  EXPECT_TRUE(WatcherGot(kOffDisplay)) << Received();
  EXPECT_EQ(Count(Received(), kSuspendRequest), 0) << Received();
  EXPECT_TRUE(LogHas("OFF_LCD_TIMER State=0 AC=0")) << Log();
  // The request also stands in the phone's message trace.
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "post"}).find("0x8002"), std::string::npos);
  // The lock screen's timers stopped with it: nothing more comes.
  Advance(10000);
  EXPECT_EQ(Count(Received(), kOffDisplay), 1) << Received();
}

TEST_F(ScreenOff, TouchingTheSliderStartsTheCountdownAgain) {
  StartLocked(1);
  Advance(3000);
  // A finger on the slider's knob and off again: the countdown starts from here (once Kelo
  // handled both, which its log shows).
  const int before = Count(Log(), "ResetAnimLCD");
  phone.CtlOk({"press", "60", "740"});
  phone.CtlOk({"release", "60", "740"});
  ASSERT_TRUE(LogHas("ResetAnimLCD", before + 2)) << Log();
  Advance(4000);
  EXPECT_EQ(Count(Received(), kOffDisplay), 0) << Received();
  Advance(1000);
  EXPECT_TRUE(WatcherGot(kOffDisplay)) << Received();
}

TEST_F(ScreenOff, WithoutBlankScreenThePhoneIsAskedToSuspend) {
  StartLocked(0);
  Advance(5000);
  EXPECT_TRUE(WatcherGot(kSuspendRequest)) << Received();
  EXPECT_EQ(Count(Received(), kOffDisplay), 0) << Received();
}

TEST_F(ScreenOff, ThePowerKeySwitchesTheDisplayOffAndOn) {
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
  phone.CtlOk({"key", "power"});
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  std::string trace = phone.CtlOk({"trace", "dump", "--kind", "display-power"});
  EXPECT_NE(trace.find("off"), std::string::npos) << trace;
}

}  // namespace
