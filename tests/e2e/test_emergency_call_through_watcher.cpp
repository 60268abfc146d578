// An emergency call from the locked phone through the real watcher, end to end: the PIN is
// due, the slide opens the pad, TALK the dialer; 112 and TALK make the watcher dial it on the
// phone's line, the far end answers and the dialer hears the call connected; END hangs up
// and the call ends; the next time the line is busy, and Call works again after it. The
// phone's clock is moved with `time advance`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/phone_waits.h"
#include "tests/support/device_process.h"
#include "tests/support/text_count.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kWatcher = "\\Program Files\\Kelo\\Pexo2.exe";

using phone_waits::KeloLog;
using phone_waits::KeloLogHas;

class EmergencyCallThroughTheWatcher : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }

  // The system's own start, the power key off and on so that the lock screen is up; then
  // the right-arrow key slides the knob to its end and the pad comes (the PIN is due).
  void StartAndOpenPad() {
    phone.CtlOk({"battery", "50", "--ac", "0"});
    for (const auto& [name, value] : {std::pair{"DebugOn", "01"}, {"PasswordLock", "01"}, {"DpadOn", "01"}})
      phone.CtlOk({"reg", "set", kKey, name, "binary", value});
    phone.CtlOk({"reg", "set", kKey, "SavedPassword", "binary", "31323334"});
    phone.CtlOk({"reg", "set", kKey, "PasswordTime", "dword", "0"});
    phone.CtlOk({"run", kWatcher});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"time", "advance", "10000"});  // past the first seconds after boot
    phone.CtlOk({"key", "power"});
    ASSERT_NE(phone.CtlOk({"wait-event", "post", "0x8049 0x1", "--timeout", "5000"}), "");
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"time", "advance", "1000"});
    ASSERT_TRUE(KeloLogHas(phone, "SetAllTimer")) << KeloLog(phone);
    phone.CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});
    phone.CtlOk({"key", "right", "down"});
    ASSERT_TRUE(KeloLogHas(phone, "PW Keys loading gfx")) << KeloLog(phone);
    phone.CtlOk({"key", "right", "up"});
  }
  // How many posts of `message` (with its wParam) went from `from` to the window `to`.
  int Posts(const std::string& from, const std::string& to, const std::string& message) {
    const std::string posts = phone.CtlOk({"trace", "dump", "--kind", "post"});
    const std::string head = "post " + from + " " + to + " \"" + to + "\" ";
    int n = 0;
    for (size_t at = posts.find(head); at != std::string::npos; at = posts.find(head, at + 1)) {
      const std::string line = posts.substr(at, posts.find('\n', at) - at);
      if (line.find(" " + message + " ") != std::string::npos) ++n;
    }
    return n;
  }
  // Waits until there are `n` such posts.
  bool PostedTimes(const std::string& from, const std::string& to, const std::string& message, int n) {
    for (int i = 0; i < 500; ++i) {
      if (Posts(from, to, message) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  bool ToWatcher(const std::string& message, int n = 1) { return PostedTimes("kelo.exe", "Pexo2", message, n); }
  bool ToKelo(const std::string& message, int n = 1) { return PostedTimes("Pexo2.exe", "Kelo", message, n); }

  testing_support::DeviceProcess phone;
};

TEST_F(EmergencyCallThroughTheWatcher, TheDialerCallsConnectsHangsUpAndDialsAgainAfterABusyLine) {
  StartAndOpenPad();
  phone.CtlOk({"key", "f3"});  // TALK: the dialer
  ASSERT_TRUE(ToWatcher("0x805B 0x1")) << phone.CtlOk({"trace", "dump", "--kind", "post"});
  phone.CtlOk({"call", "outgoing-result", "connect"});
  for (const char* key : {"1", "1", "2", "f3"}) phone.CtlOk({"key", key});
  ASSERT_TRUE(ToWatcher("0x805C 0x0"));
  // The watcher dials on the line; the dialer hears dialling, then the call connected.
  ASSERT_TRUE(ToKelo("0x801A 0x0")) << phone.CtlOk({"call", "list"});
  ASSERT_TRUE(ToKelo("0x8011 0x0")) << phone.CtlOk({"call", "list"});
  EXPECT_NE(phone.CtlOk({"call", "list"}).find("112"), std::string::npos) << phone.CtlOk({"call", "list"});
  phone.CtlOk({"key", "f4"});  // END in the call: hang up
  ASSERT_TRUE(ToWatcher("0x805C 0x1"));
  ASSERT_TRUE(ToKelo("0x805A 0x0")) << phone.CtlOk({"call", "list"});
  // The next dial finds the line busy; the dialer's Call works again after it.
  phone.CtlOk({"call", "outgoing-result", "busy"});
  phone.CtlOk({"time", "advance", "4000"});  // past the dialer's pause after the call ended
  phone.CtlOk({"key", "f3"});
  ASSERT_TRUE(ToWatcher("0x805C 0x0", 2));
  ASSERT_TRUE(ToKelo("0x805E 0x0")) << phone.CtlOk({"call", "list"});
  phone.CtlOk({"call", "outgoing-result", "connect"});
  phone.CtlOk({"key", "f3"});
  EXPECT_TRUE(ToWatcher("0x805C 0x0", 3)) << phone.CtlOk({"trace", "dump", "--kind", "post"});
  // Still locked all along: the watcher never heard an unlock.
  EXPECT_EQ(Posts("kelo.exe", "Pexo2", "0x8018 0x0"), 0);
}

}  // namespace
