// A phone folder's one running phone: a second start is refused and leaves the first
// phone answering, install waits for the phone to stop, and the phone's programs end with
// the device however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"

namespace {

using testing_support::DeviceProcess;

// The host process ids of the programs `proc list` shows.
std::vector<pid_t> ProgramPids(const DeviceProcess& phone) {
  std::vector<pid_t> pids;
  std::istringstream list(phone.CtlOk({"proc", "list"}));
  for (std::string line; std::getline(list, line);) {
    size_t at = line.find(" pid=");
    if (at != std::string::npos) pids.push_back(static_cast<pid_t>(std::stoi(line.substr(at + 5))));
  }
  return pids;
}

// A process that is gone, or a zombie nobody reaped yet, has ended.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

TEST(PhoneLifecycle, ASecondStartIsRefusedAndTheFirstPhoneStillAnswers) {
  DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::string out;
  EXPECT_EQ(DeviceProcess::RunTool({"start", "--root", phone.root(), "--headless"}, &out), 1);
  EXPECT_NE(out.find("a phone is already running at " + phone.root() + " (process " + std::to_string(phone.pid()) +
                     ")"),
            std::string::npos)
      << out;
  EXPECT_TRUE(phone.Ctl({"status"}).ok);
  EXPECT_TRUE(phone.Ctl({"reg", "get", "HKCU\\ControlPanel\\SoundCategories\\Ring", "InitVol"}).ok);
}

TEST(PhoneLifecycle, InstallOnARunningPhoneSaysToStopItFirst) {
  DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::string out;
  EXPECT_EQ(DeviceProcess::RunTool({"install", "--root", phone.root()}, &out), 1);
  EXPECT_NE(out.find("is running"), std::string::npos) << out;
  EXPECT_NE(out.find("shutdown"), std::string::npos) << out;
  EXPECT_TRUE(phone.Ctl({"status"}).ok);
}

TEST(PhoneLifecycle, AStoppedPhoneStartsAgainAndInstalls) {
  DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.Kill();
  std::string out;
  EXPECT_EQ(DeviceProcess::RunTool({"install", "--root", phone.root()}, &out), 0) << out;
  ASSERT_TRUE(phone.Restart()) << phone.error();
  EXPECT_TRUE(phone.Ctl({"status"}).ok);
}

TEST(PhoneLifecycle, KillingTheDeviceEndsItsPrograms) {
  DeviceProcess phone("qvga", /*autostart=*/true);
  ASSERT_TRUE(phone.ok()) << phone.error();
  ASSERT_TRUE(phone.Ctl({"wait-window", "Pexo2", "5000"}).ok);
  ASSERT_TRUE(phone.Ctl({"wait-window", "Kelo", "5000"}).ok);
  std::vector<pid_t> programs = ProgramPids(phone);
  ASSERT_GE(programs.size(), 2u) << phone.CtlOk({"proc", "list"});
  phone.Kill();
  for (pid_t pid : programs) EXPECT_TRUE(testing_support::Eventually([pid] { return Ended(pid); })) << pid;
}

}  // namespace
