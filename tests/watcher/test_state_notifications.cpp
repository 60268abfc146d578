// The watcher's state notifications: which slots the settings leave out, the first failure
// stopping the rest, the SMS count's root, the FlexMail storages, the counters' start values
// and the counting helpers; the two Bluetooth headset relays.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/slide_access.h"
#include "watcher/state_notifications.h"
#include "watcher/state_relays.h"
#include "watcher/unread_counts.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

constexpr UINT kMarker = WM_APP + 0x7F0;
std::vector<std::pair<UINT, WPARAM>> g_heard;

LRESULT ListenProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= WM_APP) g_heard.push_back({msg, w});
  return DefWindowProcW(hwnd, msg, w, l);
}

class StateNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListenProc;
    wc.lpszClassName = u"StateListener";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"StateListener", u"StateListener", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Watcher.OwnWindow = window;
  }
  void TearDown() override {
    CloseStateNotifications();
    DestroyWindow(window);
  }
  std::set<int> Registered() const {
    std::set<int> out;
    for (int i = 0; i < kNotificationSlots; ++i)
      if (StateSlotRegistered(i)) out.insert(i);
    return out;
  }
  // The state messages the window got up to a marker posted after them.
  std::vector<std::pair<UINT, WPARAM>> Heard() {
    phone.CtlOk({"post", "StateListener", std::to_string(kMarker), "0", "0"});
    bool marked = false;
    EXPECT_TRUE(testing_support::Eventually([&] {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      for (const auto& h : g_heard) marked = marked || h.first == kMarker;
      return marked;
    }));
    std::vector<std::pair<UINT, WPARAM>> out;
    for (const auto& h : g_heard)
      if (h.first != kMarker) out.push_back(h);
    g_heard.clear();
    return out;
  }
  std::string LogAfterRegistering() {
    OpenLogFile(&ProgramLog, u"Pexo2.log", LOG_WITHOUT_MEMORY);
    RegisterStateNotifications();
    CloseLogFile(&ProgramLog);
    return phone.ReadLog("\\Program Files\\Kelo\\Pexo2.log");
  }
  WatcherPhone phone;
  HWND window = nullptr;
};

std::set<int> Range(int from, int to) {
  std::set<int> out;
  for (int i = from; i <= to; ++i) out.insert(i);
  return out;
}

std::set<int> Without(std::set<int> s, std::initializer_list<int> gone) {
  for (int g : gone) s.erase(g);
  return s;
}

TEST_F(StateNotifications, TheSettingsLeaveOutTheirSlots) {
  // The phone reports its stylus (the seeded "StylusOutStatus"), so slot 6 is there.
  std::set<int> always = Range(0, 25);
  for (int s : {37, 38, 39, 40, 43, 44, 45}) always.insert(s);
  struct Case {
    const char* name;
    BYTE showTask, showAppointment, callerId;
    std::set<int> slots;
  } cases[] = {
      {"defaults", 1, 0, 0, always},
      {"no tasks", 0, 0, 0, Without(always, {13})},
      {"appointments", 1, 1, 0, [&] { auto s = always; s.insert({41, 42}); return s; }()},
      {"caller ID", 2, 0, 1, [&] { auto s = always; s.insert({46, 47}); return s; }()},
  };
  for (const Case& c : cases) {
    Watcher.ShowTask = c.showTask;
    Watcher.ShowAppointment = c.showAppointment;
    Watcher.CallerID = c.callerId;
    EXPECT_EQ(RegisterStateNotifications(), S_OK) << c.name;
    EXPECT_EQ(Registered(), c.slots) << c.name;
  }
  CloseStateNotifications();
  EXPECT_TRUE(Registered().empty());
}

TEST_F(StateNotifications, AFailedSlotLeavesItAndEveryLaterSlotEmpty) {
  phone.CtlOk({"fault", "add", "registry.notify", "HKLM\\System\\State\\Phone\\Current Operator Name"});
  Watcher.CallerID = 1;
  std::string log = LogAfterRegistering();
  EXPECT_EQ(Registered(), Range(0, 9));
  // The error line is written without `DebugOn`, the closing line only with it.
  EXPECT_NE(log.find("ERROR: can't register SNAPI 10"), std::string::npos) << log;
  EXPECT_EQ(log.find("Finsih Register SNAPI"), std::string::npos) << log;
  Watcher.DebugOn = 1;
  log = LogAfterRegistering();
  EXPECT_NE(log.find("Register SNAPI"), std::string::npos) << log;
  EXPECT_NE(log.find("Finsih Register SNAPI -2147467259"), std::string::npos) << log;
  // A change of a slot that stayed empty reaches nobody; one of an earlier slot does.
  phone.CtlOk({"set-state", "headset", "on"});
  phone.CtlOk({"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "4"});
  auto heard = Heard();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(WM_CHANGE_PHONEMISSEDCALLS, WPARAM{4}));
}

TEST_F(StateNotifications, WhatTheSlotsWatch) {
  Watcher.ShowTask = 2;
  Watcher.KoreanSMSpatch = 1;
  ASSERT_EQ(RegisterStateNotifications(), S_OK);
  struct Change {
    std::vector<std::string> command;
    std::vector<std::pair<UINT, WPARAM>> heard;
  } changes[] = {
      {{"set-state", "HKCU\\System\\State\\Tasks", "Due Today", "dword", "2"}, {{WM_CHANGE_TASKSACTIVE, 2}}},
      {{"set-state", "HKCU\\System\\State\\Tasks", "Active", "dword", "5"}, {}},
      {{"set-state", "HKLM\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "3"},
       {{WM_CHANGE_MESSAGINGSMSUNREAD, 3}}},
      {{"set-state", "HKCU\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "7"}, {}},
      // The Bluetooth value: bit 0 on, 4 a stereo headset, 0x10 a hands-free one.
      {{"set-state", "bluetooth", "on"}, {{WM_CHANGE_SN_BLUETOOTH, 1}}},
      {{"set-state", "bt-stereo", "on"}, {{WM_CHANGE_BT_MSHEADPHONE, 5}}},
      {{"set-state", "bt-handsfree", "on"}, {{WM_BtHeadsetChanged, 0x15}}},
      {{"set-state", "wifi", "on"}, {{WM_CHANGE_SN_WIFI, 2}}},
      {{"set-state", "radio-off", "on"}, {{WM_CHANGE_SN_PHONEOPERATORNAME, 0x10}}},
      {{"set-state", "signal", "60"}, {{WM_ChangeSignalStrength, 60}}},
  };
  for (const Change& c : changes) {
    phone.CtlOk(c.command);
    EXPECT_EQ(Heard(), c.heard) << c.command[1];
  }

  // The SMS patch switched off: slot 2 moves to HKCU and the count is read from there.
  Watcher.KoreanSMSpatch = 0;
  ReregisterSmsNotification();
  EXPECT_EQ(Watcher.SmsUnread, 7);
  phone.CtlOk({"set-state", "HKLM\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "4"});
  phone.CtlOk({"set-state", "HKCU\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "8"});
  EXPECT_EQ(Heard(), (std::vector<std::pair<UINT, WPARAM>>{{WM_CHANGE_MESSAGINGSMSUNREAD, 8}}));
}

TEST_F(StateNotifications, OnlyTheFirstTenFlexMailStoragesAreWatchedAndSummed) {
  // Twelve storages, named so that their listing order is their number's.
  for (int i = 0; i < 12; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "HKCU\\Software\\WebIS\\Mail2\\Storages\\S%02d", i);
    phone.CtlOk({"reg", "set", name, "TotalUnreadMessages", "dword", std::to_string(i + 1)});
  }
  EXPECT_EQ(SumFlexMailUnread(), 55);  // 1 + ... + 10
  ASSERT_EQ(RegisterStateNotifications(), S_OK);
  EXPECT_EQ(Registered(), [] {
    auto s = Range(0, 35);
    s.insert({37, 38, 39, 40, 43, 44, 45});
    return s;
  }());
  phone.CtlOk({"reg", "set", "HKCU\\Software\\WebIS\\Mail2\\Storages\\S09", "TotalUnreadMessages", "dword", "0"});
  phone.CtlOk({"reg", "set", "HKCU\\Software\\WebIS\\Mail2\\Storages\\S11", "TotalUnreadMessages", "dword", "0"});
  EXPECT_EQ(Heard(), (std::vector<std::pair<UINT, WPARAM>>{{WM_CHANGE_FLEXMAILUNREAD, 0}}));
}

TEST_F(StateNotifications, TheCountersStartFromTheSystemValues) {
  Watcher.ShowTask = 2;
  const std::vector<std::string> values[] = {
      {"HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "3"},
      {"HKCU\\System\\State\\Messages\\VMail\\Total\\Unread", "Count", "dword", "2"},
      {"HKCU\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "5"},
      {"HKCU\\System\\State\\Messages\\MMS\\Unread", "Count", "dword", "0xFFFFFFFF"},
      {"HKCU\\System\\State\\Messages\\TotalEmail\\Unread", "Count", "dword", "9"},
      {"HKCU\\System\\State\\Tasks", "Due Today", "dword", "0"},
      {"HKLM\\Services\\Windows Live\\Plugins\\Messaging\\IMCall", "UnreadCount", "dword", "6"},
      {"HKLM\\System\\State\\Phone", "Cellular System Connected", "dword", "0x24"},
      {"HKLM\\System\\State\\ActiveSync", "Synchronizing", "dword", "0x101"},
      {"HKCU\\Software\\Dovra\\Fenu", "MusicVolume", "dword", "0x150"},
  };
  for (const auto& v : values) {
    std::vector<std::string> command{"reg", "set"};
    command.insert(command.end(), v.begin(), v.end());
    phone.CtlOk(command);
  }
  phone.CtlOk({"reg", "set", "HKCU\\System\\State\\Shell\\Reminders\\R1", "Time", "sz", "x"});
  phone.CtlOk({"reg", "set", "HKCU\\System\\State\\Shell\\Reminders\\R2", "Time", "sz", "x"});
  ReadInitialState();
  EXPECT_EQ(Watcher.MissedCallCount, 3);
  EXPECT_EQ(Watcher.VoiceMailUnread, 2);
  EXPECT_EQ(Watcher.SmsUnread, 5);
  EXPECT_EQ(Watcher.MmsUnread, -1);
  EXPECT_EQ(Watcher.EmailUnread, 9);
  EXPECT_EQ(Watcher.TasksCount, 0);
  EXPECT_EQ(Watcher.ImUnread, 6);
  EXPECT_EQ(Watcher.CellLevel, 6);
  EXPECT_EQ(Watcher.Syncing, 1);        // the low byte
  EXPECT_EQ(Watcher.FenuVolume, 0x50);  // the low byte
  EXPECT_EQ(Watcher.FenuStatus, 0);     // missing
  EXPECT_EQ(Watcher.FlexMailUnread, 0);
  EXPECT_EQ(Watcher.ReminderCount, 2);
  EXPECT_EQ(Watcher.LastReminderCount, 2);
}

TEST_F(StateNotifications, RemindersCountUpToAHundred) {
  EXPECT_EQ(CountReminders(), 0);  // no key
  std::string import = "Windows Registry Editor Version 5.00\r\n\r\n";
  for (int i = 0; i < 103; ++i)
    import += "[HKEY_CURRENT_USER\\System\\State\\Shell\\Reminders\\R" + std::to_string(i) + "]\r\n\"Time\"=\"x\"\r\n";
  std::string file = phone.fs() + "/../reminders.reg";
  FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(import.data(), 1, import.size(), f);
  std::fclose(f);
  phone.CtlOk({"reg", "import", file});
  EXPECT_EQ(CountReminders(), 100);
}

TEST(CellularConnectionLevel, IsTheHighestOfTheLowSevenBits) {
  const std::pair<DWORD, BYTE> cases[] = {{0, 0}, {1, 1}, {2, 2}, {0x24, 6}, {0x40, 7}, {0x7F, 7}, {0x80, 0}, {0x181, 1}};
  for (auto [value, level] : cases) EXPECT_EQ(CellularConnectionLevel(value), level) << value;
}

}  // namespace

namespace {

// Both Bluetooth headset messages hand on the two headset bits together (4 stereo, 0x10
// hands-free): a hands-free set going leaves the stereo set's icon, and the other way round.
TEST(BluetoothHeadsetRelays, BothMessagesPassOnBothHeadsetBits) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  FindSlideWnd();
  ASSERT_NE(Watcher.KeloWindow.load(), nullptr);
  OnBtHeadsetChanged(0x05);  // hands-free gone, stereo still there
  OnBtMsHeadphone(0x11);     // stereo gone, hands-free still there
  OnBtMsHeadphone(0x15);
  std::string received;
  ASSERT_TRUE(testing_support::Eventually([&] {
    received = phone.CtlOk({"received", "Kelo"});
    return testing_support::Count(received, "post 0x8034") == 3;
  })) << received;
  EXPECT_EQ(testing_support::Count(received, "post 0x8034 0x4 "), 1) << received;
  EXPECT_EQ(testing_support::Count(received, "post 0x8034 0x10 "), 1) << received;
  EXPECT_EQ(testing_support::Count(received, "post 0x8034 0x14 "), 1) << received;
}

}  // namespace
