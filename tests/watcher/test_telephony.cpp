// The watcher's telephony on the phone's line: one table of call-state sequences against
// the watcher's call flags, the messages it posts to itself and to Kelo and the handles it
// releases; the caller's number; the voice lines it opens; and the outgoing call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "messages/message_numbers.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/slide_access.h"
#include "watcher/telephony.h"
#include "watcher/watcher_state.h"

namespace {

using testing_support::Eventually;
using watcher_tests::WatcherPhone;

std::string Hex(uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%X", v);
  return t;
}

// The call messages, as the watcher posts them to itself and to Kelo.
bool IsCallMessage(UINT msg) {
  return msg == WM_CallStateChanged || msg == WM_IncomingChanged || msg == WM_DialingChanged ||
         msg == WM_TalkingFlag || msg == WM_DialingFlag || msg == WM_CallDisconnected || msg == WM_LineBusy;
}

class WatcherTelephony : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000);
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }
  // The watcher's window, whose creation initialises telephony.
  void StartWatcher() {
    ASSERT_NE(watcher_tests::CreateWatcherWindowHere(), nullptr);
    FindSlideWnd();
  }

  // Runs the watcher's messages (the line callback runs from them) until `done` holds,
  // noting each call message it posts to itself as "own 0x8012".
  bool RunUntil(const std::function<bool()>& done) {
    return Eventually([&] {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.hwnd == Watcher.OwnWindow && IsCallMessage(m.message)) own.push_back("own " + Hex(m.message));
        DispatchMessageW(&m);
      }
      return done();
    });
  }
  // The call messages Kelo received since the last look, as "0x803E 0x1".
  std::vector<std::string> ToKelo() {
    std::vector<std::string> out;
    std::string all = phone.CtlOk({"received", "Kelo"});
    size_t at = 0, line = 0;
    while (at < all.size()) {
      size_t end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      std::string l = all.substr(at, end - at);
      at = end + 1;
      if (line++ < keloSeen_) continue;
      unsigned msg = 0, w = 0;
      if (std::sscanf(l.c_str(), "post 0x%x 0x%x", &msg, &w) == 2 && IsCallMessage(msg))
        out.push_back(Hex(msg) + " " + Hex(w));
    }
    keloSeen_ = line;
    return out;
  }
  std::vector<std::string> TakeOwn() {
    std::vector<std::string> out;
    out.swap(own);
    return out;
  }
  std::string Calls() { return phone.CtlOk({"call", "list"}); }

  WatcherPhone phone;
  std::vector<std::string> own;

 private:
  size_t keloSeen_ = 0;
};

using Lines = std::vector<std::string>;

// One step of a sequence: a control command (or the emergency dial), then what the watcher
// holds and posts once the line callback has run.
struct Step {
  std::vector<std::string> ctl;  // empty: MakePhoneCall("112") with the emergency pad open
  BYTE incoming, dialing, talking;
  Lines own;
  Lines kelo;
};

struct Sequence {
  const char* name;
  const char* outgoingResult;
  std::vector<Step> steps;
};

TEST_F(WatcherTelephony, CallStateSequencesSetTheFlagsPostTheMessagesAndReleaseTheHandles) {
  const Sequence sequences[] = {
      {"offered, connected, ended",
       "none",
       {{{"call", "incoming", "5551234", "--callerid-ms", "0"}, 1, 0, 0, {"own 0x8012"}, {}},
        {{"call", "answer"}, 0, 0, 1, {"own 0x8012", "own 0x8011"}, {"0x803E 0x1", "0x8011 0x0"}},
        {{"call", "end"}, 0, 0, 0, {"own 0x8011"}, {"0x805A 0x0", "0x803E 0x0"}}}},
      {"offered and missed",
       "none",
       {{{"call", "incoming", "5551234", "--callerid-ms", "0"}, 1, 0, 0, {"own 0x8012"}, {}},
        {{"call", "end"}, 0, 0, 0, {"own 0x8012"}, {"0x805A 0x0"}}}},
      // While the other call still talks, the end of one is no end of the talking.
      {"two calls, one ending",
       "none",
       {{{"call", "incoming", "5551111", "--callerid-ms", "0"}, 1, 0, 0, {"own 0x8012"}, {}},
        {{"call", "answer"}, 0, 0, 1, {"own 0x8012", "own 0x8011"}, {"0x803E 0x1", "0x8011 0x0"}},
        {{"call", "waiting", "5552222", "--callerid-ms", "0"}, 1, 0, 1, {"own 0x8012"}, {}},
        {{"call", "answer"}, 0, 0, 1, {"own 0x8012", "own 0x8011"}, {"0x803E 0x1", "0x8011 0x0"}},
        {{"call", "end"}, 0, 0, 1, {}, {"0x805A 0x0"}},
        {{"call", "end"}, 0, 0, 0, {"own 0x8011"}, {"0x805A 0x0", "0x803E 0x0"}}}},
      // A dial that fails while Kelo's emergency dialer is open is told to the dialer.
      {"a failed dial", "reply-error", {{{}, 0, 0, 0, {}, {"0x805E 0x0"}}}},
      {"special information", "specialinfo",
       {{{}, 0, 0, 0, {"own 0x801A", "own 0x801A"},
         {"0x803F 0x1", "0x803E 0x0", "0x801A 0x0", "0x805E 0x0", "0x805A 0x0", "0x803F 0x0"}}}},
      {"busy", "busy",
       {{{}, 0, 0, 0, {"own 0x801A", "own 0x801A"},
         {"0x803F 0x1", "0x803E 0x0", "0x801A 0x0", "0x805E 0x0", "0x805A 0x0", "0x803F 0x0"}}}},
      {"dialled and connected", "connect",
       {{{}, 0, 0, 1, {"own 0x801A", "own 0x801A", "own 0x8011"},
         {"0x803F 0x1", "0x803E 0x0", "0x801A 0x0", "0x803E 0x1", "0x803F 0x0", "0x8011 0x0"}},
        {{"call", "end"}, 0, 0, 0, {"own 0x8011"}, {"0x805A 0x0", "0x803E 0x0"}}}},
  };
  StartWatcher();
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    phone.CtlOk({"call", "outgoing-result", s.outgoingResult});
    for (const Step& step : s.steps) {
      SCOPED_TRACE(step.ctl.empty() ? std::string("dial") : step.ctl[0] + " " + step.ctl[1]);
      if (step.ctl.empty()) {
        Watcher.EmergencyPad = 1;
        // The request is taken at once; what becomes of the call follows through the line.
        EXPECT_TRUE(MakePhoneCall(u"112"));
      } else {
        phone.CtlOk(step.ctl);
      }
      std::vector<std::string> kelo;
      bool settled = RunUntil([&] {
        auto more = ToKelo();
        kelo.insert(kelo.end(), more.begin(), more.end());
        return Watcher.Incoming == step.incoming && Watcher.Dialing == step.dialing &&
               Watcher.Talking == step.talking && own.size() >= step.own.size() && kelo.size() >= step.kelo.size();
      });
      EXPECT_TRUE(settled);
      EXPECT_EQ(TakeOwn(), step.own);
      EXPECT_EQ(kelo, step.kelo);
    }
    // Every call the watcher followed was released once it went idle.
    EXPECT_TRUE(RunUntil([&] { return Calls().empty(); })) << Calls();
    EXPECT_EQ(Telephony.DialLine.Line, 0u);
    Watcher.EmergencyPad = 0;
  }
}

TEST_F(WatcherTelephony, TheCallersNumberIsWrittenAndTheCallerScreenAskedFor) {
  struct Case {
    const char* name;
    std::string number;
    BYTE locked;
    const char* stored;
    BYTE unknown;
    BYTE callType;
  } cases[] = {
      {"unlocked", "5551234", 0, "5551234", 0, 2},
      {"locked", "5551234", 1, "5551234", 0, 1},
      {"a character above 126", "555\xC3\xA9", 0, "unknown", 1, 2},
      {"thirty characters", std::string(30, '7'), 0, "77777777777777777777777777777", 0, 2},
  };
  Watcher.CallerID = 1;
  phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "Seen", "binary", "01"});  // the configuration key
  StartWatcher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watcher.Locked = c.locked;
    Watcher.CallerShown = 0;
    phone.CtlOk({"call", "incoming", c.number, "--callerid-ms", "0"});
    EXPECT_TRUE(RunUntil([&] { return Watcher.CallerShown == 1; }));
    EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "IncomingNumber"}),
              std::string("sz ") + c.stored);
    EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "IncomingName"}), "sz");
    EXPECT_EQ(Watcher.UnknownCaller.load(), c.unknown);
    EXPECT_EQ(Watcher.CallType.load(), c.callType);
    EXPECT_NE(phone.CtlOk({"received", "Kelo"}).find("post 0x8021 "), std::string::npos);
    phone.CtlOk({"call", "end"});
    EXPECT_TRUE(RunUntil([&] { return Watcher.Incoming == 0 && Calls().empty(); }));
  }
}

TEST_F(WatcherTelephony, AWithheldNumberLeavesTheUnknownCallerTimeoutArmed) {
  Watcher.CallerID = 1;
  StartWatcher();
  phone.CtlOk({"call", "incoming", "5551234", "--withheld", "--callerid-ms", "0"});
  EXPECT_TRUE(RunUntil([&] { return Watcher.Incoming == 1; }));
  EXPECT_EQ(Watcher.CallerShown.load(), 0);
  // The caller-ID event never comes: the time-out is what shows the caller screen.
  EXPECT_TRUE(KillTimer(Watcher.OwnWindow, 1029));
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Watcher.Incoming == 0 && Calls().empty(); }));
}

TEST_F(WatcherTelephony, WithCallerIdOffOnlyTheCallStatesAreFollowed) {
  StartWatcher();
  phone.CtlOk({"call", "incoming", "5551234", "--callerid-ms", "0"});
  EXPECT_TRUE(RunUntil([&] { return Watcher.Incoming == 1; }));
  phone.CtlOk({"call", "answer"});
  EXPECT_TRUE(RunUntil([&] { return Watcher.Talking == 1; }));
  EXPECT_EQ(Watcher.CallerShown.load(), 0);
  EXPECT_FALSE(phone.Ctl({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "IncomingNumber"}).ok);
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Watcher.Talking == 0 && Calls().empty(); }));
}

TEST_F(WatcherTelephony, OnlyVoiceLinesAreOpenedAndTheFirstIsTheDialLine) {
  phone.CtlOk({"tapi", "devices", "3", "--voice", "2"});
  StartWatcher();
  ASSERT_EQ(Telephony.LineCount, 3u);
  EXPECT_NE(Telephony.LineHandles[0], 0u);
  EXPECT_NE(Telephony.LineHandles[1], 0u);
  EXPECT_EQ(Telephony.LineHandles[2], 0u);
  EXPECT_EQ(Telephony.DialLine.Device, 0u);
  EXPECT_EQ(Telephony.DialLine.Voice, 4u);
  EXPECT_EQ(Telephony.LineDevices[2].Voice, 0u);
}

TEST_F(WatcherTelephony, WithoutLineDevicesNothingIsOpenedAndADialFailsToTheDialer) {
  phone.CtlOk({"tapi", "devices", "0"});
  StartWatcher();
  EXPECT_EQ(Telephony.LineCount, 0u);
  EXPECT_EQ(Telephony.LineHandles, nullptr);
  Watcher.EmergencyPad = 1;
  EXPECT_FALSE(MakePhoneCall(u"112"));
  EXPECT_TRUE(RunUntil([&] { return ToKelo() == Lines{"0x805E 0x0"}; }));
}

TEST_F(WatcherTelephony, ARestartingTelephonyIsAskedAgainUntilItAnswers) {
  phone.CtlOk({"tapi", "reinit", "300"});
  StartWatcher();
  EXPECT_NE(Telephony.LineApp, 0u);
  EXPECT_EQ(Telephony.LineCount, 1u);
}

TEST_F(WatcherTelephony, ADataCallThatEndsWithNoVoiceCallInitialisesTelephonyAgain) {
  StartWatcher();
  std::string answer = phone.CtlOk({"call", "data"});
  EXPECT_TRUE(RunUntil([&] { return Telephony.DataCall != 0; }));
  EXPECT_EQ(Hex(Telephony.DataCall), answer.substr(answer.find('=') + 1));
  EXPECT_EQ(Watcher.Talking.load(), 0);
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Telephony.DataCall == 0 && Calls().empty(); }));
  // A second later telephony is shut down and initialised again: a new application with
  // its lines open.
  HLINEAPP before = Telephony.LineApp;
  platform::RunFor(1000);
  EXPECT_NE(Telephony.LineApp, before);
  EXPECT_NE(Telephony.LineApp, 0u);
  ASSERT_EQ(Telephony.LineCount, 1u);
  EXPECT_NE(Telephony.LineHandles[0], 0u);
}

TEST_F(WatcherTelephony, ClosingTheLineWithoutAnOutgoingCallReturnsAtOnce) {
  StartWatcher();
  DWORD before = GetTickCount();
  CurrentLineClose();
  EXPECT_EQ(GetTickCount(), before);
  // A dial that is never answered is hung up, released and its line closed, after the
  // settling time.
  phone.CtlOk({"call", "outgoing-result", "none"});
  EXPECT_TRUE(MakePhoneCall(u"5551234"));
  EXPECT_TRUE(RunUntil([&] { return Watcher.Dialing == 1; }));
  CurrentLineClose();
  EXPECT_GE(GetTickCount() - before, 3000u);
  EXPECT_EQ(Telephony.DialCall, 0u);
  EXPECT_EQ(Telephony.DialLine.Line, 0u);
  EXPECT_TRUE(RunUntil([&] { return Watcher.Dialing == 0 && Calls().empty(); })) << Calls();
}

}  // namespace
