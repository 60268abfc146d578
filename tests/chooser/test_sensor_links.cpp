// The chooser's links to the maker's sensors: found and started on a phone that has them
// (the G-sensor's tilts and the wheel's steps then reach the window) and stopped at the close;
// on a phone whose sensor service is not running the start fails without taking the
// service's event name, and the close then signals nothing; a wheel library without its close
// function opens nothing.
#include <gtest/gtest.h>

#include "chooser/sensors/sensor_links.h"
#include "chooser/window/chooser_state.h"
#include "messages/message_numbers.h"
#include "platform/kernel/modules.h"
#include "platform/windows/window.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/eventually.h"

namespace {

// The wParam of the first message `msg` that reaches the chooser's window, or -1.
int64_t Received(UINT msg) {
  int64_t got = -1;
  testing_support::Eventually([&] {
    MSG m;
    if (PeekMessageW(&m, ChooserState.MainWindow, msg, msg, PM_REMOVE)) got = static_cast<int64_t>(m.wParam);
    return got >= 0;
  });
  return got;
}

class SensorLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { SensorLinks = SensorLinkValues{}; }
  void TearDown() override { SensorLinks = SensorLinkValues{}; }
};

TEST_F(SensorLinksTest, OnASensorPhoneTiltsAndWheelStepsReachTheWindowUntilTheClose) {
  chooser_phone::ChooserPhone phone("wvga-sensors");
  ASSERT_TRUE(phone.ok()) << phone.error();
  DetectSensors();
  ASSERT_EQ(ChooserState.GSensorPresent, 1);
  ASSERT_EQ(ChooserState.WheelPresent, 1);
  StartSensors();
  EXPECT_EQ(SensorLinks.GSensorStarted, 1);

  phone.device().CtlOk({"tilt", "2"});
  EXPECT_EQ(Received(WM_GSensorChanged), 2);
  EXPECT_EQ(phone.device().CtlOk({"wheel", "ccw"}).rfind("ccw 1 to ", 0), 0u);
  EXPECT_EQ(Received(WM_NavWheel) & 0xF00, 0x900);

  StopSensors();
  EXPECT_EQ(SensorLinks.GSensorStarted, 0);
  EXPECT_EQ(phone.device().CtlOk({"tilt", "1"}), "not reported: the sensor service is not started");
  EXPECT_EQ(phone.device().CtlOk({"wheel", "cw"}), "not reported: the wheel is not open");
}

TEST_F(SensorLinksTest, WithoutARunningServiceTheStartFailsAndLeavesTheEventNamesFree) {
  // The sensor's value is there, but no service made its events.
  chooser_phone::ChooserPhone phone("wvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.device().CtlOk({"reg", "set", "HKLM\\Software\\HTC\\HTCSensor\\GSensor", "EventChanged", "dword", "0"});
  DetectSensors();
  ASSERT_EQ(ChooserState.GSensorPresent, 1);
  EXPECT_EQ(ChooserState.WheelPresent, 0);
  DWORD value = 7;
  EXPECT_FALSE(InitGSensor(ChooserState.MainWindow, &value));
  EXPECT_EQ(SensorLinks.GSensorNotify, nullptr);
  // The event made by the try is closed again: the name does not stay taken.
  EXPECT_FALSE(phone.device().Ctl({"event", "HTC_GSENSOR_SERVICESTART", "state"}).ok);
  // The close after a failed start signals no stop event (none is made either).
  StopSensors();
  EXPECT_FALSE(phone.device().Ctl({"event", "HTC_GSENSOR_SERVICESTOP", "state"}).ok);
}

TEST_F(SensorLinksTest, AWheelLibraryWithoutItsCloseFunctionOpensNothing) {
  chooser_phone::ChooserPhone phone("wvga-sensors");
  ASSERT_TRUE(phone.ok()) << phone.error();
  ASSERT_TRUE(platform::modules::RegisterExport(u"HTCAPI.dll", u"HTCNavClose", nullptr));
  EXPECT_FALSE(InitSensorGesture(ChooserState.MainWindow));
  EXPECT_EQ(SensorLinks.NavClose, nullptr);
  EXPECT_TRUE(CloseSensorGesture());
  EXPECT_EQ(phone.device().CtlOk({"wheel", "cw"}), "not reported: the wheel is not open");
  platform::modules::RegisterExport(u"HTCAPI.dll", u"HTCNavClose", platform::modules::AsExport(&HTCNavClose));
}

}  // namespace
