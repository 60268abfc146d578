// Who may send what to the lock window: every private message of its table, WM_CLOSE and
// the focus rows against every sender class, the stray copy of Kelo outside the install
// folder and a process the phone did not start, the standard messages of input and life
// cycle, the numbers that are never checked, and the phone's dialog that two call messages
// carry in wParam.
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "lockscreen/window/lock_senders.h"
#include "lockscreen/window/lock_state.h"
#include "messages/message_table.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/lockscreen/lock_window_fixture.h"
#include "tests/support/test_device.h"

namespace {

using lock_window_testing::SenderImage;

constexpr SenderKind kAllKinds[] = {SenderKind::Kelo,     SenderKind::Pexo2,    SenderKind::KeloSettings,
                                    SenderKind::KeloC,    SenderKind::Platform, SenderKind::Other};

platform::MessageSender Sender(SenderKind kind) {
  platform::MessageSender s;
  s.image = SenderImage(kind);
  s.process = kind == SenderKind::Platform ? 0 : 0x1234;
  return s;
}

class LockSendersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    const char16_t* folder = u"\\Program Files\\Kelo";
    std::memcpy(LockState.InstallFolder, folder, (wcslen(folder) + 1) * sizeof(WCHAR));
  }
  testing_support::TestDevice dev;
};

// The senders each message of the lock window is taken from.
std::set<SenderKind> ExpectedSenders(UINT msg) {
  switch (msg) {
    case WM_CLOSE:
      // The watcher (also a second one), the settings program when it restarts the system,
      // Kelo itself and the phone's shell.
      return {SenderKind::Pexo2, SenderKind::KeloSettings, SenderKind::Kelo, SenderKind::Platform};
    case WM_SETFOCUS:  // the phone's focus, the watcher's wake and a second Kelo's
    case WM_ACTIVATE:
      return {SenderKind::Platform, SenderKind::Kelo, SenderKind::Pexo2};
    case WM_WeatherReady:
      return {SenderKind::Kelo};  // Kelo's own weather thread
    case WM_LockNow:              // also Kelo to itself and a second Kelo
    case WM_VolumeControl:        // a second Kelo with "-vc"
    case WM_ShutDown:             // a second Kelo with "-po"
    case WM_ShowNotification:     // Kelo to itself for a tapped counter icon
    case WM_ShowMessage:
      return {SenderKind::Pexo2, SenderKind::Kelo};
    default:
      return {SenderKind::Pexo2};
  }
}

TEST_F(LockSendersTest, EachMessageIsTakenOnlyFromTheSendersItsRowNames) {
  std::vector<UINT> messages = {WM_CLOSE};
  for (const MessageRow& row : kLockMessages) messages.push_back(row.number);
  for (UINT msg : messages) {
    // Handles in wParam are checked apart (below); these rows carry none here.
    if (msg == WM_UpdateLastCall) continue;
    std::set<SenderKind> expected = ExpectedSenders(msg);
    for (SenderKind kind : kAllKinds) {
      bool accepted = AcceptLockMessage(msg, 0, 0, Sender(kind));
      EXPECT_EQ(accepted, expected.count(kind) == 1)
          << "message 0x" << std::hex << msg << " from " << platform::Utf16ToUtf8(SenderKindName(kind));
    }
  }
}

TEST_F(LockSendersTest, AStrayKeloOutsideTheInstallFolderIsAnotherProgram) {
  platform::MessageSender stray;
  stray.process = 0x4321;
  stray.image = u"\\Storage Card\\Kelo\\kelo.exe";
  for (UINT msg : {static_cast<UINT>(WM_CLOSE), WM_LockNow, WM_ShutDown, WM_VolumeControl, WM_WeatherReady})
    EXPECT_FALSE(AcceptLockMessage(msg, 0, 0, stray)) << std::hex << msg;
}

TEST_F(LockSendersTest, AProcessThePhoneDidNotStartIsAnotherProgram) {
  platform::MessageSender outside;
  outside.process = 0x4322;  // stamped with its process and no program file
  for (UINT msg : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_SETFOCUS), WM_Unlocked, WM_CallEndedLocked,
                   WM_PowerOff, static_cast<UINT>(WM_DESTROY), static_cast<UINT>(WM_LBUTTONDOWN)})
    EXPECT_FALSE(AcceptLockMessage(msg, 0, 0, outside)) << std::hex << msg;
}

TEST_F(LockSendersTest, InputComesOnlyFromThePhoneAndTheLifeCycleFromThePhoneOrKelo) {
  const UINT input[] = {WM_KEYDOWN,     WM_KEYUP,      WM_CHAR,        WM_SYSKEYDOWN, WM_IME_KEYDOWN,
                        WM_LBUTTONDOWN, WM_MOUSEMOVE,  WM_LBUTTONUP,   WM_RBUTTONDOWN, WM_MBUTTONDOWN,
                        WM_LBUTTONDBLCLK, WM_MOUSEWHEEL};
  const UINT lifeCycle[] = {WM_CREATE,  WM_DESTROY, WM_NCDESTROY,  WM_KILLFOCUS, WM_WINDOWPOSCHANGING,
                            WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PAINT,
                            WM_ERASEBKGND, WM_TIMER, WM_QUIT};
  for (SenderKind kind : kAllKinds) {
    for (UINT msg : input)
      EXPECT_EQ(AcceptLockMessage(msg, 0, 0, Sender(kind)), kind == SenderKind::Platform)
          << "input 0x" << std::hex << msg << " from " << platform::Utf16ToUtf8(SenderKindName(kind));
    for (UINT msg : lifeCycle)
      EXPECT_EQ(AcceptLockMessage(msg, 0, 0, Sender(kind)), kind == SenderKind::Platform || kind == SenderKind::Kelo)
          << "life cycle 0x" << std::hex << msg << " from " << platform::Utf16ToUtf8(SenderKindName(kind));
  }
  // Kelo's own process, whatever program file it connected as.
  platform::MessageSender self;
  self.process = GetCurrentProcessId();
  self.image = u"\\Program Files\\Test\\peer.exe";
  ASSERT_NE(self.process, 0u);
  EXPECT_TRUE(AcceptLockMessage(WM_TIMER, 1029, 0, self));
  EXPECT_FALSE(AcceptLockMessage(WM_KEYDOWN, 0x27, 0, self));
}

TEST_F(LockSendersTest, OtherStandardMessagesAndForeignNumbersAreNotChecked) {
  for (UINT msg : {static_cast<UINT>(WM_SETTINGCHANGE), static_cast<UINT>(WM_COMMAND), WM_Locked, WM_DeviceOff}) {
    EXPECT_TRUE(AcceptLockMessage(msg, 0, 0, Sender(SenderKind::Other))) << std::hex << msg;
    EXPECT_EQ(FindMessageRow(kLockTable, msg), nullptr) << std::hex << msg;
  }
}

TEST_F(LockSendersTest, CallMessagesCarryALiveDialogOfThePhone) {
  uint32_t dialog = std::stoul(dev.CtlOk({"stub-window", "Dialog", "Phone"}), nullptr, 16);
  uint32_t other = std::stoul(dev.CtlOk({"stub-window", "Notepad", "Notes"}), nullptr, 16);
  uint32_t gone = std::stoul(dev.CtlOk({"stub-window", "Dialog", "Gone"}), nullptr, 16);
  dev.CtlOk({"window", "close", "Dialog"});  // closes the first "Dialog" it finds
  bool firstGone = !IsWindow(IdToHwnd(dialog));
  uint32_t live = firstGone ? gone : dialog;
  uint32_t dead = firstGone ? dialog : gone;
  const platform::MessageSender watcher = Sender(SenderKind::Pexo2);
  struct Case {
    UINT msg;
    uint32_t wParam;
    LPARAM lParam;
    bool accepted;
  } cases[] = {
      {WM_UpdateLastCall, live, 1, true},
      {WM_UpdateLastCall, dead, 1, false},
      {WM_UpdateLastCall, other, 1, false},
      {WM_UpdateLastCall, 0, 1, false},
      {WM_RunCaller, live, 4, true},     // an outgoing call carries the phone dialog
      {WM_RunCaller, other, 4, false},
      {WM_RunCaller, dead, 4, false},
      {WM_RunCaller, 0x12345, 4, false},
      {WM_RunCaller, other, 1, true},    // an incoming call's wParam is not used as a window
      {WM_RunCaller, 0, 3, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceptLockMessage(c.msg, c.wParam, c.lParam, watcher), c.accepted)
        << std::hex << c.msg << " wParam " << c.wParam << " lParam " << c.lParam;
  // From anybody else the window does not matter.
  EXPECT_FALSE(AcceptLockMessage(WM_UpdateLastCall, live, 1, Sender(SenderKind::Other)));
}

}  // namespace
