// Who may send what to the watcher: one table of (message, sender, acts or dropped), the
// window checks of the client registration and the battery query, and the effect through
// the watcher's own window.
#include <gtest/gtest.h>

#include <string>

#include "library/log_file.h"
#include "messages/message_table.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "platform/windows/window.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/client_table.h"
#include "watcher/watcher_senders.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_window.h"

namespace {

using watcher_tests::WatcherPhone;

// Outside: a process the phone did not start (stamped with its process and no program file).
enum Who { Kelo, Pexo2, Settings, Chooser, Platform, Other, StrayKelo, Outside };

platform::MessageSender SenderOf(Who who) {
  static const char16_t* kImages[] = {
      u"\\Program Files\\Kelo\\kelo.exe",         u"\\Program Files\\Kelo\\Pexo2.exe",
      u"\\Program Files\\Kelo\\KeloSettings.exe", u"\\Program Files\\Kelo\\keloc.exe",
      u"",                                        u"\\Program Files\\Test\\peer.exe",
      u"\\Storage Card\\kelo.exe",                 u"",
  };
  platform::MessageSender s;
  s.process = who == Platform ? 0 : 0x300 + static_cast<uint32_t>(who);
  s.image = kImages[who];
  return s;
}

const char* WhoName(Who who) {
  static const char* kNames[] = {"Kelo",  "Pexo2",          "KeloSettings",    "KeloC",
                                 "Platform", "Other", "stray kelo.exe", "outside process"};
  return kNames[who];
}

struct SenderCase {
  UINT message;
  Who sender;
  bool acts;
};

// The receiver table of the watcher, row by row as the protocol names its senders: the
// messages that unlock, close, dial, switch off or register, and the open outside interface.
const SenderCase kCases[] = {
    // Closing the watcher: the settings program restarting it, a second watcher, Kelo
    // (a missing skin image, an installation outside the program folder), the phone.
    {WM_CLOSE, Settings, true},
    {WM_CLOSE, Pexo2, true},
    {WM_CLOSE, Kelo, true},
    {WM_CLOSE, Platform, true},
    {WM_CLOSE, Chooser, false},
    {WM_CLOSE, Other, false},
    {WM_CLOSE, StrayKelo, false},
    {WM_CLOSE, Outside, false},
    // Keys to the phone, dialling, switching off: Kelo only (and the watcher's own power thread).
    {WM_PhoneKey, Kelo, true},
    {WM_PhoneKey, Pexo2, true},
    {WM_PhoneKey, Other, false},
    {WM_PhoneKey, Platform, false},
    {WM_DialNumber, Kelo, true},
    {WM_DialNumber, Settings, false},
    {WM_DialNumber, Other, false},
    {WM_DeviceOff, Kelo, true},
    {WM_DeviceOff, StrayKelo, false},
    {WM_DeviceOff, Other, false},
    {WM_Unlocked, Kelo, true},
    {WM_Unlocked, Other, false},
    {WM_Unlocked, Outside, false},
    {WM_Locked, Pexo2, true},
    {WM_Locked, Chooser, false},
    {WM_ShutDown, Kelo, true},
    {WM_ShutDown, Other, false},
    // The sleep timer comes from the settings program.
    {WM_ADD_SLEEPTIMER, Settings, true},
    {WM_ADD_SLEEPTIMER, Kelo, false},
    // State notifications come from the phone; the watcher re-posts the task count to itself.
    {WM_CHANGE_PHONEMISSEDCALLS, Platform, true},
    {WM_CHANGE_PHONEMISSEDCALLS, Other, false},
    {WM_CHANGE_PHONEMISSEDCALLS, Kelo, false},
    {WM_CHANGE_TASKSACTIVE, Pexo2, true},
    {WM_CHANGE_REMINDER, Pexo2, true},
    {WM_CHANGE_REMINDER, Platform, false},
    {WM_CallStateChanged, Pexo2, true},
    {WM_CallStateChanged, Platform, false},
    // The personal information store; Kelo asks for an export with "item changed".
    {WM_PimItemCreated, Platform, true},
    {WM_PimItemCreated, Kelo, false},
    {WM_PimItemChanged, Kelo, true},
    {WM_PimItemChanged, Other, false},
    // The outside interface stays open.
    {WM_RefreshSlideWnd, Other, true},
    {WM_BatteryToViewer, Other, true},
    {WM_StopWallpaperTimer, StrayKelo, true},
    {WM_RefreshSetting, Other, true},
    // Nobody posts WM_PowerOff to the watcher.
    {WM_PowerOff, Kelo, false},
    {WM_PowerOff, Pexo2, false},
    // Unregistering needs no window check.
    {WM_UnregisterClient, Chooser, true},
    {WM_UnregisterClient, Other, false},
    // Numbers that mean nothing to the watcher are not checked.
    {WM_LockNow, Other, true},
    // The screen's turn, which can unlock, comes only from the phone.
    {WM_SETTINGCHANGE, Platform, true},
    {WM_SETTINGCHANGE, Other, false},
    {WM_SETTINGCHANGE, Kelo, false},
    // The window's life cycle: only from the phone or the watcher itself (a second one too).
    {WM_DESTROY, Platform, true},
    {WM_DESTROY, Pexo2, true},
    {WM_DESTROY, Kelo, false},
    {WM_DESTROY, Other, false},
    {WM_DESTROY, Outside, false},
    {WM_NCDESTROY, Settings, false},
    {WM_TIMER, Other, false},
    {WM_QUIT, Kelo, false},
    // Focus and activation: no other program is named for the watcher.
    {WM_SETFOCUS, Platform, true},
    {WM_SETFOCUS, Other, false},
    {WM_ACTIVATE, Kelo, false},
    // Input only from the phone.
    {WM_KEYDOWN, Platform, true},
    {WM_KEYDOWN, Pexo2, false},
    {WM_LBUTTONDOWN, Other, false},
};

class WatcherSenders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    std::u16string folder = watcher_tests::kInstallFolder;
    std::copy(folder.begin(), folder.end(), Watcher.InstallFolder);
  }
  WatcherPhone phone;
};

TEST_F(WatcherSenders, EachMessageActsOnlyFromTheSendersItsRowNames) {
  for (const auto& c : kCases) {
    const char16_t* name = c.message == WM_CLOSE ? u"WM_CLOSE" : MessageName(kWatcherWindowName, c.message);
    EXPECT_EQ(AcceptWatcherMessage(c.message, 0, SenderOf(c.sender)), c.acts)
        << platform::Utf16ToUtf8(name ? name : u"?") << " from " << WhoName(c.sender);
  }
}

TEST_F(WatcherSenders, RegistrationAndTheBatteryQueryNeedAWindowOfTheSender) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"ClientWin";
  RegisterClassW(&wc);
  HWND own = CreateWindowExW(0, u"ClientWin", u"ClientWin", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(own, nullptr);
  phone.CtlOk({"stub-window", "Foreign", "Foreign"});
  HWND foreign = FindWindowW(u"Foreign", nullptr);
  ASSERT_NE(foreign, nullptr);
  HWND gone = CreateWindowExW(0, u"ClientWin", u"Gone", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(DestroyWindow(gone));

  // This process plays the settings program and the chooser.
  for (Who who : {Settings, Chooser}) {
    platform::MessageSender me = SenderOf(who);
    me.process = platform::link::ProcessId();
    for (UINT msg : {WM_RegisterClient, WM_QueryBattery}) {
      EXPECT_TRUE(AcceptWatcherMessage(msg, HwndToId(own), me)) << msg;
      EXPECT_FALSE(AcceptWatcherMessage(msg, HwndToId(foreign), me)) << msg << ": another program's window";
      EXPECT_FALSE(AcceptWatcherMessage(msg, HwndToId(gone), me)) << msg << ": a window that is gone";
      EXPECT_FALSE(AcceptWatcherMessage(msg, 0, me)) << msg << ": no window";
    }
  }
  // The right window from the wrong program.
  platform::MessageSender kelo = SenderOf(Kelo);
  kelo.process = platform::link::ProcessId();
  EXPECT_FALSE(AcceptWatcherMessage(WM_RegisterClient, HwndToId(own), kelo));
  DestroyWindow(own);
}

TEST_F(WatcherSenders, ARefusedMessageIsLoggedWithDebugOn) {
  OpenLogFile(&ProgramLog, u"Pexo2.log", LOG_WITHOUT_MEMORY);
  Watcher.DebugOn = 0;
  EXPECT_FALSE(AcceptWatcherMessage(WM_DialNumber, 0, SenderOf(Other)));
  Watcher.DebugOn = 1;
  EXPECT_FALSE(AcceptWatcherMessage(WM_CLOSE, 1, SenderOf(StrayKelo)));
  EXPECT_TRUE(AcceptWatcherMessage(WM_CLOSE, 1, SenderOf(Settings)));
  EXPECT_FALSE(AcceptWatcherMessage(WM_DESTROY, 0, SenderOf(Outside)));
  EXPECT_FALSE(AcceptWatcherMessage(WM_KEYDOWN, 0x27, SenderOf(Kelo)));
  CloseLogFile(&ProgramLog);
  std::string log = phone.ReadLog("\\Program Files\\Kelo\\Pexo2.log");
  EXPECT_EQ(log.find("WM_DialNumber"), std::string::npos) << log;
  EXPECT_NE(log.find("Ignored WM_CLOSE 0x1 from Other \\Storage Card\\kelo.exe"), std::string::npos) << log;
  // A process the phone did not start is named by its process; standard messages by their names.
  EXPECT_NE(log.find("Ignored WM_DESTROY 0x0 from Other process 775"), std::string::npos) << log;
  EXPECT_NE(log.find("Ignored WM_KEYDOWN 0x27 from Kelo \\Program Files\\Kelo\\kelo.exe"), std::string::npos) << log;
  EXPECT_EQ(log.find("KeloSettings"), std::string::npos) << log;
}

// Through the watcher's window: this process is the one program that posts, under the
// program file it connected as; its own posts carry that file.
struct WindowCase {
  const char16_t* image;
  bool closes;
  bool registers;
};

class WatcherWindowSenders : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WatcherWindowSenders, CloseAndRegistrationActOnlyForTheirSenders) {
  const WindowCase& c = GetParam();
  WatcherPhone phone(c.image);
  ASSERT_TRUE(phone.ok()) << phone.error();
  HWND watcher = watcher_tests::CreateWatcherWindowHere();
  ASSERT_NE(watcher, nullptr);

  ASSERT_TRUE(PostMessageW(watcher, WM_RegisterClient, HwndToId(watcher), 0));
  platform::PumpPendingMessages();
  HWND slots[kClientSlots];
  ClientSlots(slots);
  EXPECT_EQ(slots[0] == watcher, c.registers);

  ASSERT_TRUE(PostMessageW(watcher, WM_CLOSE, 0, 0));
  platform::PumpPendingMessages();
  EXPECT_EQ(IsWindow(watcher) == FALSE, c.closes);
  if (IsWindow(watcher)) DestroyWindow(watcher);
}

INSTANTIATE_TEST_SUITE_P(
    Senders, WatcherWindowSenders,
    ::testing::Values(WindowCase{u"\\Program Files\\Kelo\\KeloSettings.exe", true, true},
                      WindowCase{u"\\Program Files\\Kelo\\keloc.exe", false, true},
                      WindowCase{u"\\Program Files\\Kelo\\Pexo2.exe", true, false},
                      WindowCase{u"\\Program Files\\Kelo\\kelo.exe", true, false},
                      WindowCase{u"\\Program Files\\Test\\peer.exe", false, false}));

}  // namespace
