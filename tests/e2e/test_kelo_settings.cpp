// Values set on the phone with `reg set` are what Kelo uses after a start: its log shows
// the clamped PIN grace time with `DebugOn`, and the display back-end it started from
// `DisplayMode`.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"

namespace {

using phone_waits::KeloLogWith;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

void StartKelo(testing_support::DeviceProcess& phone) {
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  phone.CtlOk({"run", "\\Program Files\\Kelo\\kelo.exe"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
}

TEST(KeloSettings, ValuesSetOnThePhoneAreUsedAfterAStart) {
  testing_support::DeviceProcess phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  phone.CtlOk({"reg", "set", kKey, "PasswordTime", "dword", "100000"});
  phone.CtlOk({"reg", "set", kKey, "DisplayMode", "binary", "07"});  // beyond the last back-end: GDI
  StartKelo(phone);
  std::string log = KeloLogWith(phone, "Start & Hide=");
  EXPECT_NE(log.find("\tPasswordTime 86400\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" D=3\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\tStart & Hide=0\r\n"), std::string::npos) << log;
}

TEST(KeloSettings, WithoutDebugOnOnlyTheStartUpLinesAreWritten) {
  testing_support::DeviceProcess phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "00"});
  phone.CtlOk({"reg", "set", kKey, "PasswordTime", "dword", "300"});
  phone.CtlOk({"reg", "set", kKey, "DisplayMode", "binary", "01"});  // DirectDraw
  StartKelo(phone);
  std::string log = KeloLogWith(phone, " D=");
  EXPECT_NE(log.find(" D=2\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("PasswordTime"), std::string::npos) << log;
  EXPECT_EQ(log.find("Start & Hide="), std::string::npos) << log;
}

}  // namespace
