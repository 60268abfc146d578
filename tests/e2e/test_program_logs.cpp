// The programs' logs through `ctl log`: a program's UTF-16 log as UTF-8 text, its last
// lines, and a followed log that goes on as the program writes and starts again.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "device/ctl_client.h"
#include "tests/support/device_process.h"
#include "tests/support/eventually.h"

namespace {

const char* kWatcher = "\\Program Files\\Kelo\\Pexo2.exe";

std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

class ProgramLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"run", kWatcher});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    ASSERT_TRUE(testing_support::Eventually(
        [this] { return phone.Ctl({"log", "pexo2"}).text.find("Boot Tick") != std::string::npos; }));
  }
  std::string LogFile() const { return phone.fs() + "/Program Files/Kelo/Pexo2.log"; }
  testing_support::DeviceProcess phone{"qvga"};
};

TEST_F(ProgramLogs, ALogReadsAsUtf8TextAndItsLastLines) {
  std::string all = phone.CtlOk({"log", "pexo2"});
  EXPECT_EQ(all.find('\r'), std::string::npos);
  EXPECT_EQ(all.find('\0'), std::string::npos);
  EXPECT_NE(all.find("Boot Tick"), std::string::npos) << all;
  std::string last = phone.CtlOk({"log", "pexo2", "--lines", "1"});
  EXPECT_EQ(last.find('\n'), std::string::npos) << last;
  EXPECT_NE(all.find(last), std::string::npos);
  device::CtlResult none = phone.Ctl({"log", "chooser"});
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.text.find("chooser has not run"), std::string::npos) << none.text;
}

TEST_F(ProgramLogs, AFollowedLogGoesOnAsItGrowsAndWhenTheProgramStartsAgain) {
  std::mutex m;
  std::string seen;
  std::thread follower([&] {
    device::SendControl(phone.root(), {"log", "pexo2", "--follow"}, [&](const std::string& part) {
      std::lock_guard<std::mutex> g(m);
      seen += part;
    });
  });
  auto saw = [&](const std::string& text) {
    return testing_support::Eventually([&] {
      std::lock_guard<std::mutex> g(m);
      return seen.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(saw("Boot Tick"));
  std::ofstream(LogFile(), std::ios::binary | std::ios::app) << Utf16("12:00:00 \tappended line\r\n");
  EXPECT_TRUE(saw("appended line\n"));
  // A new start writes a new log: it is followed from its beginning.
  std::ofstream(LogFile(), std::ios::binary | std::ios::trunc) << "\xFF\xFE" << Utf16("12:00:01 \tfresh start\r\n");
  EXPECT_TRUE(saw("fresh start\n"));
  phone.Kill();  // the follow ends with its device
  follower.join();
}

}  // namespace
