// The screen going off on time, end to end: with `OffLCD` set and no touch the lock screen
// asks the watcher (a stand-in window here) to blank the display or, without
// `BlankScreen`, to suspend the phone; touching the slider starts the countdown again. The
// phone's clock is moved with `time advance`, so no test waits for the seconds it counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const char* kLocked = "post 0x8019 0x0 0x0 from kelo.exe";
const char* kOffDisplay = "post 0x8002 0x0 0x0 from kelo.exe";
const char* kSuspendRequest = "post 0x8007 0x0 0x0 from kelo.exe";

using phone_waits::KeloLog;
using phone_waits::KeloLogHas;
using phone_waits::StandInGot;
using phone_waits::StandInReceived;
using testing_support::Count;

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
    ASSERT_TRUE(StandInGot(phone, kLocked)) << StandInReceived(phone);
    // The fade-in started the countdown; let the lock screen settle on its frames first.
    ASSERT_TRUE(KeloLogHas(phone, "SetAllTimer")) << KeloLog(phone);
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
  EXPECT_EQ(Count(StandInReceived(phone), kOffDisplay), 0) << StandInReceived(phone);
  Advance(1000);
  EXPECT_TRUE(StandInGot(phone, kOffDisplay)) << StandInReceived(phone);
  EXPECT_EQ(Count(StandInReceived(phone), kSuspendRequest), 0) << StandInReceived(phone);
  EXPECT_TRUE(KeloLogHas(phone, "OFF_LCD_TIMER State=0 AC=0")) << KeloLog(phone);
  // The request also stands in the phone's message trace.
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "post"}).find("0x8002"), std::string::npos);
  // The lock screen's timers stopped with it: nothing more comes.
  Advance(10000);
  EXPECT_EQ(Count(StandInReceived(phone), kOffDisplay), 1) << StandInReceived(phone);
}

TEST_F(ScreenOff, TouchingTheSliderStartsTheCountdownAgain) {
  StartLocked(1);
  Advance(3000);
  // A finger on the slider's knob and off again: the countdown starts from here (once Kelo
  // handled both, which its log shows).
  const int before = Count(KeloLog(phone), "ResetAnimLCD");
  phone.CtlOk({"press", "60", "740"});
  phone.CtlOk({"release", "60", "740"});
  ASSERT_TRUE(KeloLogHas(phone, "ResetAnimLCD", before + 2)) << KeloLog(phone);
  Advance(4000);
  EXPECT_EQ(Count(StandInReceived(phone), kOffDisplay), 0) << StandInReceived(phone);
  Advance(1000);
  EXPECT_TRUE(StandInGot(phone, kOffDisplay)) << StandInReceived(phone);
}

TEST_F(ScreenOff, WithoutBlankScreenThePhoneIsAskedToSuspend) {
  StartLocked(0);
  Advance(5000);
  EXPECT_TRUE(StandInGot(phone, kSuspendRequest)) << StandInReceived(phone);
  EXPECT_EQ(Count(StandInReceived(phone), kOffDisplay), 0) << StandInReceived(phone);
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
