// Turning the phone's screen (`ctl rotate`): full-screen windows take the turned size and
// hear WM_WINDOWPOSCHANGED and WM_SIZE, every top-level window hears WM_SETTINGCHANGE
// 0x3002, the trace shows each of these sends, and the screen's size and orientation
// answers follow the turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/display/display_escape.h"
#include "platform/kernel/system_info.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

struct Heard {
  HWND hwnd;
  UINT msg;
  WPARAM w;
  LPARAM l;
};
std::vector<Heard> g_heard;

// The orientation code the display-settings test query answers, as the programs ask it.
DWORD OrientationAnswer() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_DISPLAYORIENTATION;
  if (ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr) != 0) return 0xFFFFFFFF;
  return mode.dmDisplayOrientation;
}

LRESULT TurnProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_WINDOWPOSCHANGED || msg == WM_SIZE || msg == WM_SETTINGCHANGE) g_heard.push_back({hwnd, msg, w, l});
  return DefWindowProcW(hwnd, msg, w, l);
}

class ScreenTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = TurnProc;
    wc.lpszClassName = u"TurnTest";
    RegisterClassW(&wc);  // one class table per process: a second registration fails and is fine
    full = CreateWindowExW(0, u"TurnTest", u"full", 0, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    small = CreateWindowExW(0, u"TurnTest", u"small", 0, 10, 20, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(full && small);
    device.CtlOk({"stub-window", "TurnStub"});
  }
  void TearDown() override {
    DestroyWindow(full);
    DestroyWindow(small);
  }
  // Pumps until `count` setting changes have reached this program (one per window per turn).
  void PumpUntilSettingChanges(size_t count) {
    for (int i = 0; i < 500 && Count(nullptr, WM_SETTINGCHANGE) < count; ++i) {
      platform::PumpPendingMessages();
      MSG m;
      PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
      usleep(2000);
    }
  }
  size_t Count(HWND hwnd, UINT msg) const {
    size_t n = 0;
    for (const auto& h : g_heard)
      if ((!hwnd || h.hwnd == hwnd) && h.msg == msg) ++n;
    return n;
  }
  std::vector<UINT> MessagesOf(HWND hwnd) const {
    std::vector<UINT> out;
    for (const auto& h : g_heard)
      if (h.hwnd == hwnd) out.push_back(h.msg);
    return out;
  }
  testing_support::TestDevice device{"qvga"};
  HWND full = nullptr;
  HWND small = nullptr;
};

TEST_F(ScreenTurn, FullScreenWindowsAreResizedAndEveryWindowHearsTheChange) {
  EXPECT_EQ(device.CtlOk({"rotate", "90"}), "320x240");
  PumpUntilSettingChanges(2);

  // The full-screen window: position change, then the new size (width low, height high), then
  // the settings change.
  EXPECT_EQ(MessagesOf(full), (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE, WM_SETTINGCHANGE}));
  for (const auto& h : g_heard) {
    if (h.hwnd == full && h.msg == WM_SIZE) {
      EXPECT_EQ(h.l, (240 << 16) | 320);
    }
    if (h.msg == WM_SETTINGCHANGE) {
      EXPECT_EQ(h.w, 0x3002u);
    }
  }
  RECT r{};
  ASSERT_TRUE(GetWindowRect(full, &r));
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(r.bottom - r.top, 240);

  // A window that does not cover the screen keeps its place and only hears the settings change.
  EXPECT_EQ(MessagesOf(small), (std::vector<UINT>{WM_SETTINGCHANGE}));
  ASSERT_TRUE(GetWindowRect(small, &r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 100);

  // The device's own stand-ins hear it too.
  EXPECT_NE(device.CtlOk({"received", "TurnStub"}).find("0x001A 0x3002 0x0"), std::string::npos);

  // The screen's answers follow the turn.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
  EXPECT_EQ(OrientationAnswer(), 1u);
}

TEST_F(ScreenTurn, TheTraceShowsTheDevicesSends) {
  device.CtlOk({"trace", "clear"});
  device.CtlOk({"rotate", "270"});
  std::string trace = device.CtlOk({"trace", "dump"});
  EXPECT_NE(trace.find("rotate device 270"), std::string::npos) << trace;
  EXPECT_NE(trace.find("send device TurnTest \"full\""), std::string::npos) << trace;
  for (const char* sent : {" 0x0047 0x0 0x0", " 0x0005 0x0 0xF00140", " 0x001A 0x3002 0x0"})
    EXPECT_NE(trace.find(sent), std::string::npos) << sent << "\n" << trace;
  // The position change comes before the size, and both before the settings change.
  EXPECT_LT(trace.find(" 0x0047 "), trace.find(" 0x0005 "));
  EXPECT_LT(trace.find(" 0x0005 "), trace.find(" 0x001A "));
}

TEST_F(ScreenTurn, TurningToTheSameOrientationSendsNothing) {
  device.CtlOk({"trace", "clear"});
  EXPECT_EQ(device.CtlOk({"rotate", "0"}), "240x320");
  EXPECT_EQ(device.CtlOk({"trace", "dump"}).find("send device"), std::string::npos);
}

TEST_F(ScreenTurn, AQuarterTurnOnFromLandscapeKeepsTheSizeButStillTellsTheWindows) {
  device.CtlOk({"rotate", "90"});
  PumpUntilSettingChanges(2);
  g_heard.clear();
  EXPECT_EQ(device.CtlOk({"rotate", "270"}), "320x240");
  PumpUntilSettingChanges(2);
  // The size stays 320 x 240, yet the full-screen window hears the turn: the lock screen
  // learns the new orientation from the position change.
  EXPECT_EQ(MessagesOf(full), (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE, WM_SETTINGCHANGE}));
  EXPECT_EQ(OrientationAnswer(), 4u);
  // And back upright: the window returns to the portrait size.
  device.CtlOk({"rotate", "180"});
  RECT r{};
  ASSERT_TRUE(GetWindowRect(full, &r));
  EXPECT_EQ(r.right - r.left, 240);
  EXPECT_EQ(r.bottom - r.top, 320);
  EXPECT_EQ(OrientationAnswer(), 2u);
}

}  // namespace
