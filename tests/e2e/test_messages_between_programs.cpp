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
  EXPECT_NE(device.CtlOk({"pixel", "240", "400"}), "#FFFFFF");  // the box is gone from the screen
}

// A box answers a finger on its button, Return with its default button and Esc (the back
// key) with Cancel where it has one, as a phone's dialog does; anything else leaves it open.
TEST_F(MessagesBetweenPrograms, MessageBoxesAnswerTapsOnTheirButtonsAndKeys) {
  struct Case {
    const char* what;
    UINT flags;
    std::vector<std::string> input;  // a key name, or "tap" and the button's place from the left
    int buttons;
    int answer;  // 0: the box stays open
  };
  const Case cases[] = {
      {"tap on No", MB_YESNO, {"tap", "1"}, 2, IDNO},
      {"tap on Yes", MB_YESNO, {"tap", "0"}, 2, IDYES},
      {"tap on OK", MB_OK, {"tap", "0"}, 1, IDOK},
      {"tap on Ignore", MB_ABORTRETRYIGNORE, {"tap", "2"}, 3, IDIGNORE},
      {"Return, the default", MB_YESNO | MB_DEFBUTTON2, {"action"}, 2, IDNO},
      {"Return on OK", MB_OK, {"action"}, 1, IDOK},
      {"Esc cancels", MB_OKCANCEL, {"back"}, 2, IDCANCEL},
      {"Esc on OK", MB_OK, {"back"}, 1, IDOK},
      {"Esc without Cancel", MB_YESNO, {"back"}, 2, 0},
      {"another key", MB_OKCANCEL, {"5"}, 2, 0},
      {"tap on the text", MB_OKCANCEL, {"tap", "text"}, 2, 0},
  };
  device.CtlOk({"msgbox", "policy", "hold"});
  const int width = 480, height = 800, boxLeft = (width - width * 9 / 10) / 2, boxWidth = width * 9 / 10;
  for (const Case& c : cases) {
    g_lastApp = 0;
    PostMessageW(peer, WM_APP + 13, c.flags, 0);
    ASSERT_TRUE(device.Ctl({"wait-window", "Dialog", "5000", "--foreground"}).ok) << c.what;
    std::string boxes = device.CtlOk({"messageboxes"});
    std::string id = boxes.substr(boxes.rfind('\n') == std::string::npos ? 0 : boxes.rfind('\n') + 1);
    id = id.substr(0, id.find(' '));
    if (c.input[0] == "tap") {
      // The box's bottom edge: the lowest white row at its left edge; the buttons sit on it.
      int bottom = height - 1;
      while (bottom > 0 && device.CtlOk({"pixel", std::to_string(boxLeft + 1), std::to_string(bottom)}) != "#FFFFFF")
        --bottom;
      int y = c.input[1] == "text" ? height / 2 - 10 : bottom - 8;
      int place = c.input[1] == "text" ? 0 : std::stoi(c.input[1]);
      int x = boxLeft + boxWidth * (2 * place + 1) / (2 * c.buttons);
      device.CtlOk({"tap", std::to_string(x), std::to_string(y)});
    } else {
      device.CtlOk({"key", c.input[0]});
    }
    if (c.answer) {
      ASSERT_TRUE(PumpUntil(WM_APP + 8)) << c.what << "\n" << device.CtlOk({"messageboxes"});
      EXPECT_EQ(g_lastW, static_cast<WPARAM>(c.answer)) << c.what;
    } else {
      EXPECT_NE(device.CtlOk({"messageboxes"}).find(id + " "), std::string::npos) << c.what;
      EXPECT_TRUE(device.Ctl({"wait-window", "Dialog", "0"}).ok) << c.what << ": the box stays open";
      device.CtlOk({"answer", id, "cancel"});
      ASSERT_TRUE(PumpUntil(WM_APP + 8)) << c.what;
    }
    ASSERT_TRUE(device.Ctl({"wait-window", "Dialog", "5000", "--gone"}).ok) << c.what;
  }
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
