// The private messages the lock window receives, each with its sender class and its effect:
// the value it keeps, whether a redraw is marked (the watcher's display-off flag in lParam
// holds it back), and what it posts. A row from a sender the message does not accept
// changes nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "library/display.h"
#include "library/scale_pixels.h"
#include "library/sound_profile.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/topbar/top_bar_state.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "messages/message_senders.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

// Rows are filled by position, so a new field must go in the same place in each row. The two
// function pointers take lambdas without captures, which reach the state through globals. A null
// prepare is skipped by the loop, but value is called without a check and must be set.
struct EffectRow {
  const char* what;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  SenderKind from;
  void (*prepare)();  // the state before the message, besides the common start
  // A row that tests nothing but the redraw returns a constant 0 here and expects 0. Some rows
  // pack two values into one number: percent 100 and power state 2 give 100 * 10 + 2 = 1002, and
  // icon 7 with a matching operator position gives 7 * 100 + 1 = 701.
  int (*value)();     // the kept value the message changes
  int expected;       // that value afterwards
  int redraw;         // whether a redraw is marked afterwards
};

constexpr SenderKind kPexo2 = SenderKind::Pexo2;
constexpr SenderKind kOther = SenderKind::Other;

// Reads the slot at the moment of the call, so the same function serves before and after a
// message. After ResetRow each slot is 0, which is also what the rows for a refused or
// switched-off icon expect.
int Icon(int i) { return Kept.StatusIcons[i]; }
int Count(int i) { return static_cast<int>(Kept.UnreadCounters[i].count); }

// Where the expected value equals the common start, prepare first sets another one, so an ignored
// message cannot pass: "Bluetooth off" preloads 4 and expects 0. Refused rows work the other way
// and expect the start value to survive. Wide wParam values show which bits count: 0x14 carries
// both the hands-free bit 0x10 and the stereo bit 4, and stereo wins with icon 9 over 8; 0x164
// keeps its low byte 0x64, which is 100 percent; 0x150 keeps 0x50, which is 80 and gives four
// bars.
const EffectRow kRows[] = {
    // ---- status icons ----
    {"Bluetooth on", WM_CHANGE_SN_BLUETOOTH, 1, 0, kPexo2, nullptr, [] { return Icon(kIconBluetooth); }, 4, 1},
    {"Bluetooth on, display off", WM_CHANGE_SN_BLUETOOTH, 1, 1, kPexo2, nullptr, [] { return Icon(kIconBluetooth); }, 4,
     0},
    {"Bluetooth from another program", WM_CHANGE_SN_BLUETOOTH, 1, 0, kOther, nullptr,
     [] { return Icon(kIconBluetooth); }, 0, 0},
    {"Bluetooth from the phone itself", WM_CHANGE_SN_BLUETOOTH, 1, 0, SenderKind::Platform, nullptr,
     [] { return Icon(kIconBluetooth); }, 0, 0},
    {"Bluetooth off (other bits)", WM_CHANGE_SN_BLUETOOTH, 0x10, 0, kPexo2,
     [] { Kept.StatusIcons[kIconBluetooth] = 4; }, [] { return Icon(kIconBluetooth); }, 0, 1},
    {"Wi-Fi on", WM_CHANGE_SN_WIFI, 2, 0, kPexo2, nullptr, [] { return Icon(kIconWifi); }, 5, 1},
    {"Wi-Fi off (bit 0 only)", WM_CHANGE_SN_WIFI, 1, 0, kPexo2, [] { Kept.StatusIcons[kIconWifi] = 5; },
     [] { return Icon(kIconWifi); }, 0, 1},
    {"Bluetooth headphone", WM_CHANGE_BT_HEADPHONE, 9, 0, kPexo2, nullptr, [] { return Icon(kIconHeadset); }, 8, 1},
    {"Bluetooth headphone gone", WM_CHANGE_BT_HEADPHONE, 0, 0, kPexo2, [] { Kept.StatusIcons[kIconHeadset] = 8; },
     [] { return Icon(kIconHeadset); }, 0, 1},
    {"hands-free headset", WM_CHANGE_BT_MSHEADPHONE, 0x10, 0, kPexo2, nullptr, [] { return Icon(kIconHeadset); }, 8, 1},
    {"stereo headset", WM_CHANGE_BT_MSHEADPHONE, 4, 0, kPexo2, nullptr, [] { return Icon(kIconHeadset); }, 9, 1},
    {"hands-free and stereo", WM_CHANGE_BT_MSHEADPHONE, 0x14, 0, kPexo2, nullptr, [] { return Icon(kIconHeadset); }, 9,
     1},
    {"no Bluetooth headset", WM_CHANGE_BT_MSHEADPHONE, 0, 0, kPexo2, [] { Kept.StatusIcons[kIconHeadset] = 9; },
     [] { return Icon(kIconHeadset); }, 0, 1},
    {"wired headset", WM_CHANGE_HEADPHONE, 1, 0, kPexo2, nullptr, [] { return Icon(kIconHeadset); }, 6, 1},
    {"wired headset from the settings program", WM_CHANGE_HEADPHONE, 1, 0, SenderKind::KeloSettings, nullptr,
     [] { return Icon(kIconHeadset); }, 0, 0},
    {"connections", WM_CHANGE_CONNECTIONSCOUNT, 2, 0, kPexo2, nullptr, [] { return Icon(kIconConnections); }, 7, 1},
    {"no connections", WM_CHANGE_CONNECTIONSCOUNT, 0, 0, kPexo2, [] { Kept.StatusIcons[kIconConnections] = 7; },
     [] { return Icon(kIconConnections); }, 0, 1},
    // ---- counters ----
    {"missed calls", WM_CHANGE_PHONEMISSEDCALLS, 5, 0, kPexo2, nullptr, [] { return Count(kCounterMissedCalls); }, 5,
     1},
    {"missed calls after a call that relocks", WM_CHANGE_PHONEMISSEDCALLS, 5, 0, kPexo2,
     [] { LockState.RelockAfterCall = 1; }, [] { return Count(kCounterMissedCalls); }, 5, 0},
    {"voice mail", WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, 2, 0, kPexo2, nullptr,
     [] { return Count(kCounterVoicemail); }, 2, 1},
    {"SMS", WM_CHANGE_MESSAGINGSMSUNREAD, 3, 0, kPexo2, nullptr, [] { return Count(kCounterSms); }, 3, 1},
    {"SMS, display off", WM_CHANGE_MESSAGINGSMSUNREAD, 3, 1, kPexo2, nullptr, [] { return Count(kCounterSms); }, 3, 0},
    {"SMS from another program", WM_CHANGE_MESSAGINGSMSUNREAD, 3, 0, kOther, nullptr, [] { return Count(kCounterSms); },
     0, 0},
    {"MMS with ShowMMS", WM_CHANGE_MESSAGINGMMSUNREAD, 4, 0, kPexo2, [] { LockSettings.ShowMMS = 1; },
     [] { return Count(kCounterMms); }, 4, 1},
    {"MMS without ShowMMS", WM_CHANGE_MESSAGINGMMSUNREAD, 4, 0, kPexo2, [] { LockSettings.ShowMMS = 0; },
     [] { return Count(kCounterMms); }, 0, 0},
    {"e-mail", WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, 6, 0, kPexo2, nullptr, [] { return Count(kCounterEmail); }, 6, 1},
    {"FlexMail", WM_CHANGE_FLEXMAILUNREAD, 7, 0, kPexo2, nullptr, [] { return Count(kCounterFlexMail); }, 7, 1},
    {"Windows Live", WM_CHANGE_WLMUNREAD, 8, 0, kPexo2, nullptr, [] { return Count(kCounterWindowsLive); }, 8, 1},
    {"reminders", WM_CHANGE_REMINDER, 2, 0, kPexo2, nullptr, [] { return Count(kCounterReminders); }, 2, 1},
    {"tasks", WM_CHANGE_TASKSACTIVE, 9, 0, kPexo2, nullptr, [] { return Count(kCounterTasks); }, 9, 1},
    {"tasks, display off", WM_CHANGE_TASKSACTIVE, 9, 1, kPexo2, nullptr, [] { return Count(kCounterTasks); }, 9, 0},
    // ---- values without a redraw of their own ----
    {"talking", WM_TalkingFlag, 7, 0, kPexo2, nullptr, [] { return static_cast<int>(Kept.TalkingFlag); }, 1, 0},
    {"dialing ended", WM_DialingFlag, 0, 0, kPexo2, [] { Kept.DialingFlag = 1; },
     [] { return static_cast<int>(Kept.DialingFlag); }, 0, 0},
    // The byte values are the low byte of wParam.
    {"ActiveSync", WM_ChangeActiveSync, 0x301, 0, kPexo2, nullptr,
     [] { return static_cast<int>(Kept.ActiveSyncFlag); }, 1, 0},
    {"data connection level", WM_CHANGE_CELLSYSTEMCONNECTED, 0x105, 0, kPexo2, nullptr,
     [] { return static_cast<int>(Kept.DataConnectionLevel); }, 5, 1},
    {"music player status", WM_ChangeFenuStatus, 0x202, 0, kPexo2, nullptr,
     [] { return static_cast<int>(Kept.FenuPlayState); }, 2, 0},
    // Drawn at once; the frame's animation tick then keeps the redraw timer going.
    {"music volume", WM_ChangeFenuVolume, 60, 0, kPexo2, nullptr, [] { return static_cast<int>(Kept.FenuVolume); }, 60,
     1},
    // ---- redraws ----
    // The battery's lParam is the AC line status, never a no-repaint flag.
    // Only 1 is external power; the raw line status 255 (unknown) and 0 are the battery.
    {"battery on external power", WM_UpdateBattery, 80, 1, kPexo2, nullptr,
     [] { return int{LockState.OnExternalPower}; }, 1, 1},
    {"battery, line status unknown", WM_UpdateBattery, 80, 255, kPexo2, [] { LockState.OnExternalPower = 1; },
     [] { return int{LockState.OnExternalPower}; }, 0, 1},
    {"battery, on battery", WM_UpdateBattery, 80, 0, kPexo2, [] { LockState.OnExternalPower = 1; },
     [] { return int{LockState.OnExternalPower}; }, 0, 1},
    {"battery from the chooser", WM_UpdateBattery, 80, 1, SenderKind::KeloC, nullptr,
     [] { return int{LockState.OnExternalPower}; }, 0, 0},
    {"battery percent, full on external power", WM_UpdateBattery, 0x164, 1, kPexo2, nullptr,
     [] { return Kept.BatteryPercent * 10 + Panels.BatteryPowerState; }, 1002, 1},
    {"battery percent, line status unknown", WM_UpdateBattery, 40, 255, kPexo2, nullptr,
     [] { return Kept.BatteryPercent * 10 + Panels.BatteryPowerState; }, 400, 1},
    {"signal (its low byte, 80)", WM_ChangeSignalStrength, 0x150, 0, kPexo2, nullptr,
     [] { return int{Kept.SignalBars}; }, 4, 1},
    {"signal, display off", WM_ChangeSignalStrength, 95, 1, kPexo2, nullptr, [] { return int{Kept.SignalBars}; }, 5, 0},
    // No operator name on this phone: the line starts one unit in.
    {"operator, no service", WM_CHANGE_SN_PHONEOPERATORNAME, 0, 0, kPexo2, [] { TopBar.operatorX = 44; },
     [] { return int{TopBar.operatorX == ScalePixels(1)}; }, 1, 1},
    {"connections: the icon and the operator line", WM_CHANGE_CONNECTIONSCOUNT, 1, 0, kPexo2,
     [] { TopBar.operatorX = 44; },
     [] { return Icon(kIconConnections) * 100 + int{TopBar.operatorX == ScalePixels(1)}; }, 701, 1},
    {"ringer: the sound profile read again", WM_CHANGE_SN_PHONERINGER, 0, 0, kPexo2,
     [] { Kept.StatusIcons[kIconSoundProfile] = 0; }, [] { return Icon(kIconSoundProfile); }, kSoundOnIcon, 1},
    {"next alarm with ShowAlarm", WM_ChangeNextAlarm, 0, 0, kPexo2, [] { LockSettings.ShowAlarm = 1; },
     [] { return 0; }, 0, 1},
    {"next alarm without ShowAlarm", WM_ChangeNextAlarm, 0, 0, kPexo2, [] { LockSettings.ShowAlarm = 0; },
     [] { return 0; }, 0, 0},
    {"appointments shown", WM_UPDATEAPPOINTMENT, 0, 0, kPexo2, [] { LockSettings.ShowAppointment = 2; },
     [] { return 0; }, 0, 1},
    {"appointments not shown", WM_UPDATEAPPOINTMENT, 0, 0, kPexo2, [] { LockSettings.ShowAppointment = 0; },
     [] { return 0; }, 0, 0},
    // ---- timers and the lock ----
    {"stop all timers", WM_StopAllTimer, 0, 0, kPexo2, [] { RequestRedraw(0); },
     [] { return IsDisplaySuspended(&LockState.LockDisplay); }, 0, 0},
    {"lock confirmed while the display is off", WM_LockConfirmed, 1, 1, kPexo2, [] { RequestRedraw(0); },
     [] { return 0; }, 0, 0},
    {"lock confirmed, display on", WM_LockConfirmed, 1, 0, kPexo2, [] { RequestRedraw(0); }, [] { return 0; }, 0, 1},
    {"lock confirmed on the caller screen", WM_LockConfirmed, 1, 1, kPexo2,
     [] {
       // The redraw is asked for beforehand so that a mark kept can be told from a mark dropped.
       // The same wParam 1 and lParam 1 end with no redraw on the lock screen, but with the mark
       // still set on the caller screen.
       RequestRedraw(0);
       LockState.ScreenState = Screen_IncomingCall;
     },
     [] { return 0; }, 0, 1},
    {"unlock confirmed", WM_LockConfirmed, 0, 1, kPexo2, [] { RequestRedraw(0); }, [] { return 0; }, 0, 1},
    {"call ended while locked", WM_CallEndedLocked, 0, 0, kPexo2, [] { LockState.LockActive = 1; },
     [] { return static_cast<int>(LockState.LockActive); }, 0, 0},
    {"call ended, from another program", WM_CallEndedLocked, 0, 0, kOther, [] { LockState.LockActive = 1; },
     [] { return static_cast<int>(LockState.LockActive); }, 1, 0},
    {"call ended, from Kelo itself", WM_CallEndedLocked, 0, 0, SenderKind::Kelo, [] { LockState.LockActive = 1; },
     [] { return static_cast<int>(LockState.LockActive); }, 1, 0},
    {"power button ended the call", WM_PowerButtonEndCall, 0, 0, kPexo2, [] { LockSettings.SendBusySMS = 1; },
     [] { return static_cast<int>(LockState.BusySmsPending); }, 1, 0},
    {"power button, withheld caller", WM_PowerButtonEndCall, 0, 0, kPexo2,
     [] {
       // Busy SMS is switched on here as in the row above, which ends with BusySmsPending at 1.
       // The withheld caller is the one difference, so it alone accounts for the 0 expected here.
       LockSettings.SendBusySMS = 1;
       LockState.CallerWithheld = 1;
     },
     [] { return static_cast<int>(LockState.BusySmsPending); }, 0, 0},
    {"power button without busy SMS", WM_PowerButtonEndCall, 0, 0, kPexo2, [] { LockSettings.SendBusySMS = 0; },
     [] { return static_cast<int>(LockState.BusySmsPending); }, 0, 0},
    {"repeated lock", WM_RepeatLock, 0, 0, kPexo2, [] { Kept.RepeatTicks = 5; },
     [] { return static_cast<int>(Kept.RepeatTicks); }, 0, 0},
    // ---- pop-ups ----
    {"message preview", WM_ShowMessage, 2, 0, kPexo2, nullptr, [] { return static_cast<int>(Kept.ShownMessageType); },
     2, 0},
    {"message preview asked by Kelo", WM_ShowMessage, 1, 0, SenderKind::Kelo, nullptr,
     [] { return static_cast<int>(Kept.ShownMessageType); }, 1, 0},
    {"message preview from another program", WM_ShowMessage, 2, 0, kOther, nullptr,
     [] { return static_cast<int>(Kept.ShownMessageType); }, 0, 0},
    {"message preview on the power-off screen", WM_ShowMessage, 2, 0, kPexo2,
     [] { LockState.ScreenState = Screen_PowerOff; }, [] { return static_cast<int>(Kept.ShownMessageType); }, 0, 0},
    {"reminder pop-up", WM_ShowNotification, 3, 0, kPexo2, [] { Kept.PopupTicks = 7; },
     [] { return static_cast<int>(Kept.PopupTicks); }, 0, 0},
    {"reminder re-assert only", WM_ShowNotification, 0, 0, kPexo2, [] { Kept.PopupTicks = 7; },
     [] { return static_cast<int>(Kept.PopupTicks); }, 20, 0},
    {"reminder on the power-off screen", WM_ShowNotification, 3, 0, kPexo2,
     [] {
       // An accepted notification leaves 0 (wParam 3) or 20 (wParam 0) in this counter. Starting
       // from 7, which is neither, proves that the power-off screen left it untouched.
       Kept.PopupTicks = 7;
       LockState.ScreenState = Screen_PowerOff;
     },
     [] { return static_cast<int>(Kept.PopupTicks); }, 7, 0},
};

// The tests loop over many rows inside one fixture object and work on global state, so the
// fixture's own set-up does not run between rows. Each loop must therefore call ResetRow first and
// only then make its own changes.
class LockMessagesTest : public LockWindowTest {
 protected:
  // The common start of every row: the lock screen shown and drawing, nothing kept.
  void ResetRow() {
    // Comes before a row's prepare or a test's own assignments to LockSettings, such as ShowMMS or
    // PasswordLock. In the other order the reading could overwrite what the row had just set.
    ReadSettings();
    LockState.ScreenState = Screen_Locked;
    LockState.LockActive = 0;
    // These flags change what later messages do. With RelockAfterCall left at 1, the plain
    // missed-calls row would lose its redraw, as the row that sets the flag on purpose shows: both
    // keep the count 5, but one expects a redraw and the other none.
    LockState.BusySmsPending = LockState.CallerWithheld = LockState.RelockAfterCall = 0;
    std::fill(std::begin(Kept.StatusIcons), std::end(Kept.StatusIcons), BYTE{0});
    for (auto& c : Kept.UnreadCounters) c = UnreadCounter{};
    Kept.TalkingFlag = Kept.DialingFlag = Kept.ActiveSyncFlag = Kept.DataConnectionLevel = Kept.FenuPlayState =
        Kept.FenuVolume = 0;
    // The refused preview rows expect 0 after this start, so they rely on kMessageSms being 0.
    // Accepted rows send 1 or 2 to be distinguishable from it.
    Kept.ShownMessageType = kMessageSms;
    Kept.PopupTicks = Kept.RepeatTicks = 0;
    LockState.OnExternalPower = 0;
    Kept.BatteryPercent = Kept.SignalBars = 0;
    Panels.BatteryPowerState = 0;
    // Rows about the operator line then set operatorX to 44 themselves, so the expected start at
    // ScalePixels(1) must come from the message and not from an earlier row.
    TopBar = TopBarValues{};
    ResumeDisplay(&LockState.LockDisplay);
    // ResetRow never assigns RedrawPending itself. A row that expects no redraw depends on the
    // calls made here to drop the mark that the row before it may have left.
    KillAllTimer(0);
  }
};

// Adding a message to the table is enough to have it tested. The rows are independent of each
// other as long as ResetRow covers every global they touch, so a row that uses a new one needs it
// added there.
TEST_F(LockMessagesTest, EachMessageFromEachSenderHasItsEffect) {
  for (const EffectRow& row : kRows) {
    ResetRow();
    // Must stand between the reset and the delivery: earlier, the reset would wipe it out; later,
    // the message would not see it.
    if (row.prepare) row.prepare();
    // Refused messages are expected to return 0 just like accepted ones, so the result does not
    // tell them apart. The two checks below do that.
    EXPECT_EQ(Deliver(row.msg, row.wParam, row.lParam, row.from), 0) << row.what;
    EXPECT_EQ(row.value(), row.expected) << row.what;
    EXPECT_EQ(static_cast<int>(LockState.RedrawPending), row.redraw) << row.what;
  }
}

// Covers the watcher's unlock, the backlight and lock screen resets, the reminder count and the
// closing of the power-off screen. An unlock goes through from the lock screen and the message
// preview, but leaves the PIN pad, dialer, power-off and caller screens as they were. The resets
// close the preview, reminder and task panels without releasing the lock.
TEST_F(LockMessagesTest, TheWatchersUnlockAndResetsActOnlyOnTheScreensTheyBelongTo) {
  // Each row: the screen before, the message, and the screen, the lock and the unlock told
  // to the watcher afterwards. The PIN lock is off, so an unlock that runs is complete.
  struct Row {
    const char* what;
    UINT msg;
    WPARAM wParam;
    SenderKind from;
    BYTE before;
    BYTE after;
    BYTE lockAfter;
    // Moves together with lockAfter in this table: 1 where the lock ends at 0, and 0 where it
    // stays 1. It is compared with a difference of counts and also decides whether the window
    // should still be visible.
    int unlockedToWatcher;
  } rows[] = {
      {"delayed unlock on the lock screen", WM_Unlocked, 0, kPexo2, Screen_Locked, Screen_Locked, 0, 1},
      {"delayed unlock after external power", WM_Unlocked, 1, kPexo2, Screen_Locked, Screen_Locked, 0, 1},
      {"delayed unlock over the message preview", WM_Unlocked, 0, kPexo2, Screen_Message, Screen_Locked, 0, 1},
      {"delayed unlock from another program", WM_Unlocked, 0, kOther, Screen_Locked, Screen_Locked, 1, 0},
      {"delayed unlock on the PIN pad", WM_Unlocked, 0, kPexo2, Screen_PasswordPad, Screen_PasswordPad, 1, 0},
      {"delayed unlock on the emergency dialer", WM_Unlocked, 0, kPexo2, Screen_EmergencyDialer,
       Screen_EmergencyDialer, 1, 0},
      {"delayed unlock on the power-off screen", WM_Unlocked, 0, kPexo2, Screen_PowerOff, Screen_PowerOff, 1, 0},
      {"delayed unlock on the caller screen", WM_Unlocked, 0, kPexo2, Screen_IncomingCall, Screen_IncomingCall, 1, 0},
      {"backlight off over the message preview", WM_BACKLIGHT_OFF, 0, kPexo2, Screen_Message, Screen_Locked, 1, 0},
      {"backlight off over the reminder panel", WM_BACKLIGHT_OFF, 0, kPexo2, Screen_Reminder, Screen_Locked, 1, 0},
      {"backlight off from another program", WM_BACKLIGHT_OFF, 0, kOther, Screen_Message, Screen_Message, 1, 0},
      {"backlight off during an emergency call", WM_BACKLIGHT_OFF, 0, kPexo2, Screen_EmergencyDialer,
       Screen_EmergencyDialer, 1, 0},
      {"lock screen reset over the task panel", WM_ResetLockScreen, 0, kPexo2, Screen_Tasks, Screen_Locked, 1, 0},
      {"lock screen reset during an emergency call", WM_ResetLockScreen, 0, kPexo2, Screen_EmergencyDialer,
       Screen_EmergencyDialer, 1, 0},
      {"no reminder left over its panel", WM_CHANGE_REMINDER, 0, kPexo2, Screen_Reminder, Screen_Locked, 1, 0},
      {"reminders left over their panel", WM_CHANGE_REMINDER, 2, kPexo2, Screen_Reminder, Screen_Reminder, 1, 0},
      {"no reminder left over the message preview", WM_CHANGE_REMINDER, 0, kPexo2, Screen_Message, Screen_Message, 1,
       0},
      {"the watcher closes the power-off screen", WM_ShutDown, 1, kPexo2, Screen_PowerOff, Screen_Locked, 1, 0},
  };
  for (const Row& r : rows) {
    ResetRow();
    // Has to follow ResetRow, which reads the settings again.
    LockSettings.PasswordLock = 0;
    // ResetRow leaves the lock off, so it is taken here. Otherwise a refused unlock would look the
    // same as one that ran.
    LockState.LockActive = 1;
    LockState.ScreenState = r.before;
    // The screen that the WM_ShutDown row expects once the power-off screen has closed.
    LockState.StateBeforePowerOff = Screen_Locked;
    LockState.DialerState = Dialer_Dialing;  // on the dialer: an emergency call is going on
    // On any screen but the lock screen the slider starts with that screen's own number instead of
    // the unlock action. The check below then shows that closing the screen put the unlock action
    // back.
    LockState.SliderAction = r.before == Screen_Locked ? Action_Unlock : r.before;
    // The lock screen in front, the phone's own activation messages taken while starting.
    LockState.StartingUp = 1;
    // The row before may have ended in an unlock, which hides the window. Showing it again gives
    // the visibility check at the end of each row a known start.
    ShowWindow(LockState.LockWindow, SW_SHOW);
    Pump();
    // Cleared only after the pump has handled the activation messages, and before the tested
    // message, which must meet the window in its normal running state.
    LockState.StartingUp = 0;
    // The watcher's record is not cleared between rows, so each row compares against the count at
    // its own start. If two unlocks were recorded before, a row that unlocks must bring the count
    // to 3, and a refused one must leave it at 2.
    int unlocked = WatcherReceivedCount(WM_Unlocked);
    EXPECT_EQ(Deliver(r.msg, r.wParam, 0, r.from), 0) << r.what;
    EXPECT_EQ(LockState.ScreenState, r.after) << r.what;
    EXPECT_EQ(LockState.LockActive, r.lockAfter) << r.what;
    // The screen and the lock are checked straight after the delivery, but the watcher's count is
    // taken only once waiting messages have been handled.
    Pump();
    EXPECT_EQ(WatcherReceivedCount(WM_Unlocked) - unlocked, r.unlockedToWatcher) << r.what << "\n" << WatcherReceived();
    // A screen that closed leaves the slider's unlock caption; an unlock hides the window.
    if (r.after == Screen_Locked && r.before != Screen_Locked) {
      EXPECT_EQ(LockState.SliderAction, Action_Unlock) << r.what;
    }
    // Comparing with FALSE turns the BOOL into a bool, because any nonzero result means visible.
    // Every row that does not unlock must leave the window on show.
    EXPECT_EQ(IsWindowVisible(LockState.LockWindow) != FALSE, r.unlockedToWatcher == 0) << r.what;
  }
  // ResetRow does not touch DialerState, so an emergency call left going on here would reach
  // whatever runs next in the same process.
  LockState.DialerState = Dialer_Idle;
  LockState.ScreenState = Screen_Locked;
}

// Closing is tested by the timer the message starts, not by a change of screen. The watcher's
// wParam 0 and 2 both start it, as does 0 from Kelo; the same 0 from the settings program or
// another program does not.
TEST_F(LockMessagesTest, TheVolumeControlClosesThroughItsTimerAndOnlyForTheWatcherOrKelo) {
  struct Row {
    WPARAM wParam;
    SenderKind from;
    bool closeTimer;
  } rows[] = {
      {0, kPexo2, true},
      {0, SenderKind::Kelo, true},
      {2, kPexo2, true},
      {0, kOther, false},
      {0, SenderKind::KeloSettings, false},
  };
  for (const Row& r : rows) {
    ResetRow();
    // Set after ResetRow, which puts the lock screen in front. The close message needs an open
    // volume control to act on.
    LockState.ScreenState = Screen_RingVolume;
    // A timer still running from the row before would make a refused sender look accepted.
    KillTimer(LockState.LockWindow, kTimerVolumeClose);
    Deliver(WM_VolumeControl, r.wParam, 0, r.from);
    // Starts at 1 so that the 0 expected below must have been written by TimerRuns and cannot be
    // the initial value.
    UINT period = 1;
    EXPECT_EQ(platform::TimerRuns(LockState.LockWindow, kTimerVolumeClose, &period), r.closeTimer)
        << r.wParam << " from " << static_cast<int>(r.from);
    if (r.closeTimer) {
      // A period of 0 lets the control close at the next chance, in contrast to the 3000 ms that
      // opening it gives the user.
      EXPECT_EQ(period, 0u);
    }
  }
  KillTimer(LockState.LockWindow, kTimerVolumeClose);
}

// Whether the control may open depends on the lock and the screen together. The refused rows are
// all locked, and the last one shows that a control already open is neither switched to the ring
// control nor given a new timer by this message.
TEST_F(LockMessagesTest, TheVolumeControlOpensOnTheLockScreenOrUnlockedButNotOverThePadDialerOrPowerOff) {
  struct Row {
    const char* what;
    BYTE locked, before;
    BYTE after;
  } rows[] = {
      {"locked on the lock screen: the ring control", 1, Screen_Locked, Screen_RingVolume},
      {"unlocked: the ring control", 0, Screen_Locked, Screen_RingVolume},
      {"locked on the PIN pad: refused", 1, Screen_PasswordPad, Screen_PasswordPad},
      {"locked on the dialer: refused", 1, Screen_EmergencyDialer, Screen_EmergencyDialer},
      {"locked on the power-off screen: refused", 1, Screen_PowerOff, Screen_PowerOff},
      {"the control already open: left as it is", 1, Screen_InCallVolume, Screen_InCallVolume},
  };
  for (const Row& r : rows) {
    ResetRow();
    LockState.LockActive = r.locked;
    LockState.ScreenState = r.before;
    KillTimer(LockState.LockWindow, kTimerVolumeClose);
    // A wParam of 1 asks for opening, unlike the 0 and 2 used for closing in the test above.
    Deliver(WM_VolumeControl, 1, 0, kPexo2);
    EXPECT_EQ(static_cast<int>(LockState.ScreenState), static_cast<int>(r.after)) << r.what;
    UINT period = 0;
    // A timer is expected exactly when the screen changes. For the control that is already open,
    // before and after are equal, so no timer may be running, since the one from the previous row
    // was stopped above.
    const bool opened = r.after != r.before;
    EXPECT_EQ(platform::TimerRuns(LockState.LockWindow, kTimerVolumeClose, &period), opened) << r.what;
    if (opened) {
      // Milliseconds, so the control stays open for three seconds.
      EXPECT_EQ(period, 3000u) << r.what;
    }
  }
  // The last opened control's timer and screen would otherwise carry over into later tests, which
  // share the same globals.
  KillTimer(LockState.LockWindow, kTimerVolumeClose);
  LockState.ScreenState = Screen_Locked;
  LockState.LockActive = 0;
}

// The sound is recognised by its path in the device's sound list, so the file must exist and be
// registered as the lock sound before the first row runs.
TEST_F(LockMessagesTest, LockNowPlaysTheLockSoundForTheWatcherAndKeloOnly) {
  // A short valid WAV file as the lock sound.
  std::string wav = "RIFF";
  auto put32 = [&wav](uint32_t v) {
    // WAV numbers are stored low byte first: 8000 is 0x1F40 and is written as 40 1F 00 00.
    // Shifting and masking gives this order whatever the byte order of the host.
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, and 100 bytes of samples follow. A longer sound needs this number
  // and the data size changed together.
  put32(36 + 100);
  wav += "WAVEfmt ";
  put32(16);
  // The length is passed explicitly because the bytes contain zeros; without it the string would
  // end at the first one. They are two 16-bit values, PCM format 1 and one channel.
  wav += std::string("\x01\x00\x01\x00", 4);
  put32(8000);
  // Bytes per second, which must agree with the other fields: 8000 samples of 2 bytes on one
  // channel make 16000.
  put32(16000);
  // Two bytes per sample frame and 16 bits per sample, again with an explicit length because of
  // the zeros.
  wav += std::string("\x02\x00\x10\x00", 4);
  wav += "data";
  put32(100);
  // One hundred zero bytes are 50 silent samples, about 6 ms at 8000 per second.
  wav.append(100, '\0');
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // any row asks for the sound.
  std::ofstream(dev.HostPath("\\Windows\\lock.wav"), std::ios::binary) << wav;
  dev.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "LockSound", "sz", "\\Windows\\lock.wav"});
  struct Row {
    SenderKind from;
    bool played;
  } rows[] = {{kPexo2, true}, {SenderKind::Kelo, true}, {kOther, false}, {SenderKind::KeloSettings, false}};
  for (const Row& r : rows) {
    ResetRow();
    // Clears the list so that a sound asked for by an earlier row is not taken for this one's.
    dev.CtlOk({"sounds", "clear"});
    Deliver(WM_LockNow, 0, 0, r.from);
    std::string sounds = dev.CtlOk({"sounds"});
    // Asked for the lock sound: played, or refused while the last one still sounds (the
    // lock sound never cuts a sound that plays).
    EXPECT_EQ(sounds.find(" kelo.exe \\Windows\\lock.wav flags=") != std::string::npos, r.played)
        << static_cast<int>(r.from) << "\n" << sounds;
    // The sound only: the lock is taken by the fade-in, not here.
    EXPECT_EQ(LockState.LockActive, 0);
  }
}

// A rebuild needs three things at once: the preview on screen, a count above 0 and the type that
// the preview is showing. Each row that expects none breaks one of them.
TEST_F(LockMessagesTest, ANewCountOfTheShownPreviewsTypeRebuildsThePreview) {
  struct Case {
    const char* what;
    UINT msg;
    WPARAM count;
    BYTE state;
    BYTE shownType;
    bool rebuilt;
  } cases[] = {
      {"SMS over its preview", WM_CHANGE_MESSAGINGSMSUNREAD, 2, Screen_Message, kMessageSms, true},
      {"SMS count 0", WM_CHANGE_MESSAGINGSMSUNREAD, 0, Screen_Message, kMessageSms, false},
      {"SMS over an e-mail preview", WM_CHANGE_MESSAGINGSMSUNREAD, 2, Screen_Message, kMessageEmail, false},
      {"SMS without a preview", WM_CHANGE_MESSAGINGSMSUNREAD, 2, Screen_Locked, kMessageSms, false},
      {"e-mail over its preview", WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, 1, Screen_Message, kMessageEmail, true},
      {"e-mail over an MMS preview", WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, 1, Screen_Message, kMessageMms, false},
  };
  for (const Case& c : cases) {
    ResetRow();
    LockState.ScreenState = c.state;
    // Overrides the SMS type that ResetRow set, so it has to come after it.
    Kept.ShownMessageType = c.shownType;
    Deliver(c.msg, c.count, 0);
    MSG m{};
    // The rebuild is posted, not done inside the count message, so it is looked for in the queue.
    // The filter takes WM_ShowMessage alone, and PM_REMOVE keeps a posted one from being counted
    // for the next row or being carried out later.
    bool posted = PeekMessageW(&m, LockState.LockWindow, WM_ShowMessage, WM_ShowMessage, PM_REMOVE) != 0;
    EXPECT_EQ(posted, c.rebuilt) << c.what;
    if (posted) {
      // The posted message must name the type already on show, so that the rebuilt preview does
      // not switch to another one.
      EXPECT_EQ(m.wParam, c.shownType) << c.what;
    }
  }
}

// The pop-up tick count tells the three outcomes apart: 1 for a refresh of the same reminder, 0
// for a panel built anew, and the untouched 9 when the panel closes.
TEST_F(LockMessagesTest, TheReminderOnShowIsRefreshedAndAnotherRebuildsThePanel) {
  const std::string key = "HKCU\\System\\State\\Shell\\Reminders";
  struct Case {
    const char* what;
    // The first row's stored text, "Dentist 10:00", is longer than the "Dentist" on show and must
    // still count as the same reminder. The null row deletes the value, because the text stored by
    // the row before would otherwise remain.
    const char* active;  // null: no active reminder
    int popupTicks;      // -1: the panel closes (no pop-up tick count set)
  } cases[] = {
      {"the same reminder", "Dentist 10:00", 1},
      {"another reminder", "Meeting", 0},
      {"no active reminder", nullptr, -1},
  };
  for (const Case& c : cases) {
    ResetRow();
    LockState.ScreenState = Screen_Reminder;
    const char16_t* shown = u"Dentist";
    // Eight characters: the seven letters and the closing zero, which ends the text even if
    // something longer was there before.
    std::copy(shown, shown + 8, Kept.ShownReminder);
    Kept.PopupTicks = 9;
    if (c.active)
      dev.CtlOk({"reg", "set", key, "Active", "sz0", c.active});
    else
      dev.Ctl({"reg", "delete", key, "Active"});
    Deliver(WM_ShowNotification, 1, 0);
    // The marker -1 is never compared itself; it is turned into 9, the value set above, meaning
    // that the count was not touched.
    EXPECT_EQ(static_cast<int>(Kept.PopupTicks), c.popupTicks < 0 ? 9 : c.popupTicks) << c.what;
  }
}

// The steps build on each other: first the PIN lock off, then a wrong sender with it on, then the
// watcher. The first two must leave no lock and no stored time, or the last step would not start
// clean.
TEST_F(LockMessagesTest, APinRequestMakesThePinDueAtOnceAndTakesTheLock) {
  // The PIN lock needs the pad's pictures and a stored PIN.
  std::string gfx = dev.HostPath("\\Program Files\\Kelo\\gfx");
  // Opening a file for writing does not create missing folders, so they are made first.
  std::filesystem::create_directories(gfx);
  // The contents are plain text, not images, so the test depends on the files being present and
  // not on their being drawn.
  for (const char* name : {"pwbox.png", "pwkey.png"}) std::ofstream(gfx + "/" + name) << "picture";
  const std::string config = "HKCU\\Software\\Dovra\\Kelo";
  dev.CtlOk({"reg", "set", config, "SavedPassword", "binary", "31323334"});
  dev.CtlOk({"reg", "set", config, "PasswordTime", "dword", "300"});
  dev.CtlOk({"reg", "set", config, "PasswordLock", "binary", "00"});
  // Runs after the registry values are written, so its reading of the settings finds the PIN lock
  // off for the first step.
  ResetRow();

  // Without the PIN lock nothing happens.
  Deliver(WM_LOCK_PASSWORD, 0, 0);
  EXPECT_EQ(LockState.LockActive, 0);
  EXPECT_EQ(StoredLockTime(), "");

  // From another program nothing happens either.
  dev.CtlOk({"reg", "set", config, "PasswordLock", "binary", "01"});
  // ResetRow is not called after the PIN lock was switched on in the registry, so the last step
  // also shows that the new value takes effect without the test reading the settings again.
  Deliver(WM_LOCK_PASSWORD, 0, 0, SenderKind::Other);
  EXPECT_EQ(LockState.LockActive, 0);
  EXPECT_EQ(StoredLockTime(), "");

  // From the watcher: the lock time lies PasswordTime and one second back, so that the
  // unlock's "more than PasswordTime" already holds in this second.
  uint64_t now = platform::clock::LocalWallMs() / 1000;
  Deliver(WM_LOCK_PASSWORD, 0, 0);
  EXPECT_EQ(LockState.LockActive, 1);
  // With PasswordTime at 300 and a clock of 1000, the stored time is 699. The elapsed 301 is more
  // than 300, while storing 700 would give exactly 300 and the PIN would not be due yet.
  uint64_t stored = now - 300 - 1;
  char expected[64];
  // Spells the 64-bit time as eight bytes, lowest first, in the form the stored value is read
  // back: 0x0102 would read 02 01 followed by six 00. The text takes 30 characters and its closing
  // zero, well within the buffer.
  std::snprintf(expected, sizeof expected, "binary %02X %02X %02X %02X %02X %02X %02X %02X",
                static_cast<unsigned>(stored & 0xFF), static_cast<unsigned>((stored >> 8) & 0xFF),
                static_cast<unsigned>((stored >> 16) & 0xFF), static_cast<unsigned>((stored >> 24) & 0xFF),
                static_cast<unsigned>((stored >> 32) & 0xFF), static_cast<unsigned>((stored >> 40) & 0xFF),
                static_cast<unsigned>((stored >> 48) & 0xFF), static_cast<unsigned>((stored >> 56) & 0xFF));
  EXPECT_EQ(StoredLockTime(), expected);
  // It plays the lock sound (WM_LockNow to itself) and the fade-in tells the watcher.
  MSG m{};
  // Looks without removing, because the pump below still has to handle this message.
  EXPECT_TRUE(PeekMessageW(&m, LockState.LockWindow, WM_LockNow, WM_LockNow, PM_NOREMOVE));
  Pump();
  // Compared with 1 directly and not with an earlier count, so nothing before this point in the
  // test may have told the watcher of a lock.
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 1) << WatcherReceived();
  // The fade-in keeps the stored time: it only records one when none is stored.
  EXPECT_EQ(StoredLockTime(), expected);
}

}  // namespace
