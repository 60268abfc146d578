// Values set on the phone with `reg set` are what Kelo uses after a start: its log shows
// the clamped PIN grace time with `DebugOn`, and the display back-end it started from
// `DisplayMode`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/utf.h"
#include "tests/support/device_process.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

// Kelo's log as text, once it holds `until` (or after a bounded wait).
std::string ReadLog(const testing_support::DeviceProcess& phone, const std::string& until) {
  std::string text;
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(phone.fs() + "/Program Files/Kelo/kelo.log", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string wide;
    for (size_t k = 0; k + 1 < raw.size(); k += 2)
      wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(raw[k]) | (static_cast<uint8_t>(raw[k + 1]) << 8)));
    text = platform::Utf16ToUtf8(wide);
    if (text.find(until) != std::string::npos) break;
    usleep(10000);
  }
  return text;
}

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
  std::string log = ReadLog(phone, "Start & Hide=");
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
  std::string log = ReadLog(phone, " D=");
  EXPECT_NE(log.find(" D=2\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("PasswordTime"), std::string::npos) << log;
  EXPECT_EQ(log.find("Start & Hide="), std::string::npos) << log;
}

}  // namespace
