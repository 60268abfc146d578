// Leaving the lock screen on an in-process phone with a stand-in watcher: the PIN decision
// at its edges (a due PIN brings up the pad), a correct PIN that counts for one unlock only,
// the unlock's steps in their order, the watcher's unlock that leaves a pending view action
// alone, and the program run after an unlock.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/screens/unlock_targets.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/lock_time.h"
#include "lockscreen/window/lock_state.h"
#include "platform/kernel/errors.h"
#include "platform/shell/notifications.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
// 1 June 2009 12:00 local time, in ms since 1601.
constexpr int64_t kNowMs = 12885624000000LL;
constexpr uint64_t kNowSeconds = kNowMs / 1000;

std::string LockTimeHex(uint64_t seconds) {
  std::string out;
  char b[3];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>((seconds >> (8 * i)) & 0xFF));
    out += b;
  }
  return out;
}

class Unlocking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(50000, kNowMs);
    ASSERT_EQ(GetCurrentSeconds(), kNowSeconds);
    dev().CtlOk({"stub-window", "Pexo2", "Pexo2"});
    std::ofstream(dev().fs() + "/Windows/unlock.wav", std::ios::binary) << Wav();
    dev().CtlOk({"reg", "set", kKey, "UnlockSound", "sz", "\\Windows\\unlock.wav"});
    LockState.ScreenState = Screen_Locked;
    LockState.SliderAction = Action_Unlock;
    Slider.SliderRest = 40;
    Slider.SliderEnd = 344;
    Slider.KnobX = Slider.SliderRest;
    Slider.SliderDone = 0;
    LockState.LockActive = 1;
    LockState.PinAccepted = 0;
    ShowWindow(LockState.LockWindow, SW_SHOW);
    ResumeDisplay(&LockState.LockDisplay);
  }
  void TearDown() override { platform::clock::UseRealClock(); }
  testing_support::TestDevice& dev() { return phone.device(); }

  static std::string Wav() {
    std::string s = "RIFF";
    auto put32 = [&s](uint32_t v) {
      for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(36 + 100);
    s += "WAVEfmt ";
    put32(16);
    s += std::string("\x01\x00\x01\x00", 4);
    put32(8000);
    put32(16000);
    s += std::string("\x02\x00\x10\x00", 4);
    s += "data";
    put32(100);
    s.append(100, '\0');
    return s;
  }
  void PinLock(uint64_t lockTime, uint32_t passwordTime) {
    dev().CtlOk({"reg", "set", kKey, "PasswordLock", "binary", "01"});
    dev().CtlOk({"reg", "set", kKey, "SavedPassword", "binary", "31323334"});
    LockSettings.PasswordTime = passwordTime;
    dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(lockTime)});
  }
  bool WatcherHeardUnlock() {
    return dev().CtlOk({"received", "Pexo2"}).find("post 0x8018 0x0 0x0 from kelo.exe") != std::string::npos;
  }
  bool UnlockSoundPlayed() { return dev().CtlOk({"sounds"}).find(" play kelo.exe \\Windows\\unlock.wav") != std::string::npos; }
  // The PIN is due: the pad comes up over the lock screen and the phone stays locked.
  void ExpectPinPad() {
    EXPECT_FALSE(WatcherHeardUnlock());
    EXPECT_EQ(LockState.LockActive, 1);
    EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
    EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  }
  // The pad's Cancel: back to the lock screen, whose slider can be moved again.
  void CancelPinPad() {
    SlideOutPad(false);
    ExpectStillLocked();
  }
  void ExpectStillLocked() {
    EXPECT_FALSE(WatcherHeardUnlock());
    EXPECT_EQ(LockState.LockActive, 1);
    EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
    EXPECT_EQ(Slider.SliderDone, 0);  // the slider can be moved again
    EXPECT_EQ(Slider.KnobX, Slider.SliderRest);
  }

  lock_screen_phone::LockScreenPhone phone{"wvga", 0};
};

TEST_F(Unlocking, WithoutThePinLockTheSlideUnlocksInItsOrder) {
  dev().CtlOk({"trace", "clear"});
  dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(kNowSeconds - 5000)});
  RequestUnlock(0);
  EXPECT_TRUE(WatcherHeardUnlock());
  EXPECT_EQ(LockState.LockActive, 0);
  EXPECT_TRUE(UnlockSoundPlayed());
  EXPECT_EQ(dev().CtlOk({"reg", "get", kKey, "LastLockTime"}), "binary 00 00 00 00 00 00 00 00");
  EXPECT_TRUE(IsDisplaySuspended(&LockState.LockDisplay));
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(Slider.SliderDone, 0);
  EXPECT_EQ(Slider.KnobX, Slider.SliderRest);
  // The watcher hears of it before the sound plays.
  std::string trace = dev().CtlOk({"trace", "dump"});
  size_t post = trace.find("0x8018 0x0 0x0"), sound = trace.find(" play \\Windows\\unlock.wav");
  ASSERT_NE(post, std::string::npos) << trace;
  ASSERT_NE(sound, std::string::npos) << trace;
  EXPECT_LT(post, sound);
}

TEST_F(Unlocking, ThePinIsDueOnlyWhenMoreThanTheGraceTimeHasPassed) {
  struct Case {
    uint64_t lockTime;
    uint32_t passwordTime;
    bool unlocks;
  };
  const Case cases[] = {
      {kNowSeconds - 60, 60, true},    // exactly the grace time
      {kNowSeconds - 61, 60, false},   // one second more
      {kNowSeconds - 1, 0, false},     // no grace: one second is enough
      {kNowSeconds, 0, true},          // locked this second
      {0, 86400, false},               // no lock time stored: always due
      {kNowSeconds + 100, 0, false},   // a lock time after now: the clock went back, the PIN is due
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lock time now-" << static_cast<int64_t>(kNowSeconds - c.lockTime) << " grace "
                                    << c.passwordTime);
    SetUp();
    dev().CtlOk({"sounds", "clear"});
    dev().CtlOk({"stub-window", "Pexo2", "Pexo2"});  // a fresh stand-in without old posts
    PinLock(c.lockTime, c.passwordTime);
    RequestUnlock(0);
    if (c.unlocks) {
      EXPECT_TRUE(WatcherHeardUnlock());
      EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
    } else {
      ExpectPinPad();
      CancelPinPad();
    }
    dev().CtlOk({"window", "close", "Pexo2"});
  }
}

TEST_F(Unlocking, ACorrectPinCountsForOneUnlockOnly) {
  // A PIN accepted earlier is not carried into a later unlock that needs the PIN.
  dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(kNowSeconds)});
  LockState.PinAccepted = 1;
  RequestUnlock(0);
  ASSERT_TRUE(WatcherHeardUnlock());
  EXPECT_EQ(LockState.PinAccepted, 0);
  SetUp();
  dev().CtlOk({"window", "close", "Pexo2"});
  dev().CtlOk({"stub-window", "Pexo2", "Pexo2"});
  PinLock(kNowSeconds - 1000, 60);
  RequestUnlock(0);
  ExpectPinPad();
  CancelPinPad();
  // A pending view action stays pending while the pad asks for the PIN.
  LockState.SliderAction = Action_CallHistory;
  RequestUnlock(0);
  ExpectPinPad();
  EXPECT_EQ(LockState.SliderAction, Action_CallHistory);
  CancelPinPad();
  LockState.SliderAction = Action_Unlock;
  // With the PIN just accepted the unlock goes through, silently.
  dev().CtlOk({"sounds", "clear"});
  LockState.PinAccepted = 1;
  RequestUnlock(0);
  EXPECT_TRUE(WatcherHeardUnlock());
  EXPECT_FALSE(UnlockSoundPlayed());
  EXPECT_EQ(LockState.PinAccepted, 0);
}

TEST_F(Unlocking, TheWatchersUnlockLeavesAPendingViewActionAlone) {
  dev().CtlOk({"stub-window", "MSCprog", "Phone"});
  dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(kNowSeconds)});
  LockState.SliderAction = Action_CallHistory;
  RequestUnlock(1);
  ASSERT_TRUE(WatcherHeardUnlock());
  EXPECT_EQ(dev().CtlOk({"received", "MSCprog"}).find("0x801A"), std::string::npos);
  SetUp();
  LockState.SliderAction = Action_CallHistory;
  RequestUnlock(0);
  EXPECT_NE(dev().CtlOk({"received", "MSCprog"}).find("post 0x801A 0x0 0x0 from kelo.exe"), std::string::npos);
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
}

TEST_F(Unlocking, TheProgramAfterAnUnlockNeedsAPathThatFitsAndExists) {
  namespace fs = std::filesystem;
  // A path of 259 characters to a file that exists: \Temp\<folder>\<file>.
  std::string folder(120, 'f');
  std::string file(259 - 6 - folder.size() - 1, 'p');
  std::string devicePath = "\\Temp\\" + folder + "\\" + file;
  ASSERT_EQ(devicePath.size(), 259u);
  fs::create_directories(dev().fs() + "/Temp/" + folder);
  std::ofstream(dev().fs() + "/Temp/" + folder + "/" + file) << "x";
  dev().CtlOk({"reg", "set", kKey, "UnlockRunEXE", "sz0", devicePath});  // with its terminator: 520 bytes
  EXPECT_TRUE(RunUnlockExe());
  dev().CtlOk({"reg", "set", kKey, "UnlockRunEXE", "sz", devicePath});
  EXPECT_TRUE(RunUnlockExe());
  // 260 characters stored without a terminator fill the whole read: too long.
  dev().CtlOk({"reg", "set", kKey, "UnlockRunEXE", "sz", devicePath + "q"});
  EXPECT_FALSE(RunUnlockExe());
  // With a terminator they do not fit the read at all.
  dev().CtlOk({"reg", "set", kKey, "UnlockRunEXE", "sz0", devicePath + "q"});
  EXPECT_FALSE(RunUnlockExe());
  dev().CtlOk({"reg", "set", kKey, "UnlockRunEXE", "sz", "\\Temp\\missing.exe"});
  EXPECT_FALSE(RunUnlockExe());
  dev().CtlOk({"reg", "set", kKey, "UnlockRunEXE", "sz", ""});
  EXPECT_FALSE(RunUnlockExe());
  dev().Ctl({"reg", "delete", kKey, "UnlockRunEXE"});
  EXPECT_FALSE(RunUnlockExe());
}

TEST_F(Unlocking, UnlockToHomeBringsTheDesktopForward) {
  dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(kNowSeconds)});
  LockSettings.Unlock2Home = 1;
  SetForegroundWindow(LockState.LockWindow);
  RequestUnlock(0);
  LockSettings.Unlock2Home = 0;
  EXPECT_EQ(GetForegroundWindow(), GetDesktopWindow());
}

TEST_F(Unlocking, TheRemindersActionShowsTheReminderBubbleAgain) {
  const std::string classKey =
      "HKLM\\System\\State\\Shell\\Notifications\\{15F11F90-8A5F-454C-89FC-BA9B7AAB0CAD}";
  dev().CtlOk({"reg", "set", classKey + "\\7", "Title", "sz", "Meeting"});
  dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(kNowSeconds)});
  LockState.SliderAction = Action_Reminders;
  RequestUnlock(0);
  EXPECT_NE(dev().CtlOk({"trace", "dump", "--kind", "notification-update"})
                .find("{15F11F90-8A5F-454C-89FC-BA9B7AAB0CAD} 7 flags=0x38"),
            std::string::npos);
  // The update asks only for the flags, of a notification that is shown.
  SHNOTIFICATIONDATA data = {};
  data.cbStruct = sizeof data;
  data.dwID = 7;
  CLSIDFromString(u"{15F11F90-8A5F-454C-89FC-BA9B7AAB0CAD}", &data.clsid);
  EXPECT_EQ(SHNotificationUpdate(0x0100, &data), E_INVALIDARG);
  data.dwID = 8;
  EXPECT_EQ(SHNotificationUpdate(SHNUM_FLAGS, &data), E_FAIL);
  EXPECT_EQ(SHNotificationUpdate(SHNUM_FLAGS, nullptr), E_INVALIDARG);
}

TEST_F(Unlocking, WithAMusicTitleShownThePlayerComesForward) {
  dev().CtlOk({"stub-window", "Fenu", "Fenu"});
  dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", LockTimeHex(kNowSeconds)});
  Panels.FenuTitleShown = 1;
  RequestUnlock(0);
  Panels.FenuTitleShown = 0;
  EXPECT_NE(dev().CtlOk({"received", "Fenu"}).find("send 0x0007 0x1 0x0 from kelo.exe"), std::string::npos)
      << dev().CtlOk({"received", "Fenu"});
  EXPECT_TRUE(WatcherHeardUnlock());
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  // No unlock sound over the music.
  EXPECT_FALSE(UnlockSoundPlayed());
}

}  // namespace
