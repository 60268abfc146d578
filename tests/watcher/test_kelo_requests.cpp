// Kelo's requests that act on the phone itself: the switch-off through the configured
// program (and nothing, without a pause, when there is none), the emergency dial request
// taken only while the pad is open and only for a number of the phone's emergency list, and
// the settings refresh that leaves a locked phone locked.
#include <gtest/gtest.h>

#include <string>

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/device_off.h"
#include "watcher/emergency_dial.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using watcher_tests::WatcherPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr DWORD kStart = 100000;

class KeloRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(kStart);
    watcher = watcher_tests::CreateWatcherWindowHere();
    ASSERT_NE(watcher, nullptr);
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }

  // This process is Kelo.
  WatcherPhone phone{u"\\Program Files\\Kelo\\kelo.exe"};
  HWND watcher = nullptr;
};

TEST_F(KeloRequests, TheSwitchOffStartsTheConfiguredProgramAfterAnUnlock) {
  phone.MakeFile("\\Windows\\shutdown.exe");
  phone.CtlOk({"reg", "set", kKey, "ShutDownEXE", "sz", "\\Windows\\shutdown.exe"});
  Watcher.Locked = 1;
  DWORD before = GetTickCount();
  EXPECT_EQ(SendMessageW(watcher, WM_DeviceOff, 0, 0), 1);
  EXPECT_EQ(GetTickCount() - before, kDeviceOffPauseMs);
  EXPECT_EQ(Watcher.Locked, 0);
  std::string starts = phone.Trace("start");
  EXPECT_NE(starts.find("\\Windows\\shutdown.exe"), std::string::npos) << starts;
}

TEST_F(KeloRequests, WithoutASwitchOffProgramNothingHappensAndNothingWaits) {
  struct {
    const char* what;
    const char* value;  // nullptr: no value
  } cases[] = {{"no value", nullptr}, {"an empty value", ""}, {"a missing file", "\\Windows\\gone.exe"}};
  for (const auto& c : cases) {
    if (c.value) phone.CtlOk({"reg", "set", kKey, "ShutDownEXE", "sz", c.value});
    Watcher.Locked = 1;
    DWORD before = GetTickCount();
    EXPECT_EQ(SendMessageW(watcher, WM_DeviceOff, 0, 0), 0) << c.what;
    EXPECT_EQ(GetTickCount(), before) << c.what;
    EXPECT_EQ(Watcher.Locked, 1) << c.what;
  }
  EXPECT_EQ(phone.Trace("start").find("gone.exe"), std::string::npos);
}

TEST(EmergencyList, ANumberMatchesOnlyAWholeEntry) {
  const char16_t list[] = u"112\0" u"911\0" u"08\0";  // closed by the literal's own zero
  const size_t chars = sizeof list / sizeof list[0];
  struct {
    const char16_t* number;
    bool listed;
  } cases[] = {
      {u"112", true}, {u"911", true}, {u"08", true},   {u"11", false},  {u"1120", false},
      {u"0", false},  {u"", false},   {u"999", false}, {u"911 ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EmergencyListHas(list, chars, c.number), c.listed) << platform::Utf16ToUtf8(c.number);
  // A list that fills its buffer: the entry the buffer's end cuts may be part of a longer
  // number and matches nothing.
  const char16_t full[] = {u'1', u'1', u'2', 0, u'9', u'1', u'1'};
  EXPECT_TRUE(EmergencyListHas(full, 7, u"112"));
  EXPECT_FALSE(EmergencyListHas(full, 7, u"911"));
  EXPECT_FALSE(EmergencyListHas(nullptr, 0, u"112"));
}

TEST_F(KeloRequests, WithoutTheEmergencyPadADialRequestIsRefusedBeforeItsNumberIsLookedAt) {
  OpenLogFile(&ProgramLog, u"Pexo2.log", LOG_WITHOUT_MEMORY);
  Watcher.DebugOn = 1;
  phone.CtlOk({"reg", "set", kKey, "DialNumber", "sz", "112"});
  ASSERT_TRUE(PostMessageW(watcher, WM_DialNumber, 0, 0));
  platform::PumpPendingMessages();
  CloseLogFile(&ProgramLog);
  std::string log = phone.ReadLog("\\Program Files\\Kelo\\Pexo2.log");
  EXPECT_NE(log.find("WM_DialNumber refused: no emergency pad"), std::string::npos) << log;
  EXPECT_EQ(log.find("not an emergency number"), std::string::npos) << log;
}

TEST_F(KeloRequests, WhileLockedASettingsRefreshLeavesTheLockScreenUpAndLocked) {
  phone.CtlOk({"reg", "set", kKey, "WallpaperChangeTime", "binary", "05"});
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  ASSERT_NE(kelo, nullptr);
  Watcher.Locked = 1;
  // Any program may ask; here it is this process's own post.
  ASSERT_TRUE(PostMessageW(watcher, WM_RefreshSetting, 0, 0));
  platform::PumpPendingMessages();
  EXPECT_EQ(Watcher.Locked, 1);
  EXPECT_EQ(Watcher.KeloWindow.load(), kelo);
  EXPECT_TRUE(IsWindow(kelo));
  EXPECT_EQ(phone.CtlOk({"received", "Kelo"}).find("0x0010"), std::string::npos);
  EXPECT_FALSE(platform::TimerRuns(watcher, WM_RestartSlideHidden));
  // The settings were read again and the wallpaper timer restarted with them.
  EXPECT_EQ(Watcher.WallpaperChangeTime, 5);
  UINT period = 0;
  EXPECT_TRUE(platform::TimerRuns(watcher, WM_ChangeWallpaper, &period));
  EXPECT_EQ(period, 5u * 60000u);
}

TEST_F(KeloRequests, UnlockedASettingsRefreshRestartsKeloHidden) {
  phone.MakeFile("\\Program Files\\Kelo\\kelo.exe");
  std::u16string path = u"\\Program Files\\Kelo\\kelo.exe";
  std::copy(path.begin(), path.end(), Watcher.KeloPath);
  ASSERT_TRUE(PostMessageW(watcher, WM_RefreshSetting, 0, 0));
  platform::PumpPendingMessages();
  UINT period = 0;
  ASSERT_TRUE(platform::TimerRuns(watcher, WM_RestartSlideHidden, &period));
  EXPECT_EQ(period, 800u);
  platform::RunFor(800);
  EXPECT_FALSE(platform::TimerRuns(watcher, WM_RestartSlideHidden));
  std::string starts = phone.Trace("start");
  EXPECT_NE(starts.find("kelo.exe \"-hide\" show=0"), std::string::npos) << starts;
}

}  // namespace
