// The watcher's switches and the starts that only hand a request to a running watcher.
#include <gtest/gtest.h>

#include <string>

#include "messages/command_lines.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/watcher_command_line.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

// Checks how a command line is matched against the switches and what HandOverCommandLine does with
// it. HasSwitch compares from the first character, in any case and only over the switch's length,
// so trailing text is accepted, while a leading space, a shorter text or null is not. For the
// lines tried without a running watcher, -slide apart, HandOverCommandLine returns false and the
// process goes on as the watcher. Otherwise it returns true, and the tests read the resulting
// posts, registry values or program starts back from the phone.
TEST(WatcherSwitches, MatchInAnyCaseOverTheirOwnLength) {
  const struct {
    const char16_t* commandLine;
    const char16_t* switchText;
    bool matches;
  } cases[] = {
      {u"-slide", kSwitchSlide, true},      {u"-SLIDE", kSwitchSlide, true},
      {u"-Slide now", kSwitchSlide, true},  {u"-slid", kSwitchSlide, false},
      {u"slide", kSwitchSlide, false},      {u" -slide", kSwitchSlide, false},
      {u"-passwordX", kSwitchPassword, true}, {u"-nomsg", kSwitchNoMessage, true},
      {u"-show", kSwitchShow, true},        {u"-shows", kSwitchShow, true},
      {u"", kSwitchShow, false},            {nullptr, kSwitchShow, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HasSwitch(c.commandLine, c.switchText), c.matches)
        << (c.commandLine ? std::string(c.commandLine, c.commandLine + std::char_traits<char16_t>::length(c.commandLine))
                          : "(null)");
}

class HandOver : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  // No process is started: two stub windows are enough to pass for a running watcher and Kelo, and
  // they record what is posted to them.
  void RunningWatcherAndKelo() {
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  }
  WatcherPhone phone;
};

// Even -password and -nomsg return false here and post nothing, although they are requests to a
// running watcher.
TEST_F(HandOver, WithoutARunningWatcherTheProcessBecomesTheWatcher) {
  for (const char16_t* cmd : {u"", u"-password", u"-nomsg", u"-show", u"anything"})
    EXPECT_FALSE(HandOverCommandLine(cmd));
  EXPECT_EQ(phone.Trace("post"), "");  // nothing was posted
}

TEST_F(HandOver, AnyOtherStartClosesKeloAndTheRunningWatcherWithTheNotice) {
  RunningWatcherAndKelo();
  for (const char16_t* cmd : {u"", u"-show", u"-x"}) {
    EXPECT_TRUE(HandOverCommandLine(cmd));
  }
  std::string kelo = phone.CtlOk({"received", "Kelo"});
  std::string watcher = phone.CtlOk({"received", "Pexo2"});
  // Three starts give three WM_CLOSE posts (0x0010) to each window, since the stubs stay open. The
  // whole text is compared, so an additional post would fail. The watcher's first parameter is 1
  // and Kelo's is 0.
  EXPECT_EQ(kelo, "post 0x0010 0x0 0x0 from Pexo2.exe\npost 0x0010 0x0 0x0 from Pexo2.exe\n"
                  "post 0x0010 0x0 0x0 from Pexo2.exe")
      << kelo;
  EXPECT_EQ(watcher, "post 0x0010 0x1 0x0 from Pexo2.exe\npost 0x0010 0x1 0x0 from Pexo2.exe\n"
                     "post 0x0010 0x1 0x0 from Pexo2.exe")
      << watcher;
}

TEST_F(HandOver, NoMessageClosesBothWithoutTheNotice) {
  RunningWatcherAndKelo();
  // The switch is written in mixed case on purpose. What sets it apart from a plain start is the
  // watcher's first parameter, 0 in place of 1.
  EXPECT_TRUE(HandOverCommandLine(u"-NoMsg"));
  EXPECT_NE(phone.CtlOk({"received", "Kelo"}).find("post 0x0010 0x0 0x0"), std::string::npos);
  EXPECT_NE(phone.CtlOk({"received", "Pexo2"}).find("post 0x0010 0x0 0x0"), std::string::npos);
}

TEST_F(HandOver, PasswordAsksKeloForThePinAndClosesNothing) {
  RunningWatcherAndKelo();
  EXPECT_TRUE(HandOverCommandLine(u"-password"));
  EXPECT_NE(phone.CtlOk({"received", "Kelo"}).find("post 0x8052 0x0 0x0"), std::string::npos);
  EXPECT_EQ(phone.CtlOk({"received", "Pexo2"}), "");
  // Without Kelo there is nobody to ask.
  phone.CtlOk({"window", "close", "Kelo"});
  // Still true with Kelo gone: the request is dropped, and this process does not go on as a second
  // watcher.
  EXPECT_TRUE(HandOverCommandLine(u"-password"));
}

TEST_F(HandOver, ResetClearsTheUnreadCountersAndEnds) {
  const char* keys[] = {"HKCU\\System\\State\\Messages\\VMail\\Total\\Unread", "HKLM\\System\\State\\Messages\\SMS\\Unread",
                        "HKCU\\System\\State\\Messages\\SMS\\Unread", "HKCU\\System\\State\\Messages\\MMS\\Unread",
                        "HKCU\\System\\State\\Messages\\TotalEmail\\Unread"};
  // Starting from 7 makes the later zero proof of a write. The SMS counter is kept under both HKLM
  // and HKCU, and both have to be cleared.
  for (const char* k : keys) phone.CtlOk({"reg", "set", k, "Count", "dword", "7"});
  RunningWatcherAndKelo();
  EXPECT_TRUE(HandOverCommandLine(u"-reset"));
  for (const char* k : keys) EXPECT_EQ(phone.CtlOk({"reg", "get", k, "Count"}), "dword 0x00000000 0") << k;
  EXPECT_EQ(phone.CtlOk({"received", "Pexo2"}), "");  // a running watcher is left alone
}

// Neither window exists here, so only the starting of Kelo is exercised. The result is true even
// without a running watcher, unlike for the other switches.
TEST_F(HandOver, SlideWakesKeloOrStartsIt) {
  phone.MakeFile("\\Program Files\\Kelo\\kelo.exe");
  EXPECT_TRUE(HandOverCommandLine(u"-slide"));
  EXPECT_NE(phone.Trace("start").find("\\Program Files\\Kelo\\kelo.exe \"\" show=1"), std::string::npos)
      << phone.Trace("start");
}

}  // namespace
