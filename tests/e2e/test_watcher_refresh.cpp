// The settings refresh, the watcher's open interface, end to end: a foreign program may ask
// the watcher to read its settings again, but while the phone is locked that leaves the
// lock screen up and the phone locked; unlocked, Kelo is closed and started again hidden so
// that it reads them too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kWatcher = "\\Program Files\\Kelo\\Pexo2.exe";
const char* kTestPeer = "\\Program Files\\Test\\peer.exe";

class WatcherRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"run", kWatcher});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"time", "advance", "10000"});
    std::filesystem::create_directories(phone.fs() + "/Program Files/Test");
    phone.CtlOk({"push", std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer", kTestPeer});
  }
  std::string WatcherLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/Pexo2.log");
  }
  // The foreign program posts WM_RefreshSetting to the watcher and ends; the watcher's log
  // shows it handled.
  void ForeignRefresh() {
    int before = Count(WatcherLog(), "Message: 0x802B");
    phone.CtlOk({"run", kTestPeer, "hand", std::to_string(0x802B), "1", "0"});
    for (int i = 0; i < 250 && Count(WatcherLog(), "Message: 0x802B") == before; ++i) usleep(20000);
    ASSERT_GT(Count(WatcherLog(), "Message: 0x802B"), before) << WatcherLog();
  }
  std::string Ended() const { return phone.CtlOk({"trace", "dump", "--kind", "ended"}); }

  testing_support::DeviceProcess phone;
};

TEST_F(WatcherRefresh, AForeignRefreshWhileLockedLeavesTheLockScreenUpAndLocked) {
  phone.CtlOk({"key", "power"});
  ASSERT_NE(phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"}), "");
  phone.CtlOk({"key", "power"});
  std::string kelo = phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  ForeignRefresh();
  // The handler logs the message as it takes it and its outcome a moment later.
  for (int i = 0; i < 250 && WatcherLog().find("Settings refreshed while locked") == std::string::npos; ++i)
    usleep(20000);
  EXPECT_NE(WatcherLog().find("Settings refreshed while locked"), std::string::npos) << WatcherLog();
  usleep(300000);
  phone.CtlOk({"time", "advance", "1000"});  // past the hidden restart's time
  EXPECT_EQ(phone.CtlOk({"wait-window", "Kelo", "2000", "--foreground"}), kelo);
  EXPECT_EQ(Ended().find("kelo.exe"), std::string::npos) << Ended();
  // Kelo was not started again: the one lock screen of the boot is the one in front.
  EXPECT_EQ(Count(phone.CtlOk({"trace", "dump", "--kind", "start"}), "kelo.exe"), 1);
}

TEST_F(WatcherRefresh, AForeignRefreshWhileUnlockedRestartsKeloHidden) {
  ForeignRefresh();
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  phone.CtlOk({"time", "advance", "800"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  EXPECT_NE(Ended().find("kelo.exe"), std::string::npos) << Ended();
  std::string starts = phone.CtlOk({"trace", "dump", "--kind", "start"});
  EXPECT_EQ(Count(starts, "\\Program Files\\Kelo\\kelo.exe \"-hide\""), 2) << starts;
}

}  // namespace
