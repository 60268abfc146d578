// The sleep timer on a booted phone (the real watcher and Kelo) with the phone's clock moved
// by hand: the end the settings program stores (SleepTimer, local time) and announces
// (WM_ADD_SLEEPTIMER) becomes one queued user notification for the watcher's named event;
// at the end the music player is paused and closed and the phone goes to sleep. A timer
// deleted and announced again before its end leaves nothing queued, and its end passes
// without a pause or a switch-off. An end less than 5 s ahead is not armed and the value
// goes; exactly 5 s ahead is armed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kNow = "2027-03-14T22:00:00";
// Seconds from 1 January 1601 to 2027-03-14 22:00:00.
constexpr int64_t kNowSeconds1601 = 11644473600LL + 1805061600LL;
constexpr unsigned kAddSleepTimer = 0x8061;
const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";

// A FILETIME `seconds` after kNow as the registry's hex bytes (little-endian).
std::string FiletimeHex(int64_t seconds) {
  uint64_t ft = static_cast<uint64_t>(kNowSeconds1601 + seconds) * 10000000ull;
  std::string out;
  char b[3];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>((ft >> (8 * i)) & 0xFF));
    out += b;
  }
  return out;
}

class SleepTimer : public ::testing::Test {
 protected:
  SleepTimer() : phone("wvga", /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"push", std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer", kSettings});
    phone.CtlOk({"time", "set-local", kNow});
    phone.CtlOk({"time", "advance", "10000"});
  }

  // The end `seconds` from kNow stored and announced; the clock is 10 s past kNow then.
  void Announce(int64_t seconds) {
    phone.CtlOk({"reg", "set", kKey, "SleepTimer", "binary", FiletimeHex(seconds)});
    Post();
  }
  // WM_ADD_SLEEPTIMER from the settings program: a test program in its place hands it on
  // to the watcher and ends.
  void Post() {
    phone.CtlOk({"run", kSettings, "hand", std::to_string(kAddSleepTimer), "1", "0"});
  }
  // Whether the user-notification trace shows `what` `n` times, waiting for it.
  bool Traced(const std::string& what, int n = 1) {
    for (int i = 0; i < 500; ++i) {
      if (Count(phone.CtlOk({"trace", "dump", "--kind", "usernotify"}), what) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  std::string Queue() { return phone.CtlOk({"usernotify", "list"}); }
  bool SleepTimerStored() { return phone.Ctl({"reg", "get", kKey, "SleepTimer"}).ok; }
  bool WaitSleepTimerGone() {
    for (int i = 0; i < 500 && SleepTimerStored(); ++i) usleep(10000);
    return !SleepTimerStored();
  }
  bool FenuRuns() { return phone.CtlOk({"proc", "list"}).find("fenu.exe") != std::string::npos; }
  std::string FenuCommands() { return phone.CtlOk({"trace", "dump", "--kind", "music"}); }

  testing_support::DeviceProcess phone;
};

TEST_F(SleepTimer, AtItsEndTheMusicIsPausedAndClosedAndThePhoneSleeps) {
  phone.CtlOk({"music", "play", "Night Song"});
  ASSERT_TRUE(FenuRuns());
  Announce(10 * 60);
  ASSERT_TRUE(Traced("add"));
  EXPECT_EQ(Count(Queue(), "queued \\\\.\\Notifications\\NamedEvents\\Pexo2Notify"), 1) << Queue();
  phone.CtlOk({"time", "advance", std::to_string(10 * 60 * 1000 - 10000 - 5000)});
  usleep(300000);
  EXPECT_TRUE(FenuRuns());  // shortly before the end nothing has happened
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), 0u);
  phone.CtlOk({"time", "advance", "5000"});
  ASSERT_TRUE(Traced("fire"));
  for (int i = 0; i < 500 && FenuRuns(); ++i) usleep(10000);
  EXPECT_FALSE(FenuRuns()) << phone.CtlOk({"proc", "list"});
  EXPECT_NE(FenuCommands().find("pause"), std::string::npos) << FenuCommands();
  // Two seconds later the phone goes to sleep.
  phone.CtlOk({"time", "advance", "2500"});
  for (int i = 0; i < 500 && phone.CtlOk({"display", "power"}) == "on"; ++i) usleep(10000);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), std::string::npos) << phone.CtlOk({"power"});
}

TEST_F(SleepTimer, DeletedBeforeItsEndNothingHappens) {
  phone.CtlOk({"music", "play", "Night Song"});
  Announce(10 * 60);
  ASSERT_TRUE(Traced("add"));
  phone.CtlOk({"reg", "delete", kKey, "SleepTimer"});
  Post();
  ASSERT_TRUE(Traced("clear"));
  usleep(300000);
  EXPECT_EQ(Queue(), "");
  phone.CtlOk({"time", "advance", std::to_string(11 * 60 * 1000)});
  usleep(500000);
  phone.CtlOk({"time", "advance", "3000"});
  usleep(500000);
  EXPECT_TRUE(FenuRuns());
  EXPECT_EQ(FenuCommands().find("pause"), std::string::npos) << FenuCommands();
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), 0u) << phone.CtlOk({"power"});
}

TEST_F(SleepTimer, AnEndTooCloseIsNotArmedAndItsValueGoes) {
  // The clock stands 10 s past kNow (and runs on): 16 s from kNow is armed, 14 s is not.
  Announce(16);
  ASSERT_TRUE(Traced("add"));
  EXPECT_TRUE(SleepTimerStored());
  Announce(14);
  ASSERT_TRUE(Traced("clear"));
  EXPECT_TRUE(WaitSleepTimerGone());
  EXPECT_EQ(Queue(), "");
}

}  // namespace
