// Appointments and tasks on a phone: added with `ctl pim`, exported by the watcher when the
// store tells it of the change, and drawn by Kelo under the clock in their order and format
// (Kelo's log with DebugOn carries each line's text; the screenshot shows the lines); a passed
// appointment is gone from the next export; the tasks' state brings the task records; and the
// watcher ends its appointment thread within the bound when it closes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <regex>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

const char* kConfig = "HKCU\\Software\\Dovra\\Kelo";

class AppointmentsOnAPhone : public ::testing::Test {
 protected:
  AppointmentsOnAPhone() : phone("wvga", true) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"reg", "set", kConfig, "ShowAppointment", "binary", "03"});
    phone.CtlOk({"reg", "set", kConfig, "DebugOn", "binary", "01"});
    ASSERT_EQ(phone.CtlOk({"reboot"}), "boot=2");
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"wait-window", "Kelo", "5000"});
    // A boot start subscribes the folders after `DelayBootUpMS` (5000 ms).
    ASSERT_TRUE(LogHas("Pexo2.log", "SubNotifyApt", 1, "6000"));
  }
  std::string Log(const char* file) {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/" + file);
  }
  // Whether the log holds `text` `n` times; the clock is moved on by `advanceMs` first.
  bool LogHas(const char* file, const std::string& text, int n, const char* advanceMs = nullptr) {
    if (advanceMs) phone.CtlOk({"time", "advance", advanceMs});
    for (int i = 0; i < 500; ++i) {
      if (testing_support::Count(Log(file), text) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  // Kelo's log from the n-th "GetAP" on.
  std::string LinesOfExport(int n) {
    const std::string log = Log("kelo.log");
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) at = log.find("GetAP", i ? at + 1 : 0);
    return at == std::string::npos ? "" : log.substr(at);
  }
  static std::string AbsoluteTime(time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);  // the phone's wall clock is the host's UTC clock until it is moved
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &tm);
    return text;
  }
  testing_support::DeviceProcess phone;
};

TEST_F(AppointmentsOnAPhone, ThreeAppointmentsShowInStartOrderAndAPassedOneGoes) {
  const time_t now = std::time(nullptr);
  if (now % 86400 > 86400 - 15 * 60) GTEST_SKIP() << "too close to midnight for appointments of today";
  phone.CtlOk({"window", "front", "Kelo"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  const std::string before = std::string(KELO_BUILD_DIR) + "/kelo-appointments-none.png";
  phone.CtlOk({"screenshot", before});

  phone.CtlOk({"pim", "appointment", "add", "today", "today+1", "Holiday", "--all-day"});
  phone.CtlOk({"pim", "appointment", "add", AbsoluteTime(now + 60), AbsoluteTime(now + 120), "Soon"});
  phone.CtlOk({"pim", "appointment", "add", "today+1T09:00", "today+1T10:00", "Dentist", "--location", "Office"});
  phone.CtlOk({"pim", "appointment", "add", "today+3T14:00", "today+3T15:30", "Review"});
  phone.CtlOk({"pim", "task", "add", "Buy milk", "--due", "today", "--importance", "high"});
  phone.CtlOk({"pim", "task", "add", "Call Bob", "--due", "today+2"});

  // The item messages arm the refresh for 3500 ms. Kelo logs each line as it draws it, the
  // third appointment's subject last: the newest export is read once it holds that.
  ASSERT_TRUE(LogHas("kelo.log", "AP2 Tomorrow: Dentist", 1, "4000"));
  std::string lines;
  for (int i = 0; i < 500; ++i) {
    lines = LinesOfExport(testing_support::Count(Log("kelo.log"), "GetAP"));
    if (lines.find("AP2 Tomorrow: Dentist") != std::string::npos) break;
    usleep(10000);
  }
  // With ShowAppointment 3 the fourth appointment is left out.
  EXPECT_NE(lines.find("AP0 Holiday"), std::string::npos) << lines;
  EXPECT_NE(lines.find("AP1 Soon"), std::string::npos) << lines;
  EXPECT_NE(lines.find("AP2 Tomorrow: Dentist"), std::string::npos) << lines;
  EXPECT_NE(lines.find("AP2 9:00a-10:00a (Office)"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Review"), std::string::npos) << lines;

  phone.Ctl({"wait-frames", "2", "1000"});
  const std::string after = std::string(KELO_BUILD_DIR) + "/kelo-appointments-three.png";
  phone.CtlOk({"screenshot", after});
  testing_support::RgbImage none, three;
  ASSERT_TRUE(testing_support::ReadPng(before, &none));
  ASSERT_TRUE(testing_support::ReadPng(after, &three));
  ASSERT_EQ(none.rgb.size(), three.rgb.size());
  // The lines are drawn: light text pixels that were not there in the upper half.
  int appeared = 0;
  for (int y = 0; y < three.height / 2; ++y)
    for (int x = 0; x < three.width; ++x)
      if (three.At(x, y)[0] > 200 && three.At(x, y)[1] > 200 && none.At(x, y)[0] < 150) ++appeared;
  EXPECT_GT(appeared, 200);

  // Three minutes later "Soon" has ended; Kelo asks for an export as it does on a new date.
  const int exports = testing_support::Count(Log("kelo.log"), "GetAP");
  phone.CtlOk({"time", "advance", "180000"});
  phone.CtlOk({"post", "Pexo2", "0x8107", "0", "0"});
  ASSERT_TRUE(LogHas("kelo.log", "GetAP", exports + 1, "4000"));
  ASSERT_TRUE(LogHas("kelo.log", "AP2 Review", 1));
  lines = LinesOfExport(exports + 1);
  EXPECT_EQ(lines.find("Soon"), std::string::npos) << lines;
  EXPECT_NE(lines.find("AP1 Tomorrow: Dentist"), std::string::npos) << lines;
  EXPECT_TRUE(std::regex_search(lines, std::regex("AP2 \\S+ 2:00p-3:30p"))) << lines;

  // The tasks' state (the shell's open-task count) makes the watcher export the tasks.
  phone.CtlOk({"post", "Pexo2", "0x801C", "2", "0"});
  std::string count;
  for (int i = 0; i < 500 && count.find("0x00000002") == std::string::npos; ++i) {
    usleep(10000);
    count = phone.Ctl({"reg", "get", std::string(kConfig) + "\\Tasks", "TaskCount"}).text;
  }
  EXPECT_EQ(count, "dword 0x00000002 2");
  EXPECT_EQ(phone.CtlOk({"reg", "get", std::string(kConfig) + "\\Tasks\\1", "Subject"}), "sz0 Buy milk");
  EXPECT_EQ(phone.CtlOk({"reg", "get", std::string(kConfig) + "\\Tasks\\2", "Subject"}), "sz0 Call Bob");
}

TEST_F(AppointmentsOnAPhone, TheAppointmentThreadEndsWithinItsBoundWhenTheWatcherCloses) {
  phone.CtlOk({"post", "Pexo2", "0x0010", "0", "0"});  // WM_CLOSE without the notice, from the device
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--gone"});
  const std::string log = Log("Pexo2.log");
  EXPECT_NE(log.find("WM_DESTROY end"), std::string::npos) << log;
  EXPECT_EQ(log.find("appointment thread did not end"), std::string::npos) << log;
}

}  // namespace
