// A call on a booted, locked phone: the watcher hears the offered call on its line (its
// log, the phone's call trace) and asks Kelo for the caller screen with the caller's
// number; the phone program's incoming-call window is there and found; its soft key or the
// phone's talk key connects the call; the caller's hanging up ends it, every handle is let
// go and the phone locks again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
// The polls of a wait, 10 ms apart: a bound for slow (sanitized) runs; a wait ends as soon
// as what it waits for is there.
constexpr int kPolls = 1500;

class CallsOnAPhone : public ::testing::TestWithParam<const char*> {
 protected:
  CallsOnAPhone() : phone("wvga", true) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    for (const char* value : {"DebugOn", "CallerID"}) phone.CtlOk({"reg", "set", kKey, value, "binary", "01"});
    ASSERT_EQ(phone.CtlOk({"reboot"}), "boot=2");
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
    phone.CtlOk({"time", "advance", "10000"});
    // Locked: the power key off, the lock taken, and on again.
    phone.CtlOk({"key", "power"});
    ASSERT_TRUE(WaitForLog("Locked ", 1));
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  }
  std::string WatcherLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/Pexo2.log");
  }
  bool WaitForLog(const std::string& text, int count) const {
    for (int i = 0; i < kPolls; ++i) {
      if (Count(WatcherLog(), text) >= count) return true;
      usleep(10000);
    }
    return false;
  }
  bool WaitForCalls(const std::string& text) const {
    for (int i = 0; i < kPolls; ++i) {
      if (phone.CtlOk({"call", "list"}).find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  bool WaitUntilNoCall() const {
    for (int i = 0; i < kPolls; ++i) {
      if (phone.CtlOk({"call", "list"}).empty()) return true;
      usleep(10000);
    }
    return false;
  }

  testing_support::DeviceProcess phone;
};

TEST_P(CallsOnAPhone, AnOfferedCallIsHeardAnsweredAndEnded) {
  const std::string how = GetParam();
  phone.CtlOk({"call", "incoming", "5551234", "--name", "Alice", "--callerid-ms", "200"});
  EXPECT_NE(phone.CtlOk({"wait-event", "call", "offering"}), "");
  // The watcher's line heard the offered call and then the caller's number.
  EXPECT_TRUE(WaitForLog("TAPI: dwMsg=2 1=0x2 ", 1)) << WatcherLog();
  EXPECT_TRUE(WaitForLog("IncomingNumber: 5551234", 1)) << WatcherLog();
  // The caller screen is asked for, as a call that came in while locked (call type 1).
  EXPECT_NE(phone.CtlOk({"wait-event", "post", "0x8021 ", "--timeout", "5000"}).find(" 0x1"), std::string::npos);
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "IncomingNumber"}).find("5551234") != std::string::npos, true);
  phone.CtlOk({"wait-window", "Dialog", "5000"});
  EXPECT_NE(phone.CtlOk({"windows"}).find("class=Dialog title=\"Phone - Incoming...\""), std::string::npos);
  // The watcher found the phone program's window by its title and kept the title.
  EXPECT_TRUE(WaitForLog("IncomingTEXT: Phone - Incoming...", 1)) << WatcherLog();
  if (how == "soft key")
    phone.CtlOk({"send", "menu_worker", "0x111", "1", "0"});
  else
    phone.CtlOk({"key", "talk"});
  ASSERT_TRUE(WaitForCalls("connected")) << phone.CtlOk({"call", "list"});
  EXPECT_TRUE(WaitForLog("Connected 0x", 1)) << WatcherLog();
  phone.CtlOk({"wait-event", "post", "0x803E 0x1", "--timeout", "5000"});  // Kelo hears of the talking
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(WaitForLog("Disconnected 0x", 1)) << WatcherLog();
  phone.CtlOk({"wait-event", "post", "0x803E 0x0", "--timeout", "5000"});
  // The watcher released the call once it was idle.
  EXPECT_TRUE(WaitUntilNoCall()) << phone.CtlOk({"call", "list"});
  // The call came in while locked: once it ended the phone locks again (WM_CallEndedLocked
  // to Kelo, then Kelo woken), after the watcher's 400 ms.
  EXPECT_NE(phone.CtlOk({"wait-event", "post", "0x804E ", "--timeout", "5000"}), "");
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
}

// The watcher holds the phone program's incoming-call window once it has found it: while the
// call comes in on the locked phone, the window coming forward is hidden when its caption is
// activated (WM_NCACTIVATE), so the lock screen's caller screen stays what the user sees.
using IncomingDialogOnALockedPhone = CallsOnAPhone;

TEST_F(IncomingDialogOnALockedPhone, IsHeldAndHiddenWhenItsCaptionIsActivated) {
  phone.CtlOk({"call", "incoming", "5551234"});
  EXPECT_TRUE(WaitForLog("IncomingTEXT: Phone - Incoming...", 1)) << WatcherLog();
  EXPECT_TRUE(WaitForLog("SC WMIncoming OK", 1)) << WatcherLog();
  std::string held = phone.CtlOk({"trace", "dump", "--kind", "intercept"});
  size_t dialog = held.find("\"Phone - Incoming...\"");
  ASSERT_NE(dialog, std::string::npos) << held;
  EXPECT_NE(held.find(" held", dialog), std::string::npos) << held;
  // The phone program's window comes forward again and is activated (its caption with it).
  phone.CtlOk({"window", "front", "Dialog"});
  phone.CtlOk({"wait-window", "Dialog", "5000", "--foreground"});
  phone.CtlOk({"send", "Dialog", "0x86", "1", "0"});
  EXPECT_TRUE(WaitForLog("Hide WMIncoming", 1)) << WatcherLog();
  phone.CtlOk({"wait-window", "Dialog", "5000", "--hidden"});
  // The window still had the message: the watcher's procedure passed it on.
  std::string received = phone.CtlOk({"received", "Dialog"});
  EXPECT_NE(received.find("send 0x0086 0x1"), std::string::npos) << received;
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(WaitUntilNoCall()) << phone.CtlOk({"call", "list"});
}

INSTANTIATE_TEST_SUITE_P(Answers, CallsOnAPhone, ::testing::Values("soft key", "talk key"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "soft key" ? "BySoftKey" : "ByTalkKey";
                         });

}  // namespace
