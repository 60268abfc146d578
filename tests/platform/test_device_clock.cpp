// The phone's clock, zone and battery as the programs read them: `time set-local`, `time
// zone` with a daylight rule and `battery` reach GetLocalTime, GetSystemTime,
// GetTimeZoneInformation and GetSystemPowerStatusEx through the system block.
#include <gtest/gtest.h>

#include "platform/power/power_status.h"
#include "platform/time/time_conversion.h"
#include "tests/support/test_device.h"

namespace {

class DeviceClock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dev.ok()) << dev.error(); }
  testing_support::TestDevice dev{"qvga"};
};

TEST_F(DeviceClock, SetLocalTimeIsWhatTheProgramsRead) {
  dev.CtlOk({"time", "set-local", "2026-12-24T18:30:00"});
  SYSTEMTIME local;
  GetLocalTime(&local);
  EXPECT_EQ(local.wYear, 2026);
  EXPECT_EQ(local.wMonth, 12);
  EXPECT_EQ(local.wDay, 24);
  EXPECT_EQ(local.wHour, 18);
  EXPECT_EQ(local.wMinute, 30);
  EXPECT_EQ(local.wDayOfWeek, 4);  // a Thursday
  EXPECT_NE(dev.CtlOk({"time"}).find("local=2026-12-24T18:30"), std::string::npos);
}

TEST_F(DeviceClock, AZoneWithADaylightRuleGivesTheBiasOfItsSeason) {
  // An hour east of UTC, daylight time from the last Sunday of March to the last of October.
  dev.CtlOk({"time", "zone", "-60", "--dst", "3.5.0/2,10.5.0/3"});
  struct Case {
    const char* local;
    DWORD id;
    int utcHour;
  } cases[] = {{"2026-07-01T12:00", TIME_ZONE_ID_DAYLIGHT, 10}, {"2026-01-15T12:00", TIME_ZONE_ID_STANDARD, 11},
               {"2026-03-29T01:30", TIME_ZONE_ID_STANDARD, 0},  {"2026-03-29T03:30", TIME_ZONE_ID_DAYLIGHT, 1}};
  for (const Case& c : cases) {
    dev.CtlOk({"time", "set-local", c.local});
    TIME_ZONE_INFORMATION zone;
    EXPECT_EQ(GetTimeZoneInformation(&zone), c.id) << c.local;
    EXPECT_EQ(zone.Bias, -60);
    EXPECT_EQ(zone.DaylightBias, -60);
    EXPECT_EQ(zone.DaylightDate.wMonth, 3);
    EXPECT_EQ(zone.DaylightDate.wDay, 5);  // the last
    EXPECT_EQ(zone.StandardDate.wMonth, 10);
    EXPECT_EQ(zone.StandardDate.wHour, 3);
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wHour, c.utcHour) << c.local;
  }
  // Without a rule the zone is its bias alone.
  dev.CtlOk({"time", "zone", "300"});
  TIME_ZONE_INFORMATION zone;
  EXPECT_EQ(GetTimeZoneInformation(&zone), TIME_ZONE_ID_UNKNOWN);
  EXPECT_EQ(zone.Bias, 300);
}

TEST_F(DeviceClock, AZoneChangeKeepsTheUtcTimeAndMovesTheLocalClock) {
  dev.CtlOk({"time", "zone", "0"});
  dev.CtlOk({"time", "set-local", "2026-06-01T12:00"});
  dev.CtlOk({"time", "zone", "-120"});
  SYSTEMTIME local, utc;
  GetLocalTime(&local);
  GetSystemTime(&utc);
  EXPECT_EQ(local.wHour, 14);
  EXPECT_EQ(utc.wHour, 12);
}

TEST_F(DeviceClock, TheBatteryIsWhatThePowerStatusReports) {
  SYSTEM_POWER_STATUS_EX status;
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
  EXPECT_EQ(status.BatteryLifePercent, 100);
  dev.CtlOk({"battery", "15", "--ac", "0"});
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_OFFLINE);
  EXPECT_EQ(status.BatteryLifePercent, 15);
  dev.CtlOk({"battery", "80", "--ac", "255"});
  ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.ACLineStatus, AC_LINE_UNKNOWN);
  EXPECT_EQ(status.BatteryLifePercent, 80);
  EXPECT_EQ(dev.CtlOk({"battery"}), "percent=80 ac=255");
  EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));
}

}  // namespace
