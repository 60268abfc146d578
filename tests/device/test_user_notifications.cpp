// The phone's user notifications through the platform's calls: a notification is queued with
// its handle and read back in one block (the size protocol of the handles and of the block),
// triggers the queue does not take are refused, a cleared one is gone; at its local start
// time a named-event notification sets its event and stays listed as fired, and the control
// commands list, add, fire and clear. And the phone switched off by a program: every form of
// `power` but `on` is refused until `power on` boots it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_codes.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/power/power_states.h"
#include "platform/time/time_conversion.h"
#include "platform/usernotify/user_notifications.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

// GoogleTest builds a new fixture for each test, so every test has a phone of its own and may
// expect exact counts and an empty list. With the clock set to 10:00, start times can be given as
// seconds from there.
class UserNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"time", "set-local", "2027-05-01T10:00:00"});
  }
  // A time trigger `seconds` after 10:00 for `application`.
  CE_NOTIFICATION_TRIGGER Trigger(WCHAR* application, int seconds) {
    // The braces zero the whole structure, so the fields not set below reach the call as zero or
    // null.
    CE_NOTIFICATION_TRIGGER t{};
    t.dwSize = sizeof t;
    t.dwType = CNT_TIME;
    // The trigger only points at the caller's buffer, which must therefore outlive it; the tests
    // keep theirs in a local array.
    t.lpszApplication = application;
    // The third value is the day of the week, left at 0, and the day of the month follows it. 90
    // seconds become minute 1 and second 30; `seconds` must stay below 3600, or the minute would
    // reach 60.
    t.stStartTime = {2027, 5, 0, 1, 10, static_cast<WORD>(seconds / 60), static_cast<WORD>(seconds % 60), 0};
    return t;
  }

  testing_support::TestDevice phone{"wvga", u"\\Program Files\\Kelo\\Pexo2.exe"};
};

TEST_F(UserNotifications, AQueuedNotificationIsReadBackInOneBlock) {
  WCHAR app[] = u"\\\\.\\Notifications\\NamedEvents\\Wake";
  CE_NOTIFICATION_TRIGGER t = Trigger(app, 90);
  // The null handle asks for a new notification, and the null last argument gives it no user
  // notification, which is why `pceun` is null when read back.
  HANDLE h = CeSetUserNotificationEx(nullptr, &t, nullptr);
  ASSERT_NE(h, nullptr);

  DWORD count = 0;
  // With no buffer the call succeeds and only reports how many handles there are.
  ASSERT_TRUE(CeGetUserNotificationHandles(nullptr, 0, &count));
  EXPECT_EQ(count, 1u);
  std::vector<HANDLE> handles(1);
  DWORD got = 0;
  ASSERT_TRUE(CeGetUserNotificationHandles(handles.data(), 1, &got));

  DWORD needed = 0;
  // Unlike the handle query, asking for the size here counts as a failure, though `needed` is
  // filled in.
  EXPECT_FALSE(CeGetUserNotification(handles[0], 0, &needed, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Strictly more than the two structures, since the application's text has to fit in the block
  // too.
  ASSERT_GT(needed, sizeof(CE_NOTIFICATION_INFO_HEADER) + sizeof(CE_NOTIFICATION_TRIGGER));
  std::vector<BYTE> block(needed);
  // One byte too few is refused, and `needed` must still hold the full size for the next call.
  EXPECT_FALSE(CeGetUserNotification(handles[0], needed - 1, &needed, block.data()));
  ASSERT_TRUE(CeGetUserNotification(handles[0], needed, &needed, block.data()));
  // `header` points into `block`, so the vector must stay alive and unresized while it is read.
  const auto* header = reinterpret_cast<const CE_NOTIFICATION_INFO_HEADER*>(block.data());
  ASSERT_NE(header->pcent, nullptr);
  EXPECT_EQ(header->dwStatus, 0u);
  EXPECT_EQ(header->pceun, nullptr);
  EXPECT_EQ(std::u16string(header->pcent->lpszApplication), app);
  EXPECT_EQ(header->pcent->dwType, static_cast<DWORD>(CNT_TIME));
  EXPECT_EQ(header->pcent->stStartTime.wMinute, 1);
  EXPECT_EQ(header->pcent->stStartTime.wSecond, 30);

  EXPECT_TRUE(CloseHandle(h));  // the notification stays queued
  EXPECT_TRUE(CeClearUserNotification(handles[0]));
  EXPECT_FALSE(CeClearUserNotification(handles[0]));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  ASSERT_TRUE(CeGetUserNotificationHandles(nullptr, 0, &count));
  EXPECT_EQ(count, 0u);
}

TEST_F(UserNotifications, TriggersTheQueueDoesNotTakeAreRefused) {
  WCHAR app[] = u"\\Windows\\alarm.exe";
  WCHAR empty[] = u"";
  CE_NOTIFICATION_TRIGGER wrongSize = Trigger(app, 10), event = Trigger(app, 10), noApp = Trigger(empty, 10),
                          badTime = Trigger(app, 10);
  // Each trigger has a single defect, so a refusal can come only from the check for that one.
  wrongSize.dwSize = 52;
  event.dwType = CNT_EVENT;
  badTime.stStartTime.wMonth = 13;
  // The cast gives the list one element type; a bare `nullptr` beside the pointers would not
  // compile.
  for (CE_NOTIFICATION_TRIGGER* t : {static_cast<CE_NOTIFICATION_TRIGGER*>(nullptr), &wrongSize, &event, &noApp, &badTime}) {
    // Cleared on every pass, so that the error left by the trigger before cannot satisfy the
    // check.
    SetLastError(0);
    EXPECT_EQ(CeSetUserNotificationEx(nullptr, t, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(phone.CtlOk({"usernotify", "list"}), "");
}

TEST_F(UserNotifications, AtItsTimeANamedEventNotificationSetsTheEventAndStaysListed) {
  // A manual-reset event stays set once fired, so the later wait cannot miss it. Its name is the
  // last part of the application path.
  HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, u"Wake");
  WCHAR app[] = u"\\\\.\\Notifications\\NamedEvents\\Wake";
  CE_NOTIFICATION_TRIGGER t = Trigger(app, 60);
  HANDLE h = CeSetUserNotificationEx(nullptr, &t, nullptr);
  ASSERT_NE(h, nullptr);
  CloseHandle(h);
  // 50 of the 60 seconds pass, so the event must still be unset; the next 10 reach 10:01:00.
  phone.CtlOk({"time", "advance", "50000"});
  EXPECT_EQ(WaitForSingleObject(wake, 300), static_cast<DWORD>(WAIT_TIMEOUT));
  phone.CtlOk({"time", "advance", "10000"});
  EXPECT_EQ(WaitForSingleObject(wake, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(Count(phone.CtlOk({"usernotify", "list"}), "2027-05-01T10:01:00.000 fired"), 1)
      << phone.CtlOk({"usernotify", "list"});
  CloseHandle(wake);
}

TEST_F(UserNotifications, TheControlCommandsAddFireAndClear) {
  HANDLE other = CreateEventW(nullptr, TRUE, FALSE, u"Other");
  std::string added = phone.CtlOk({"usernotify", "add", "\\\\.\\Notifications\\NamedEvents\\Other", "2030-01-01T00:00"});
  ASSERT_EQ(added.rfind("handle=", 0), 0u) << added;
  // "handle=" is seven characters long; the rest is the handle as the other commands take it.
  const std::string handle = added.substr(7);
  // Comparing the whole output also shows that nothing else is queued, and that a time given
  // without seconds is listed with zeros.
  EXPECT_EQ(phone.CtlOk({"usernotify", "list"}),
            handle + " 2030-01-01T00:00:00.000 queued \\\\.\\Notifications\\NamedEvents\\Other");
  // Firing does not wait for the start time, which is still years ahead of the phone's clock.
  phone.CtlOk({"usernotify", "fire", handle});
  EXPECT_EQ(WaitForSingleObject(other, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  phone.CtlOk({"usernotify", "clear", handle});
  EXPECT_EQ(phone.CtlOk({"usernotify", "list"}), "");
  EXPECT_FALSE(phone.Ctl({"usernotify", "clear", handle}).ok);
  EXPECT_FALSE(phone.Ctl({"usernotify", "add", "x.exe", "tomorrow"}).ok);
  CloseHandle(other);
}

TEST(PhoneSwitchedOff, OnlyPowerOnBootsItAgain) {
  testing_support::TestDevice phone("wvga", u"\\Program Files\\Kelo\\Pexo2.exe");
  ASSERT_TRUE(phone.ok()) << phone.error();
  HTCUtilDeviceOff();
  // The state is polled, so the test does not depend on the phone being off as soon as the call
  // returns.
  ASSERT_TRUE(testing_support::Eventually([&] { return phone.CtlOk({"power"}).rfind("off ", 0) == 0; }));
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "device-off"}).find("Pexo2.exe"), std::string::npos);
  for (const char* form : {"idle", "off", "suspend", "resume"}) EXPECT_FALSE(phone.Ctl({"power", form}).ok) << form;
  phone.CtlOk({"power", "on"});
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), 0u);
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
  // The phone's start was the first boot, so `power on` must count as the second.
  EXPECT_EQ(phone.CtlOk({"boot-time"}).rfind("boot=2", 0), 0u);
}

}  // namespace
