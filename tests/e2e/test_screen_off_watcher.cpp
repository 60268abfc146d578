// The screen going off on time with the real watcher, end to end: Kelo's blank request makes
// the watcher switch the display off, its suspend request makes the phone suspend, and a
// music player keeps the phone awake with only the display off. A foreign program cannot
// switch the phone off. The phone's clock is moved with `time advance`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/log_files.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kWatcher = "\\Program Files\\Kelo\\Pexo2.exe";
const char* kTestPeer = "\\Program Files\\Test\\peer.exe";

using phone_waits::KeloLog;
using phone_waits::KeloLogHas;

class ScreenOffWithTheWatcher : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }

  // The system's own start on battery, with the screen-off time and blank mode set
  // beforehand; then the power key off and on, so that the lock screen is up, the display on
  // and the watcher's delayed wake-up has reached Kelo (its countdown starts there).
  void StartLockedAndOn(int blankScreen) {
    phone.CtlOk({"battery", "50", "--ac", "0"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "OffLCD", "binary", "05"});
    phone.CtlOk({"reg", "set", kKey, "BlankScreen", "binary", blankScreen ? "01" : "00"});
    phone.CtlOk({"run", kWatcher});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    // Past the first seconds after boot, in which a wake counts as following an unlock.
    phone.CtlOk({"time", "advance", "10000"});
    phone.CtlOk({"key", "power"});
    ASSERT_NE(phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"}), "")
        << phone.CtlOk({"trace", "dump", "--kind", "post"});
    phone.CtlOk({"key", "power"});
    ASSERT_EQ(phone.CtlOk({"display", "power"}), "on");
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"time", "advance", "1000"});
    ASSERT_TRUE(KeloLogHas(phone, "WM_SETFOCUS 2")) << KeloLog(phone);
    ASSERT_TRUE(KeloLogHas(phone, "SetAllTimer")) << KeloLog(phone);
  }
  // Moves the phone's clock on in quarter seconds, as time passes on a phone, giving the
  // programs a moment after each step to handle their due timers: a timer one program arms in
  // answer to another's then starts at the tick it would have on a phone, however loaded the
  // machine is.
  void Advance(int ms) {
    for (int done = 0; done < ms; done += 250) {
      phone.CtlOk({"time", "advance", std::to_string(std::min(250, ms - done))});
      phone.CtlOk({"windows"});
      usleep(20000);
    }
    usleep(200000);
  }
  // Waits a while for the display to answer `state`.
  bool DisplayBecomes(const std::string& state) {
    for (int i = 0; i < 100; ++i) {
      if (phone.CtlOk({"display", "power"}) == state) return true;
      usleep(20000);
    }
    return false;
  }
  std::string PowerState() { return phone.CtlOk({"power"}); }
  std::string WatcherLog() { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/Pexo2.log"); }
  // Whether a post from `from` to the window of class and title `to` with `message` is in
  // the trace.
  bool Posted(const std::string& from, const std::string& to, const std::string& message) {
    std::string posts = phone.CtlOk({"trace", "dump", "--kind", "post"});
    std::string head = "post " + from + " " + to + " \"" + to + "\" ";
    for (size_t at = posts.find(head); at != std::string::npos; at = posts.find(head, at + 1)) {
      std::string line = posts.substr(at, posts.find('\n', at) - at);
      if (line.find(" " + message + " ") != std::string::npos) return true;
    }
    return false;
  }

  testing_support::DeviceProcess phone;
};

TEST_F(ScreenOffWithTheWatcher, TheDisplayGoesDarkWhenTheScreenOffTimeHasPassed) {
  StartLockedAndOn(1);
  Advance(3000);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  Advance(2500);
  EXPECT_TRUE(DisplayBecomes("off")) << phone.CtlOk({"trace", "dump", "--kind", "post"});
  // Only the display went: the phone itself stays on.
  EXPECT_EQ(PowerState().rfind("on", 0), 0u) << PowerState();
}

TEST_F(ScreenOffWithTheWatcher, WithoutBlankScreenThePhoneSuspends) {
  StartLockedAndOn(0);
  Advance(5500);
  EXPECT_TRUE(DisplayBecomes("off"));
  for (int i = 0; i < 100 && PowerState().rfind("suspended", 0) != 0; ++i) usleep(20000);
  EXPECT_EQ(PowerState().rfind("suspended", 0), 0u) << PowerState();
}

TEST_F(ScreenOffWithTheWatcher, AMusicPlayerKeepsTheLockedPhoneFromSuspending) {
  phone.CtlOk({"proc", "start", "wmplayer.exe"});
  StartLockedAndOn(0);
  Advance(5500);
  EXPECT_TRUE(DisplayBecomes("off")) << phone.CtlOk({"trace", "dump", "--kind", "post"});
  usleep(200000);
  EXPECT_EQ(PowerState().rfind("on", 0), 0u) << PowerState();
  // The watcher answered the suspend request by blanking only (its own WM_OffDisplay, which
  // stays in its process): Kelo was not told to switch off.
  EXPECT_TRUE(Posted("kelo.exe", "Pexo2", "0x8007")) << phone.CtlOk({"trace", "dump", "--kind", "post"});
  std::string log = WatcherLog();
  EXPECT_NE(log.find("WM_OffDisplay", log.find("Message: 0x8007")), std::string::npos) << log;
  EXPECT_FALSE(Posted("Pexo2.exe", "Kelo", "0x8005")) << phone.CtlOk({"trace", "dump", "--kind", "post"});
}

TEST_F(ScreenOffWithTheWatcher, AForeignProgramsSwitchOffRequestDoesNothing) {
  // A switch-off program is configured and there: only Kelo's request may start it.
  const std::string peer = std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer";
  phone.CtlOk({"push", peer, "\\Windows\\shutdown.exe"});
  phone.CtlOk({"reg", "set", kKey, "ShutDownEXE", "sz", "\\Windows\\shutdown.exe"});
  phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  phone.CtlOk({"run", kWatcher});
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  std::filesystem::create_directories(phone.fs() + "/Program Files/Test");
  phone.CtlOk({"push", peer, kTestPeer});
  // The peer sends WM_DeviceOff to the watcher and ends.
  phone.CtlOk({"run", kTestPeer, "hand", std::to_string(0x8060), std::to_string(0x20001), "0"});
  // The watcher refused the request: its log says so.
  std::string log;
  for (int i = 0; i < 250 && log.find("Ignored WM_DeviceOff") == std::string::npos; ++i) {
    usleep(20000);
    log = WatcherLog();
  }
  EXPECT_NE(log.find("Ignored WM_DeviceOff 0x0 from Other \\Program Files\\Test\\peer.exe"), std::string::npos)
      << log;
  std::string starts = phone.CtlOk({"trace", "dump", "--kind", "start"});
  EXPECT_EQ(starts.find("shutdown.exe"), std::string::npos) << starts;
  EXPECT_EQ(PowerState().rfind("on", 0), 0u) << PowerState();
}

}  // namespace
