// The system's pop-ups while locked: the five classes' Options saved with the reminders'
// pop-up bit set, cleared while locked and written back whenever they were saved; the
// stylus's mouse action switched only from 3001.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/reminder_options.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

enum { R, S, M, E, C };

class ReminderOptions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  void SetOptions(int cls, DWORD value) {
    ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kReminderClassKeys[cls], u"Options", value), S_OK);
  }
  DWORD OptionsOf(int cls) {
    DWORD value = 0xDEAD;
    RegistryGetDWORD(HKEY_CURRENT_USER, kReminderClassKeys[cls], u"Options", &value);
    return value;
  }
  void Lock() {
    SaveReminderOption();
    DisableReminderOption();
  }
  WatcherPhone phone;
};

TEST_F(ReminderOptions, ThePopUpBitIsClearWhileLockedAndTheRemindersGetItBack) {
  Watcher.LockNotification = 1;
  const DWORD before[] = {0x1, 0xD, 0x8, 0x0, 0x9};
  for (int i = 0; i < kReminderClasses; ++i) SetOptions(i, before[i]);
  Lock();
  const DWORD locked[] = {0x1, 0x5, 0x0, 0x0, 0x1};
  for (int i = 0; i < kReminderClasses; ++i) EXPECT_EQ(OptionsOf(i), locked[i]) << i;
  // A second lock message changes nothing: the saved values stay the first ones.
  SetOptions(S, 0xFF);
  Lock();
  EXPECT_EQ(OptionsOf(S), 0xFFu);
  RestoreReminderOption();
  const DWORD after[] = {0x9, 0xD, 0x8, 0x0, 0x9};
  for (int i = 0; i < kReminderClasses; ++i) EXPECT_EQ(OptionsOf(i), after[i]) << i;
  EXPECT_EQ(Watcher.ReminderOptionsSaved, 0);
  EXPECT_EQ(Watcher.ReminderOptionsDisabled, 0);
}

TEST_F(ReminderOptions, WhatTheSwitchChangesAtTheLockAndTheUnlock) {
  struct Case {
    const char* name;
    BYTE atLock, atUnlock;  // `LockNotification`
    DWORD whileLocked, afterUnlock;  // the SMS class's Options, 0xD before the lock
  } cases[] = {
      {"off", 0, 0, 0xD, 0xD},
      // Switched on after the lock: nothing was saved, nothing is written.
      {"switched on while locked", 0, 1, 0xD, 0xD},
      // Switched off while locked: the saved values still come back.
      {"switched off while locked", 1, 0, 0x5, 0xD},
  };
  for (const Case& c : cases) {
    SetOptions(S, 0xD);
    Watcher.LockNotification = c.atLock;
    Lock();
    EXPECT_EQ(OptionsOf(S), c.whileLocked) << c.name;
    Watcher.LockNotification = c.atUnlock;
    RestoreReminderOption();
    EXPECT_EQ(OptionsOf(S), c.afterUnlock) << c.name;
  }
}

TEST_F(ReminderOptions, MissingValuesAreSavedAsZeroAndWritten) {
  // The phone starts with every class's Options; these are taken away.
  for (const char16_t* key : kReminderClassKeys) {
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
    RegDeleteValueW(h, u"Options");
    RegCloseKey(h);
  }
  Watcher.LockNotification = 1;
  Lock();
  EXPECT_EQ(OptionsOf(R), 0u);  // 0 with the bit cleared
  EXPECT_EQ(OptionsOf(M), 0u);
  RestoreReminderOption();
  EXPECT_EQ(OptionsOf(R), 0x8u);
  EXPECT_EQ(OptionsOf(E), 0u);
}

TEST_F(ReminderOptions, OnlyAMouseActionOf3001IsSwitchedWhileLocked) {
  const std::pair<std::string, std::string> cases[] = {
      {"3001", "dword 0x00000FA1 4001"}, {"4001", "dword 0x00000FA1 4001"}, {"7", "dword 0x00000007 7"}};
  for (const auto& [before, locked] : cases) {
    phone.CtlOk({"set-state", "HKLM\\System\\State\\Samsung\\Mouse", "ActionMethod", "dword", before});
    SaveMouseActionMethod();
    EXPECT_EQ(phone.CtlOk({"reg", "get", "HKLM\\System\\State\\Samsung\\Mouse", "ActionMethod"}), locked) << before;
    RestoreMouseActionMethod();
    EXPECT_EQ(phone.CtlOk({"reg", "get", "HKLM\\System\\State\\Samsung\\Mouse", "ActionMethod"}),
              "dword 0x" + [&] {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::stoul(before)));
                return std::string(hex);
              }() + " " + before)
        << before;
  }
  // No value: nothing is written.
  phone.CtlOk({"reg", "delete", "HKLM\\System\\State\\Samsung\\Mouse", "ActionMethod"});
  SaveMouseActionMethod();
  EXPECT_FALSE(phone.Ctl({"reg", "get", "HKLM\\System\\State\\Samsung\\Mouse", "ActionMethod"}).ok);
  EXPECT_EQ(Watcher.SavedActionMethod, 0u);
}

}  // namespace
