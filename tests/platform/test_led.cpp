// The notification LED calls against the in-process phone: the count from its profile,
// switching LEDs, refused indexes and states, and the timeline the phone keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/led/led.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// Passes the call's own result back, so tests can check refusals as well as successes. The state
// is a signed INT, which lets a test hand in -1.
BOOL SetLed(UINT led, INT state) {
  NLED_SETTINGS_INFO s{};
  s.LedNum = led;
  s.OffOnBlink = state;
  return NLedSetDevice(NLED_SETTINGS_INFO_ID, &s);
}

TEST(LedCalls, CountComesFromTheProfile) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  // Starts at 99 so that the 2 checked below can only have come from the call.
  NLED_COUNT_INFO info{99};
  ASSERT_TRUE(NLedGetDeviceInfo(NLED_COUNT_INFO_ID, &info));
  EXPECT_EQ(info.cLeds, 2u);
  EXPECT_EQ(dev.CtlOk({"led", "info"}), "leds=2 vibrator=1");
}

TEST(LedCalls, BadArgumentsFailWithoutAChange) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  NLED_COUNT_INFO info{};
  EXPECT_FALSE(NLedGetDeviceInfo(1, &info));
  // Read straight after the failed call, before a later one can replace the thread's last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(NLedGetDeviceInfo(NLED_COUNT_INFO_ID, nullptr));
  NLED_SETTINGS_INFO s{};
  EXPECT_FALSE(NLedSetDevice(1, &s));
  EXPECT_FALSE(NLedSetDevice(NLED_SETTINGS_INFO_ID, nullptr));
  EXPECT_FALSE(SetLed(2, NLED_ON));  // the phone has LEDs 0 and 1
  // The states run from 0 (off) to 2 (blink), so 3 and -1 lie just outside either end.
  EXPECT_FALSE(SetLed(0, 3));
  EXPECT_FALSE(SetLed(0, -1));
  // An empty timeline also rules out a change that was made and then undone, which the final
  // states alone would not show.
  EXPECT_EQ(dev.CtlOk({"led"}), "");
  EXPECT_EQ(dev.CtlOk({"led", "state"}), "0 off\n1 off");
}

TEST(LedCalls, ChangesAreKeptInOrderWithTheProgram) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  ASSERT_TRUE(SetLed(0, NLED_BLINK));
  ASSERT_TRUE(SetLed(1, NLED_ON));
  ASSERT_TRUE(SetLed(1, NLED_OFF));
  EXPECT_EQ(dev.CtlOk({"led", "state"}), "0 blink\n1 off");
  std::string timeline = dev.CtlOk({"led"});
  // TICK LED STATE PROGRAM, one change a line.
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at newlines and keeps the last piece: "a\nb" gives "a" at start 0, then "b" at start 2,
  // where no newline is found and the loop ends. A trailing newline would add an empty piece and
  // break the count of 3.
  while (start <= timeline.size()) {
    size_t nl = timeline.find('\n', start);
    lines.push_back(timeline.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  ASSERT_EQ(lines.size(), 3u) << timeline;
  // The tick varies, so only the rest of the line is matched; the leading space keeps the tick's
  // last digit apart from the LED number.
  EXPECT_NE(lines[0].find(" 0 blink kelo.exe"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" 1 on kelo.exe"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" 1 off kelo.exe"), std::string::npos) << lines[2];
  // Only the vibrator's on-off counts as a vibration.
  std::string vibrations = dev.CtlOk({"led", "vibrations"});
  // No newline together with a program name means exactly one entry: LED 1's on and off make one
  // vibration, and LED 0's blink adds none.
  EXPECT_EQ(std::count(vibrations.begin(), vibrations.end(), '\n'), 0) << vibrations;
  EXPECT_NE(vibrations.find(" kelo.exe"), std::string::npos) << vibrations;
  // Clearing empties the timeline but leaves the LEDs as they were.
  dev.CtlOk({"led", "clear"});
  EXPECT_EQ(dev.CtlOk({"led"}), "");
  EXPECT_EQ(dev.CtlOk({"led", "state"}), "0 blink\n1 off");
}

TEST(LedCalls, AVibrationStillOnIsShownAsOn) {
  TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  ASSERT_TRUE(SetLed(1, NLED_ON));
  std::string vibrations = dev.CtlOk({"led", "vibrations"});
  EXPECT_NE(vibrations.find(" on kelo.exe"), std::string::npos) << vibrations;
  EXPECT_FALSE(dev.Ctl({"led", "bogus"}).ok);
}

}  // namespace
