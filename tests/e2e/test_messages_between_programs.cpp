// Messages between two programs through the phone: this test process and the peer
// program started on the device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/processes/shell_execute.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

UINT g_lastApp = 0;
WPARAM g_lastW = 0;
std::u16string g_lastSender;

LRESULT TestProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_APP + 5) return 7;
  if (msg >= WM_APP) {
    g_lastApp = msg;
    g_lastW = w;
    g_lastSender = platform::CurrentMessageSender().image;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

class MessagesBetweenPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    std::filesystem::create_directories(device.fs() + "/Program Files/Test");
    std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer",
                               device.fs() + "/Program Files/Test/peer.exe");
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = u"TestWin";
    RegisterClassW(&wc);
    self = CreateWindowExW(0, u"TestWin", u"TestWin", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(self, nullptr);
    device.CtlOk({"run", "\\Program Files\\Test\\peer.exe", "PeerA"});
    device.CtlOk({"wait-window", "PeerA", "5000"});
    peer = FindWindowW(u"PeerA", nullptr);
    ASSERT_NE(peer, nullptr);
  }
  bool PumpUntil(UINT msg) {
    for (int i = 0; i < 1000; ++i) {
      platform::PumpPendingMessages();
      if (g_lastApp == msg) return true;
      usleep(2000);
    }
    return false;
  }
  testing_support::TestDevice device;
  HWND self = nullptr;
  HWND peer = nullptr;
};

TEST_F(MessagesBetweenPrograms, SendWaitsForTheOtherProgramsAnswer) {
  EXPECT_EQ(SendMessageW(peer, WM_APP + 1, 41, 0), 42);
  // The peer sends back to us while we wait: our procedure runs inside our own send.
  EXPECT_EQ(SendMessageW(peer, WM_APP + 2, 0, 0), 107);
}

TEST_F(MessagesBetweenPrograms, PostsCarryTheSendersProgramAndArriveInOrder) {
  g_lastApp = 0;
  ASSERT_TRUE(PostMessageW(peer, WM_APP + 3, 0, 0));
  ASSERT_TRUE(PumpUntil(WM_APP + 6));
  EXPECT_EQ(g_lastW, HwndToId(peer));
  EXPECT_EQ(g_lastSender, u"\\Program Files\\Test\\peer.exe");
  device.CtlOk({"wait-window", "PeerA", "5000", "--gone"});
  std::string trace = device.CtlOk({"trace", "dump"});
  EXPECT_NE(trace.find("start device \\Program Files\\Test\\peer.exe \"PeerA\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("post peer.exe TestWin \"TestWin\""), std::string::npos) << trace;
}

TEST_F(MessagesBetweenPrograms, ASendToAProgramThatDiesReturnsZero) {
  EXPECT_EQ(SendMessageW(peer, WM_APP + 4, 0, 0), 0);
  device.CtlOk({"wait-window", "PeerA", "5000", "--gone"});
  EXPECT_FALSE(IsWindow(peer));
  // The device goes on serving the others.
  EXPECT_EQ(FindWindowW(u"TestWin", nullptr), self);
}

TEST_F(MessagesBetweenPrograms, MessageBoxesAreWindowsAnsweredFromControl) {
  device.CtlOk({"msgbox", "policy", "hold"});
  g_lastApp = 0;
  PostMessageW(peer, WM_APP + 7, 0, 0);
  device.CtlOk({"wait-window", "Dialog", "5000"});
  std::string boxes = device.CtlOk({"messageboxes"});
  EXPECT_NE(boxes.find("open caption=\"Peer\" text=\"peer box\""), std::string::npos) << boxes;
  // The waiting box is drawn over the middle of the screen; the corner stays as it was.
  EXPECT_EQ(device.CtlOk({"pixel", "240", "400"}), "#FFFFFF");
  EXPECT_EQ(device.CtlOk({"pixel", "0", "0"}), "#000000");
  // The peer's loop keeps serving sends while its box is open.
  EXPECT_EQ(SendMessageW(peer, WM_APP + 1, 1, 0), 2);
  device.CtlOk({"answer", boxes.substr(0, boxes.find(' ')), "no"});
  ASSERT_TRUE(PumpUntil(WM_APP + 8)) << device.CtlOk({"trace", "dump"}) << "\n" << device.CtlOk({"messageboxes"});
  EXPECT_EQ(g_lastW, static_cast<WPARAM>(IDNO));
  device.CtlOk({"wait-window", "Dialog", "5000", "--gone"});
  EXPECT_EQ(device.CtlOk({"pixel", "240", "400"}), "#000000");  // what the box covered is back
}

TEST_F(MessagesBetweenPrograms, AProcessHandleIsSignalledWhenTheProgramEnds) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = u"\\Program Files\\Test\\peer.exe";
  info.lpParameters = u"PeerB";
  info.nShow = 1;
  ASSERT_TRUE(ShellExecuteEx(&info));
  ASSERT_NE(info.hProcess, nullptr);
  device.CtlOk({"wait-window", "PeerB", "5000"});
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  PostMessageW(FindWindowW(u"PeerB", nullptr), WM_APP + 3, 0, 0);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  // A missing program fails with 2 and gives no handle.
  info.lpFile = u"\\Program Files\\Test\\missing.exe";
  info.hProcess = nullptr;
  EXPECT_FALSE(ShellExecuteEx(&info));
  EXPECT_EQ(info.hProcess, nullptr);
}

}  // namespace
