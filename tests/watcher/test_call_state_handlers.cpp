// What the watcher does with the call states the line callback posts to its window: the
// relock after a call that ended while locked (with its pauses), the display blanked while
// talking and back after, the offered call's dialog hidden only once its soft keys are
// known (the look-up runs on a timer up to its deadline), the end of an offered call by its
// kind, and dialling with and without the caller screen.
#include <gtest/gtest.h>

#include <string>

#include "messages/message_numbers.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/call_state_handlers.h"
#include "watcher/incoming_call.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using testing_support::Count;
using watcher_tests::WatcherPhone;

// Drives the watcher's window through call states by setting fields of the global Watcher, posting
// the matching message and handling it in the test's own thread. The results are read from the
// posts Kelo's stub window received, from the windows' places and visibility, and from the clock.
// The fixture puts the clock under manual control, so a handler's pauses show as exact differences
// of GetTickCount, and RunFor moves time on for the timers. The state fields have to be set before
// LinePosts, because the message carries zero in both parameters and the handler can learn the
// state only from Watcher.
constexpr DWORD kStart = 100000;

class CallStates : public ::testing::Test {
 protected:
  // The order counts: Kelo's stub window has to exist before FindSlideWnd looks for it, and the
  // last assertion stops a test whose KeloWindow was not filled. The copy of the path brings no
  // terminating zero, so it relies on the rest of KeloPath being zero.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(kStart);
    phone.MakeFile("\\Program Files\\Kelo\\kelo.exe");
    std::u16string path = u"\\Program Files\\Kelo\\kelo.exe";
    std::copy(path.begin(), path.end(), Watcher.KeloPath);
    watcher = watcher_tests::CreateWatcherWindowHere();
    ASSERT_NE(watcher, nullptr);
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    FindSlideWnd();
    ASSERT_NE(Watcher.KeloWindow.load(), nullptr);
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }
  // The line callback's post of a call state, handled.
  void LinePosts(UINT msg) {
    // Posting only queues the message; the pump then runs the handler before this helper returns,
    // so the caller can check its effects on the next line.
    ASSERT_TRUE(PostMessageW(watcher, msg, 0, 0));
    platform::PumpPendingMessages();
  }
  std::string ToKelo() { return phone.CtlOk({"received", "Kelo"}); }
  // Gives the handle of the window just made on the phone. An empty title is searched as null,
  // which matches any title, so the class alone decides then.
  HWND Stub(const std::string& cls, const std::string& title = "") {
    phone.CtlOk({"stub-window", cls, title});
    std::u16string c = platform::Utf8ToUtf16(cls), t = platform::Utf8ToUtf16(title);
    return FindWindowW(c.c_str(), title.empty() ? nullptr : t.c_str());
  }

  WatcherPhone phone;
  HWND watcher = nullptr;
};

TEST_F(CallStates, ACallThatEndsWhileLockedRelocksAfterItsPauses) {
  Watcher.Locked = 1;
  HWND dialog = Stub("Dialog", "Phone");
  phone.CtlOk({"window", "front", "Dialog"});
  // The talking state is posted first to show that it sends no 0x804E by itself; the one counted
  // later therefore belongs to the end of the call.
  Watcher.Talking = 1;
  LinePosts(WM_CallStateChanged);
  EXPECT_EQ(Count(ToKelo(), "post 0x804E"), 0) << ToKelo();
  Watcher.Talking = 0;
  DWORD before = GetTickCount();
  LinePosts(WM_CallStateChanged);
  // Kelo is told, the phone's dialog in front goes, and 400 ms later Kelo is woken in front.
  EXPECT_EQ(Count(ToKelo(), "post 0x804E 0x0"), 1) << ToKelo();
  EXPECT_FALSE(IsWindowVisible(dialog));
  // Two pauses of kRelockPauseMs make up the 400 ms. An exact comparison works because the clock
  // is manual.
  EXPECT_EQ(GetTickCount() - before, 2 * kRelockPauseMs);
  EXPECT_EQ(GetForegroundWindow(), Watcher.KeloWindow.load());
  EXPECT_EQ(Watcher.Locked, 1);
}

TEST_F(CallStates, ACallThatEndsUnlockedOrWithACallOnHoldDoesNotRelock) {
  Watcher.Talking = 0;
  LinePosts(WM_CallStateChanged);
  Watcher.Locked = 1;
  // Locked is 1 and Talking is 0, just as when a relock happens, so this Status value is what has
  // to hold it back.
  phone.CtlOk({"reg", "set", "HKLM\\System\\State\\Phone", "Status", "dword", "0x4000"});
  LinePosts(WM_CallStateChanged);
  // One check covers both posts, since the stub's list keeps what it received earlier.
  EXPECT_EQ(Count(ToKelo(), "post 0x804E"), 0) << ToKelo();
}

TEST_F(CallStates, TalkingBlanksTheDisplayAfterItsDelayAndTheEndBringsItBack) {
  Watcher.DisplayPowerSupported = 1;
  Watcher.BlankOnTalk = 1;
  Watcher.BlankOnTalkDelayMS = 300;
  Watcher.Talking = 1;
  DWORD before = GetTickCount();
  LinePosts(WM_CallStateChanged);
  // The delay is waited out inside the handler: the clock already stands 300 ms further when
  // LinePosts returns.
  EXPECT_EQ(GetTickCount() - before, 300u);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
  Watcher.Talking = 0;
  LinePosts(WM_CallStateChanged);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
}

TEST_F(CallStates, OnExternalPowerTheTalkBlankFollowsItsOwnSetting) {
  Watcher.DisplayPowerSupported = 1;
  Watcher.BlankOnTalk = 1;
  Watcher.AcOnline = 1;
  Watcher.Talking = 1;
  LinePosts(WM_CallStateChanged);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  // Talking stays 1 between the two posts, so the handler has to read the settings again at each
  // message and not react only to a change of the call state. BlankOnTalk was on for the first
  // post too and did not blank the display.
  Watcher.ACBlankOnTalk = 1;
  LinePosts(WM_CallStateChanged);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
}

TEST_F(CallStates, TheOfferedCallsDialogIsHiddenOnlyOnceItsSoftKeysAreKnown) {
  Watcher.CallerID = 1;
  Watcher.Incoming = 1;
  HWND dialog = Stub("Dialog", "Incoming");
  // The dialog is given from the start, so the missing soft-key window is the only thing that
  // keeps the look-up going.
  Watcher.IncomingDialog = dialog;
  RECT before{};
  GetWindowRect(dialog, &before);
  LinePosts(WM_IncomingChanged);
  // The look-up goes on in 100 ms steps while the soft keys are not there.
  EXPECT_TRUE(IncomingSearchRunning());
  UINT period = 0;
  EXPECT_TRUE(platform::TimerRuns(watcher, WM_IncomingSearch, &period));
  EXPECT_EQ(period, kDialogSearchPauseMs);
  platform::RunFor(1000);
  EXPECT_TRUE(IncomingSearchRunning());
  // The soft keys appear (as the phone's look-up finds them): the dialog goes out of sight.
  HWND worker = Stub("menu_worker");
  // Setting MenuWorker by hand takes the place of a successful search. The 200 ms that follow
  // leave room for two steps of 100 ms, in which the timer handler notices it and ends the
  // look-up.
  Watcher.MenuWorker = worker;
  platform::RunFor(200);
  EXPECT_FALSE(IncomingSearchRunning());
  EXPECT_FALSE(platform::TimerRuns(watcher, WM_IncomingSearch));
  RECT after{};
  GetWindowRect(dialog, &after);
  // Guards the next checks: had the dialog started at -1, they would pass without any move. It is
  // put out of sight by its position and a width of 0.
  EXPECT_NE(before.left, -1);
  EXPECT_EQ(after.left, -1);
  EXPECT_EQ(after.top, -1);
  EXPECT_EQ(after.right - after.left, 0);
}

TEST_F(CallStates, WithoutSoftKeysTheLookUpEndsAtItsDeadlineAndTheDialogStays) {
  Watcher.CallerID = 1;
  Watcher.Incoming = 1;
  HWND dialog = Stub("Dialog", "Incoming");
  Watcher.IncomingDialog = dialog;
  RECT before{};
  GetWindowRect(dialog, &before);
  LinePosts(WM_IncomingChanged);
  // Stops 200 ms short of the deadline, where the look-up must still run. The next 400 ms end 200
  // ms past it, enough for a 100 ms timer step to see that the time is up.
  platform::RunFor(kIncomingSearchMs - 200);
  EXPECT_TRUE(IncomingSearchRunning());
  platform::RunFor(400);
  EXPECT_FALSE(IncomingSearchRunning());
  RECT after{};
  GetWindowRect(dialog, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(CallStates, TheLookUpStopsWhenTheOfferedCallGoes) {
  Watcher.CallerID = 1;
  Watcher.Incoming = 1;
  LinePosts(WM_IncomingChanged);
  EXPECT_TRUE(IncomingSearchRunning());
  // No soft keys were given and RunFor was not called, so neither success nor the deadline
  // explains the end of the look-up; the second post does.
  Watcher.Incoming = 0;
  LinePosts(WM_IncomingChanged);
  EXPECT_FALSE(IncomingSearchRunning());
  EXPECT_FALSE(platform::TimerRuns(watcher, WM_IncomingSearch));
}

TEST_F(CallStates, WithoutTheCallerScreenAnOfferedCallOnlyStepsTheLockScreenAside) {
  Watcher.CallerID = 0;
  Watcher.Incoming = 1;
  LinePosts(WM_IncomingChanged);
  EXPECT_FALSE(IncomingSearchRunning());
  // Stepping aside means that Kelo's window is hidden, not closed: its handle is still used here.
  EXPECT_FALSE(IsWindowVisible(Watcher.KeloWindow));
}

// The offered call went without being taken: the caller screen ends by the call's kind.
struct EndCase {
  BYTE callType;
  BYTE lockedBefore;
  // Text searched in Kelo's received posts. In the cases below its first parameter is 1 for
  // kCallIncomingLocked and 0 for the other two kinds.
  const char* endCaller;
  BYTE lockedAfter;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one from CallStates.
class OfferedCallEnds : public CallStates, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OfferedCallEnds, TheCallerScreenEndsByTheCallsKind) {
  const EndCase& c = GetParam();
  Watcher.CallerID = 1;
  // Marks a caller screen as still open; the handler has to clear it, as checked below.
  Watcher.CallerPending = 1;
  Watcher.CallType = c.callType;
  Watcher.Locked = c.lockedBefore;
  Watcher.Incoming = 0;
  LinePosts(WM_IncomingChanged);
  EXPECT_EQ(Count(ToKelo(), c.endCaller), 1) << ToKelo();
  EXPECT_EQ(Watcher.Locked, c.lockedAfter);
  EXPECT_EQ(Watcher.CallerPending, 0);
  EXPECT_EQ(GetWindowLongW(Watcher.KeloWindow, GWL_EXSTYLE), kKeloNotTopmostStyle);
}

// All three cases start locked, so lockedAfter shows the kind's effect: kCallIncomingUnlocked
// takes Locked from 1 to 0, while the other two leave it at 1. kCallWaiting keeps the lock
// although its post carries 0.
INSTANTIATE_TEST_SUITE_P(Kinds, OfferedCallEnds,
                         ::testing::Values(EndCase{kCallIncomingLocked, 1, "post 0x8008 0x1 0x0", 1},
                                           EndCase{kCallWaiting, 1, "post 0x8008 0x0 0x0", 1},
                                           EndCase{kCallIncomingUnlocked, 1, "post 0x8008 0x0 0x0", 0}));

TEST_F(CallStates, WithoutTheCallerScreenTheLockComesBackAfterAnOfferedCallWent) {
  Watcher.CallerID = 0;
  Watcher.Locked = 1;
  Stub("Dialog", "Phone");
  phone.CtlOk({"window", "front", "Dialog"});
  // Makes sure the phone's dialog really covers Kelo; otherwise the last check would hold without
  // the handler doing anything.
  ASSERT_NE(GetForegroundWindow(), Watcher.KeloWindow.load());
  Watcher.Incoming = 0;
  DWORD before = GetTickCount();
  LinePosts(WM_IncomingChanged);
  EXPECT_EQ(GetTickCount() - before, kRelockNoCallerMs);
  EXPECT_EQ(GetForegroundWindow(), Watcher.KeloWindow.load());
}

TEST_F(CallStates, AnOfferedCallAnsweredEndsTheCallerScreenWithoutTheLock) {
  Watcher.CallerID = 1;
  Watcher.Locked = 1;
  // Talking is what tells an answered call from one that went. With the same CallType and Locked,
  // the case table expects a first parameter of 1; here it has to be 0.
  Watcher.Talking = 1;
  Watcher.CallType = kCallIncomingLocked;
  Watcher.Incoming = 0;
  LinePosts(WM_IncomingChanged);
  EXPECT_EQ(Count(ToKelo(), "post 0x8008 0x0 0x0"), 1) << ToKelo();
}

// CallerID is not set, so Kelo's window itself is hidden when dialling starts and shown again when
// it ends. The 0x0007 post is WM_SETFOCUS with 1 as its first parameter.
TEST_F(CallStates, DiallingWhileLockedStepsAsideAndComesBackWithoutTheCallerScreen) {
  Watcher.Locked = 1;
  Watcher.Dialing = 1;
  LinePosts(WM_DialingChanged);
  EXPECT_FALSE(IsWindowVisible(Watcher.KeloWindow));
  Watcher.Dialing = 0;
  LinePosts(WM_DialingChanged);
  EXPECT_TRUE(IsWindowVisible(Watcher.KeloWindow));
  EXPECT_NE(ToKelo().find("post 0x0007 0x1"), std::string::npos) << ToKelo();
}

TEST_F(CallStates, WithTheDialledCallerScreenKeloShowsTheOutgoingCall) {
  Watcher.CallerID = 1;
  Watcher.DialedID = 1;
  HWND phoneDialog = Stub("Dialog", "PhonEx");
  Watcher.Dialing = 1;
  LinePosts(WM_DialingChanged);
  EXPECT_EQ(Watcher.CallType, kCallOutgoing);
  // The expected text is built at run time because it contains the dialog's window id. With eight
  // hex digits it takes 26 characters and a terminator, well within 48.
  char expected[48];
  std::snprintf(expected, sizeof expected, "post 0x8021 0x%X 0x4", HwndToId(phoneDialog));
  EXPECT_NE(ToKelo().find(expected), std::string::npos) << ToKelo();
  Watcher.Dialing = 0;
  LinePosts(WM_DialingChanged);
  EXPECT_EQ(Count(ToKelo(), "post 0x8008 0x0 0x0"), 1) << ToKelo();
}

TEST_F(CallStates, WhileTheEmergencyPadIsOpenDiallingLeavesTheLockScreenAlone) {
  Watcher.Locked = 1;
  // The only difference from the dialling test that hides Kelo: with the pad open, the same Locked
  // and Dialing values must leave its window visible.
  Watcher.EmergencyPad = 1;
  Watcher.Dialing = 1;
  LinePosts(WM_DialingChanged);
  EXPECT_TRUE(IsWindowVisible(Watcher.KeloWindow));
}

TEST_F(CallStates, AnUnknownCallerGetsTheCallerScreenWhenItsNumberDoesNotCome) {
  Watcher.Incoming = 1;
  Watcher.Locked = 1;
  Watcher.MenuWorker = Stub("menu_worker");
  // The test starts the timer itself, with the message number as its id. Running 4000 ms just
  // reaches its first firing. A window timer repeats until it is killed, so the handler has to
  // stop it.
  SetTimer(watcher, WM_UnknownCallerTimeout, 4000, nullptr);
  platform::RunFor(4000);
  EXPECT_FALSE(platform::TimerRuns(watcher, WM_UnknownCallerTimeout));
  EXPECT_EQ(Watcher.UnknownCaller, 1);
  EXPECT_EQ(Watcher.CallType, kCallIncomingLocked);
  EXPECT_NE(phone.CtlOk({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "IncomingNumber"}).find("unknown"),
            std::string::npos);
  EXPECT_NE(ToKelo().find("post 0x8021"), std::string::npos) << ToKelo();
}

}  // namespace
