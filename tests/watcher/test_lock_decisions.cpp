// The lock decisions, transition by transition, on the battery and on the charger, under
// each rule (the rate limits, unattended mode, the blank and idle rules, the delays), with
// the manual clock: a decision that locks brings Kelo's window in front (after the
// wake-up delay where the rule has one); one that does not leaves another window in front.
// Then the AC rules and the delayed unlock, the power button that ends a call, the music
// player that keeps the phone awake, and the power thread reading the phone's own
// notifications.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/power/power_states.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/display_power.h"
#include "watcher/lock_tests.h"
#include "watcher/power_messages.h"
#include "watcher/slide_access.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/watcher_settings.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using testing_support::Count;
using watcher_tests::WatcherPhone;

// Larger than the 60000 ms subtracted from it below, so that the unsigned ticks do not wrap
// around.
constexpr DWORD kNow = 100000;
// kLockedOn contains the ON bit as well, yet it follows the IdleStart rules: on the charger a
// plain on locks, while this one needs ACIdleStart.
constexpr DWORD kOn = POWER_STATE_ON, kIdle = POWER_STATE_IDLE, kSuspend = POWER_STATE_SUSPEND,
                kUnattended = POWER_STATE_UNATTENDED, kLockedOn = POWER_STATE_ON | POWER_STATE_PASSWORD;

// Starts each test in a state where a plain on would lock. A test then changes the one condition
// it is about, so a missing lock can be put down to that condition.
class LockDecisions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    // The clock stands still from here on and moves only through RunFor, which makes limits exact
    // to the millisecond.
    platform::clock::UseManualClock(kNow);
    ASSERT_NE(watcher_tests::CreateWatcherWindowHere(), nullptr);
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"stub-window", "Other", "Other"});
    // With Other in front, finding Kelo there later can only be the work of the decision under
    // test.
    phone.CtlOk({"window", "front", "Other"});
    kelo = FindWindowW(u"Kelo", u"Kelo");
    // Stores Kelo's window in Watcher, so it has to come after the stub window is made.
    FindSlideWnd();
    // A phone some time after boot, its display off, long after its last unlock and call.
    Watcher.DisplayOff = 1;
    Watcher.AcOnline = 0;
    // A minute is well past the longest quiet time of the default settings, the 3500 ms after an
    // unlock.
    Watcher.LastOnTick = kNow - 60000;
    Watcher.LastUnlockTick = kNow - 60000;
    Watcher.LastDisconnectTick = kNow - 60000;
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }

  // The length counts characters without the closing zero.
  void Transition(DWORD flags, const std::u16string& name) { OnPowerTransition(flags, name.c_str(), name.size()); }
  // Whether Kelo is in front once the watcher's timers (the wake-up delay, the start after
  // unattended) had their time.
  bool LockedAfterwards() {
    // Longer than the largest wake-up delay, 4000 ms, so a "no" means that no lock is still
    // waiting on that timer. The call moves the clock, and checks after it see the later time.
    platform::RunFor(6000);
    return GetForegroundWindow() == kelo;
  }
  // Lists the messages Kelo's window has received, as text with number, wParam and lParam. Reading
  // does not empty the list, so a later call still shows earlier messages.
  std::string ToKelo() { return phone.CtlOk({"received", "Kelo"}); }

  WatcherPhone phone;
  HWND kelo = nullptr;
};

struct Case {
  const char* what;
  DWORD flags;
  const char16_t* name;
  BYTE ac;  // AC line status
  // Runs after SetUp and after the AC status is set, so it overrides both. It works on the global
  // Watcher and needs no captures.
  std::function<void()> rule;
  bool locks;
};

void None() {}

// The limits come in pairs, one millisecond apart, to fix which side the boundary falls on: 1999
// ms after the last on is too soon, 2000 ms is enough. The 3500 ms after an unlock are the default
// WakeUpDelayMS of 500 plus 3000. An on needs DisplayOff at 1 to lock, whereas unattended needs it
// at 0.
const Case kCases[] = {
    {"on after the display was off", kOn, u"on", 0, None, true},
    {"on, on the charger", kOn, u"on", 1, None, true},
    {"on, name in capitals", kOn, u"ON", 0, None, true},
    {"on 1999 ms after the last on", kOn, u"on", 0, [] { Watcher.LastOnTick = kNow - 1999; }, false},
    {"on 2000 ms after the last on", kOn, u"on", 0, [] { Watcher.LastOnTick = kNow - 2000; }, true},
    {"on 1499 ms after a call ended", kOn, u"on", 0, [] { Watcher.LastDisconnectTick = kNow - 1499; }, false},
    {"on 1500 ms after a call ended", kOn, u"on", 0, [] { Watcher.LastDisconnectTick = kNow - 1500; }, true},
    {"on 3499 ms after an unlock", kOn, u"on", 0, [] { Watcher.LastUnlockTick = kNow - 3499; }, false},
    {"on 3500 ms after an unlock", kOn, u"on", 0, [] { Watcher.LastUnlockTick = kNow - 3500; }, true},
    {"on with a delayed unlock pending", kOn, u"on", 0, [] { Watcher.DelayUnlockPending = 1; }, false},
    {"on during a call", kOn, u"on", 0, [] { Watcher.Incoming = 1; }, false},
    {"on while the display was on", kOn, u"on", 0, [] { Watcher.DisplayOff = 0; }, false},
    {"on without AutoStart", kOn, u"on", 0, [] { Watcher.AutoStart = 0; }, false},
    {"resuming", 0, u"resuming", 0, None, false},
    {"screen off, BlankStart, battery", kIdle, u"screenoff", 0, None, true},
    {"screen off, BlankStart, charger", kIdle, u"screenoff", 1, None, false},
    {"screen off, ACBlankStart, charger", kIdle, u"screenoff", 1, [] { Watcher.ACBlankStart = 1; }, true},
    {"screen off, no BlankStart, battery", kIdle, u"screenoff", 0, [] { Watcher.BlankStart = 0; }, false},
    {"screen off, AC unknown", kIdle, u"screenoff", 255, [] { Watcher.ACBlankStart = 1; }, false},
    {"screen off during a call", kIdle, u"screenoff", 0, [] { Watcher.Talking = 1; }, false},
    {"suspend", kSuspend, u"suspend", 0, None, false},
    {"unattended, battery", kUnattended, u"unattended", 0, [] { Watcher.DisplayOff = 0; }, true},
    {"unattended, charger", kUnattended, u"unattended", 1, [] { Watcher.DisplayOff = 0; }, true},
    {"unattended without AutoStart", kUnattended, u"unattended", 0,
     [] {
       // Without this the fixture's DisplayOff of 1 would already prevent the lock, and the row
       // would say nothing about AutoStart.
       Watcher.DisplayOff = 0;
       Watcher.AutoStart = 0;
     },
     false},
    {"unattended while the display was already off", kUnattended, u"unattended", 0, None, false},
    {"unattended with a delayed unlock pending", kUnattended, u"unattended", 0,
     [] {
       // Set to 0 so that the pending unlock, not the display state, is what stops the lock.
       Watcher.DisplayOff = 0;
       Watcher.DelayUnlockPending = 1;
     },
     false},
    {"on with the password, IdleStart, battery", kLockedOn, u"lockedon", 0, None, true},
    {"on with the password, charger", kLockedOn, u"lockedon", 1, None, false},
    {"on with the password, ACIdleStart, charger", kLockedOn, u"lockedon", 1, [] { Watcher.ACIdleStart = 1; },
     true},
    {"on with the password, no IdleStart", kLockedOn, u"lockedon", 0, [] { Watcher.IdleStart = 0; }, false},
    {"unknown flags", 0x00000800, u"backlightoff", 0, None, false},
};

class LockDecisionTable : public LockDecisions, public ::testing::WithParamInterface<Case> {};

TEST_P(LockDecisionTable, LocksOrNot) {
  const Case& c = GetParam();
  Watcher.AcOnline = c.ac;
  c.rule();
  Transition(c.flags, c.name);
  EXPECT_EQ(LockedAfterwards(), c.locks) << c.what;
}

// Test names may hold only letters, digits and underscores and must be unique, so two descriptions
// must not differ in punctuation alone. "on, on the charger" becomes "on__on_the_charger".
INSTANTIATE_TEST_SUITE_P(EachTransitionOnBatteryAndChargerUnderEachRule, LockDecisionTable,
                         ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Four ons in a row, each reaching a different check: the last on (1999 ms), the last call (1000
// ms), the last unlock (1000 ms) and a display that was on already. Before each, the other stamps
// are put far enough back to get past the earlier checks.
TEST_F(LockDecisions, AnOnIgnoredForComingTooSoonIsLoggedAndMovesTheLastOn) {
  OpenLogFile(&ProgramLog, u"Pexo2.log", LOG_WITHOUT_MEMORY);
  Watcher.DebugOn = 1;
  Watcher.LastOnTick = kNow - 1999;
  Transition(kOn, u"on");
  EXPECT_EQ(Watcher.LastOnTick.load(), kNow);
  EXPECT_EQ(Watcher.DisplayOff.load(), 0);
  // The ignored on has still cleared DisplayOff and moved LastOnTick to now, so both are set back
  // before the next attempt.
  Watcher.DisplayOff = 1;
  Watcher.LastOnTick = kNow - 5000;
  Watcher.LastDisconnectTick = kNow - 1000;
  Transition(kOn, u"on");
  Watcher.DisplayOff = 1;
  Watcher.LastOnTick = kNow - 5000;
  Watcher.LastDisconnectTick = kNow - 60000;
  Watcher.LastUnlockTick = kNow - 1000;
  Transition(kOn, u"on");
  Watcher.DisplayOff = 0;
  Transition(kOn, u"on");
  // Closed before it is read, so that the file holds all the lines.
  CloseLogFile(&ProgramLog);
  std::string log = phone.ReadLog("\\Program Files\\Kelo\\Pexo2.log");
  // 10000 is POWER_STATE_ON in hexadecimal, the flags of the ignored transition.
  EXPECT_EQ(Count(log, "PS: 10000 ignored"), 1) << log;
  EXPECT_EQ(Count(log, "DS: 10000 ignored"), 1) << log;
  EXPECT_EQ(Count(log, "LCD is ON"), 1) << log;
  EXPECT_EQ(Count(log, "ignored"), 2) << log;  // the unlock's quiet time logs nothing
}

// The delay is part of the quiet time after an unlock. Clamped to 4000 it gives 4000 + 3000 = 7000
// ms, and an on at exactly that age locks again.
TEST_F(LockDecisions, AHugeWakeUpDelayIsClampedSoTheQuietTimeAfterAnUnlockEnds) {
  phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "WakeUpDelayMS", "dword", "0xFFFFFFFF"});
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.WakeUpDelayMS.load(), 4000u);
  Watcher.LastUnlockTick = kNow - 7000;  // 4000 + 3000 ms ago
  Transition(kOn, u"on");
  EXPECT_TRUE(LockedAfterwards());
}

TEST_F(LockDecisions, ThePowerButtonEndsAnOfferedCallInsteadOfLocking) {
  Watcher.DisplayOff = 0;
  Watcher.CallerID = 1;
  Watcher.Incoming = 1;
  Watcher.PowerButtonEndCall = 1;
  Transition(kUnattended, u"unattended");
  // The call is ended as by the end key: WM_PhoneKey VK_F2 to the watcher's own window.
  MSG m{};
  // PM_NOREMOVE leaves the message in the queue, so the watcher's window can still handle it while
  // LockedAfterwards runs the clock; the message to Kelo is therefore checked only after that.
  ASSERT_TRUE(PeekMessageW(&m, Watcher.OwnWindow, WM_PhoneKey, WM_PhoneKey, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 0x71u);
  EXPECT_FALSE(LockedAfterwards());
  EXPECT_NE(ToKelo().find("post 0x804D 0x0 0x0"), std::string::npos) << ToKelo();
}

TEST_F(LockDecisions, WithoutPowerButtonEndCallTheUnattendedPathStopsAtTheCall) {
  Watcher.DisplayOff = 0;
  Watcher.CallerID = 1;
  Watcher.Incoming = 1;
  // The same call as in the test before with only this setting changed: the call still prevents
  // the lock, but it is not ended.
  Watcher.PowerButtonEndCall = 0;
  Transition(kUnattended, u"unattended");
  EXPECT_FALSE(LockedAfterwards());
  EXPECT_EQ(ToKelo().find("0x804D"), std::string::npos) << ToKelo();
}

TEST_F(LockDecisions, AMusicPlayerKeepsThePhoneAwakeInsteadOfLocking) {
  phone.CtlOk({"proc", "start", "fenu.exe"});
  // With the display on, unattended would lock on battery, so the running player is what prevents
  // it.
  Watcher.DisplayOff = 0;
  Transition(kUnattended, u"unattended");
  EXPECT_FALSE(LockedAfterwards());
  EXPECT_NE(phone.Trace("power-request").find("state 0x00100000"), std::string::npos) << phone.Trace("power-request");
}

TEST_F(LockDecisions, AnOnWhileKeloIsInFrontActivatesItAndWakesItAfterTheDelay) {
  phone.CtlOk({"window", "front", "Kelo"});
  Transition(kOn, u"on");
  // Activation (0x0006) is posted at once, while the focus message (0x0007) follows only when the
  // 500 ms timer has run out.
  EXPECT_NE(ToKelo().find("post 0x0006 0x1 0x0"), std::string::npos) << ToKelo();
  UINT period = 0;
  ASSERT_TRUE(platform::TimerRuns(Watcher.OwnWindow, WM_WakeUpDelay, &period));
  EXPECT_EQ(period, 500u);
  platform::RunFor(600);
  EXPECT_NE(ToKelo().find("post 0x0007 0x2 0x0"), std::string::npos) << ToKelo();
}

TEST_F(LockDecisions, TheChargerUnlocksLaterWhileLockedAndOnlyForgetsWhileUnlocked) {
  Watcher.ActionOnAC = 1;
  // Unlocked: the connection is forgotten at once.
  OnBatteryInfo(1, 80);
  EXPECT_EQ(Watcher.PowerConnected.load(), 0);
  EXPECT_EQ(Watcher.DelayUnlockPending.load(), 0);
  // 0x50 is the 80 percent and 0x1 the AC status, so Kelo hears of the battery even though nothing
  // is unlocked.
  EXPECT_NE(ToKelo().find("post 0x8003 0x50 0x1"), std::string::npos) << ToKelo();
  // Locked: WM_Unlocked with wParam 1 after WakeUpDelayMS + 1000 ms.
  OnBatteryInfo(0, 80);
  // The report just before put the phone back on battery, so the next one counts as a fresh
  // connection, this time on a locked phone.
  Watcher.Locked = 1;
  OnBatteryInfo(1, 80);
  EXPECT_EQ(Watcher.DelayUnlockPending.load(), 1);
  // The unlock is due after 500 + 1000 = 1500 ms: 1400 ms is still too early, and the 200 ms that
  // follow pass it.
  platform::RunFor(1400);
  EXPECT_EQ(ToKelo().find("post 0x8018"), std::string::npos) << ToKelo();
  platform::RunFor(200);
  EXPECT_NE(ToKelo().find("post 0x8018 0x1"), std::string::npos) << ToKelo();
  EXPECT_EQ(Watcher.DelayUnlockPending.load(), 0);
  EXPECT_EQ(Watcher.PowerConnected.load(), 0);
}

TEST_F(LockDecisions, TheChargerLocksNowWithActionTwoAndUnpluggingDoesNothing) {
  // The fixture starts on battery; with 1 here the first report below is a real unplugging.
  Watcher.AcOnline = 1;
  Watcher.ActionOnAC = 2;
  OnBatteryInfo(0, 50);  // unplugged
  EXPECT_NE(GetForegroundWindow(), kelo);
  EXPECT_EQ(ToKelo().find("0x8035"), std::string::npos) << ToKelo();
  OnBatteryInfo(1, 50);
  // Checked without running the clock, because this lock comes at once and waits for no wake-up
  // delay.
  EXPECT_EQ(GetForegroundWindow(), kelo);
  EXPECT_NE(ToKelo().find("post 0x8035 0x0"), std::string::npos) << ToKelo();
}

TEST_F(LockDecisions, OnWithThePasswordOverTheLockScreenOnlyDimsIt) {
  // Kelo in front stands for the lock screen being up already, so there is nothing left to lock.
  phone.CtlOk({"window", "front", "Kelo"});
  Transition(kLockedOn, u"lockedon");
  EXPECT_EQ(Watcher.PasswordOn.load(), 1);
  EXPECT_NE(ToKelo().find("post 0x804A 0x0 0x1"), std::string::npos) << ToKelo();
  // An "on" clears the password flag again.
  Transition(kOn, u"on");
  EXPECT_EQ(Watcher.PasswordOn.load(), 0);
}

TEST_F(LockDecisions, KelosRequestToLetTheDisplayGoSwitchesItOffThroughTheDriver) {
  Watcher.DisplayOff = 0;
  // Lets the display requests reach the driver; with 0 they are dropped, as the end of this test
  // shows.
  Watcher.DisplayPowerSupported = 1;
  Watcher.ReminderTick = 7;
  PoweringSuspend(0);  // only forgets the reminder
  EXPECT_EQ(Watcher.ReminderTick.load(), 0u);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  PoweringSuspend(1);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
  // The argument says whether the display goes off: 0 switches it on, 1 switches it off.
  SetDisplayPower(0);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  // A driver without the escape is left alone.
  Watcher.DisplayPowerSupported = 0;
  // The display was on before this request and stays on, so the request for off had no effect.
  SetDisplayPower(1);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
}

TEST_F(LockDecisions, TheWallpaperMovesOnWhenDueAndNotDuringAnOfferedCall) {
  Watcher.WallpaperChangeTime = 5;
  // The age has to exceed the change time: exactly 5 minutes is not yet due, 6 minutes is.
  Watcher.LastWallpaperMinute = CurrentLocalMinutes() - 5;
  CheckWallpaperDue();
  EXPECT_FALSE(platform::TimerRuns(Watcher.OwnWindow, WM_ChangeWallpaper));
  Watcher.LastWallpaperMinute = CurrentLocalMinutes() - 6;
  CheckWallpaperDue();
  UINT period = 0;
  ASSERT_TRUE(platform::TimerRuns(Watcher.OwnWindow, WM_ChangeWallpaper, &period));
  // The change is not made on the spot but by a short timer. Once that has fired, the same timer
  // id is set again with the full period, 5 * 60000 = 300000 ms.
  EXPECT_EQ(period, 2000u);
  platform::RunFor(2100);
  EXPECT_NE(ToKelo().find("post 0x8026"), std::string::npos) << ToKelo();
  EXPECT_EQ(Watcher.LastWallpaperMinute.load(), CurrentLocalMinutes());
  ASSERT_TRUE(platform::TimerRuns(Watcher.OwnWindow, WM_ChangeWallpaper, &period));
  EXPECT_EQ(period, 300000u);
  Watcher.Incoming = 1;
  ChangeWallpaperNow();
  // The list still holds the message from the first change, so a count of 1 means that the call
  // held back a second one.
  EXPECT_EQ(Count(ToKelo(), "post 0x8026"), 1) << ToKelo();
}

TEST_F(LockDecisions, MalformedPowerMessagesAreIgnored) {
  // Eight bytes end before the length field, which starts at byte 8.
  uint8_t shortMessage[8] = {1, 0, 0, 0, 0, 0, 1, 0};
  HandlePowerMessage(shortMessage, sizeof shortMessage);
  // A length past the end of what was read.
  uint8_t tooLong[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 40, 0, 0, 0, 'o', 0, 'n', 0};
  HandlePowerMessage(tooLong, sizeof tooLong);
  // A transition without a name.
  uint8_t noName[12] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0};
  HandlePowerMessage(noName, sizeof noName);
  // A message taken as an on would have cleared this flag, so the 1 shows that none got that far.
  EXPECT_EQ(Watcher.DisplayOff.load(), 1);
  EXPECT_FALSE(LockedAfterwards());
}

TEST_F(LockDecisions, ThePowerThreadHearsThePhonesTransitionsAndBattery) {
  // The thread started with the window asks the phone for its notifications.
  EXPECT_TRUE(testing_support::Eventually(
      [this] { return phone.CtlOk({"power"}).find("listeners=1") != std::string::npos; }));
  // The power thread handles notifications on its own time, so the test polls for the result. It
  // must first be listening, or this change could be missed.
  phone.CtlOk({"battery", "42", "--ac", "0"});
  EXPECT_TRUE(testing_support::Eventually([] { return Watcher.BatteryPercent.load() == 42; }));
  EXPECT_EQ(Watcher.AcOnline.load(), 0);
  // Cleared first, so that the 1 awaited below can only come from the idle notification.
  Watcher.DisplayOff = 0;
  phone.CtlOk({"power", "idle"});
  EXPECT_TRUE(testing_support::Eventually([] { return Watcher.DisplayOff.load() == 1; }));
}

}  // namespace
