// The phone's own notifications that the lock screen clears, the switch-off it asks the
// power key for, and when the PIN is due.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "library/display.h"
#include "lockscreen/screens/platform_notifications.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/lock_time.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "messages/message_senders.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

const std::string kNotifications = "HKLM\\System\\State\\Shell\\Notifications\\";
const std::string kSmsClass = "{A877D65B-239C-47a7-9304-0D347F580408}";
const std::string kEmailClass = "{A877D65A-239C-47a7-9304-0D347F580408}";

class PlatformNotificationsTest : public LockWindowTest {};

TEST_F(PlatformNotificationsTest, TheShownMessageTypesFirstNotificationIsRemoved) {
  dev.CtlOk({"reg", "set", kNotifications + kSmsClass + "\\12", "Title", "sz", "first"});
  dev.CtlOk({"reg", "set", kNotifications + kSmsClass + "\\30", "Title", "sz", "second"});
  dev.CtlOk({"reg", "set", kNotifications + kEmailClass + "\\4", "Title", "sz", "mail"});
  Kept.ShownMessageType = kMessageSms;
  EXPECT_TRUE(RemoveNotification());
  EXPECT_FALSE(dev.Ctl({"reg", "get", kNotifications + kSmsClass + "\\12", "Title"}).ok);
  EXPECT_TRUE(dev.Ctl({"reg", "get", kNotifications + kSmsClass + "\\30", "Title"}).ok);
  EXPECT_TRUE(dev.Ctl({"reg", "get", kNotifications + kEmailClass + "\\4", "Title"}).ok);
  EXPECT_TRUE(RemoveNotification());
  EXPECT_FALSE(RemoveNotification());  // the class has none left
  Kept.ShownMessageType = kMessageMms;
  EXPECT_FALSE(RemoveNotification());  // the class key itself is missing
  Kept.ShownMessageType = kMessageEmail;
  EXPECT_TRUE(RemoveNotification());
  EXPECT_FALSE(dev.Ctl({"reg", "get", kNotifications + kEmailClass + "\\4", "Title"}).ok);
}

TEST_F(PlatformNotificationsTest, TheReminderBubbleClosesAndTheWatcherMarksMessagesRead) {
  DismissReminderBubble();  // without the bubble: nothing
  dev.CtlOk({"stub-window", "WinCENotify", "WinCENotify"});
  DismissReminderBubble();
  Pump();
  EXPECT_NE(dev.CtlOk({"received", "WinCENotify"}).find("post 0x0111 0x200B 0xF000"), std::string::npos)
      << dev.CtlOk({"received", "WinCENotify"});
  MarkReadMessage(4);
  Pump();
  EXPECT_NE(WatcherReceived().find("post 0x8062 0x4 0x0"), std::string::npos) << WatcherReceived();
}

TEST_F(PlatformNotificationsTest, TheWatchersSwitchOffPressesThePowerKey) {
  SetAllTimer();
  EXPECT_EQ(dev.CtlOk({"display", "power"}), "on");
  // Only the watcher may switch the phone off.
  Deliver(WM_PowerOff, 0, 0, SenderKind::Other);
  EXPECT_EQ(dev.CtlOk({"display", "power"}), "on");
  EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerClock));
  Deliver(WM_PowerOff, 0, 0, SenderKind::Pexo2);
  EXPECT_EQ(dev.CtlOk({"display", "power"}), "off");
  EXPECT_FALSE(platform::TimerRuns(LockState.LockWindow, kTimerClock));
  std::string keys = dev.CtlOk({"trace", "dump", "--kind", "key-system"});
  EXPECT_NE(keys.find("vk=0xDF down"), std::string::npos) << keys;
  EXPECT_NE(keys.find("vk=0xDF up"), std::string::npos) << keys;
}

TEST_F(PlatformNotificationsTest, AClockSetBackPastTheLockStillAsksForThePin) {
  const std::string key = "HKCU\\Software\\Dovra\\Kelo";
  dev.CtlOk({"reg", "set", key, "PasswordLock", "binary", "01"});
  dev.CtlOk({"reg", "set", key, "SavedPassword", "binary", "31323334"});
  LockSettings.PasswordTime = 60;
  // The PIN pad's pictures are there (without them the lock stays off).
  for (const char* name : {"pwbox.png", "pwkey.png"}) {
    std::filesystem::create_directories(dev.HostPath("/Program Files/Kelo/gfx"));
    std::ofstream(dev.HostPath(std::string("/Program Files/Kelo/gfx/") + name)) << "picture";
  }
  // The lock was taken an hour "later" than now: the clock went back since.
  SaveLastLockTime(GetCurrentSeconds() + 3600);
  RequestUnlock(0);
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_Unlocked), 0) << WatcherReceived();
  // Within the grace time the same slide unlocks.
  SaveLastLockTime(GetCurrentSeconds() - 30);
  RequestUnlock(0);
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_Unlocked), 1) << WatcherReceived();
}

TEST(PasswordTime, ThePinIsDueAfterTheGraceTimeAndWhenTheClockWentBack) {
  struct Case {
    uint64_t now, lastLock, passwordTime;
    bool due;
  } cases[] = {
      {1000000, 0, 300, true},           // no lock time stored
      {1000000, 999700, 300, false},     // exactly the grace time: not yet
      {1000000, 999699, 300, true},      // one second more
      {1000000, 1000000, 0, false},      // no grace time, locked this second
      {1000000, 999999, 0, true},
      {1000000, 1000001, 300, true},     // the clock went back past the lock
      {1000000, 1000000 + 86400, 86400, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPasswordTimePassed(c.now, c.lastLock, c.passwordTime), c.due)
        << c.now << " " << c.lastLock << " " << c.passwordTime;
}

}  // namespace
