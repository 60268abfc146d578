// Windows, queues and timers of one program against the in-process phone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/errors.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

// Drives windows, message queues and timers through the Win32-style calls while a test device
// plays the phone. A single window procedure logs the messages it handles; tests create windows,
// pump or peek, and then read that log to check order and parameters. The fixture empties the log
// before each test, and several tests empty it again after creating their windows, because
// creation itself leaves entries. Messages caused by the device can arrive late, so those tests
// poll for a limited time instead of peeking once.
struct Seen {
  UINT msg;
  WPARAM w;
  LPARAM l;
};
// Global because a window procedure is a plain function that gets no test object; SetUp resets it
// together with the result below.
std::vector<Seen> g_seen;
// What WM_CREATE returns; -1 makes the creation fail.
LRESULT g_createResult = 0;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_CREATE) {
    g_seen.push_back({msg, w, l});
    return g_createResult;
  }
  // Logged before it is handled, so a message sent from inside the handling appears after the one
  // that caused it.
  g_seen.push_back({msg, w, l});
  if (msg == WM_APP + 50) return static_cast<LRESULT>(w * 2);
  if (msg == WM_APP + 51) {
    // Sent while handling a posted message: runs inside this call, before the next posted one.
    PostMessageW(hwnd, WM_APP + 52, 0, 0);
    SendMessageW(hwnd, WM_APP + 53, 0, 0);
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // When the device did not start, this failure keeps the test body from running.
    ASSERT_TRUE(device.ok()) << device.error();
    g_seen.clear();
    g_createResult = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"Kelo";
    RegisterClassW(&wc);  // one class table per process: the second registration fails and is fine
  }
  // Picks the logged messages from `lo` to `hi`, both included, in the order handled and with
  // repeats, so callers can check order as well as count.
  std::vector<UINT> Messages(UINT lo, UINT hi) const {
    std::vector<UINT> out;
    for (const auto& s : g_seen)
      if (s.msg >= lo && s.msg <= hi) out.push_back(s.msg);
    return out;
  }
  testing_support::TestDevice device;
};

TEST_F(WindowsTest, CreateRunsWmCreateInsideTheCallAndRegistersWithTheDevice) {
  HWND h = CreateWindowExW(0x20000000, u"Kelo", u"Kelo", WS_DISABLED, 0, 0, 480, 800, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_NE(h, nullptr);
  // Nothing has been pumped yet, so WM_CREATE must have run inside CreateWindowExW.
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.front().msg, static_cast<UINT>(WM_CREATE));
  // Ids are even and start at 0x10000 or above. Bit 0 carries no identity, and SetForegroundWindow
  // ignores it in a later test.
  EXPECT_EQ(HwndToId(h) & 1u, 0u);
  EXPECT_GE(HwndToId(h), 0x10000u);
  // Class names compare without case, titles exactly.
  EXPECT_EQ(FindWindowW(u"kELO", u"Kelo"), h);
  EXPECT_EQ(FindWindowW(u"Kelo", u"kelo"), nullptr);
  // A null title matches whatever title the window has.
  EXPECT_EQ(FindWindowW(u"Kelo", nullptr), h);
  EXPECT_FALSE(IsWindowEnabled(h));
  EnableWindow(h, TRUE);
  EXPECT_TRUE(IsWindowEnabled(h));
  RECT r;
  ASSERT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(r.right, 480);
  EXPECT_EQ(r.bottom, 800);
  // Asks the device for its own list, which proves that the window was announced there and not
  // just kept in this process.
  std::string windows = device.CtlOk({"windows"});
  EXPECT_NE(windows.find("class=Kelo title=\"Kelo\""), std::string::npos) << windows;
  DestroyWindow(h);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(FindWindowW(u"Kelo", u"Kelo"), nullptr);
}

TEST_F(WindowsTest, ChildrenAreFoundUnderTheirParentAndWalkedAsSiblings) {
  HWND parent = CreateWindowExW(0, u"Kelo", u"Parent", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
  HWND first = CreateWindowExW(0, u"Kelo", u"first", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  HWND second = CreateWindowExW(0, u"Kelo", u"second", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  // A window without a parent, to show that the walk over the siblings does not stray to it.
  HWND other = CreateWindowExW(0, u"Kelo", u"Other", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // Front first: the newer child, then the older one, and no window of another parent.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_EQ(GetParent(parent), nullptr);
  EXPECT_EQ(GetWindow(other, GW_CHILD), nullptr);
  // The children go before their parent, so each handle in the list still names a window when its
  // turn comes.
  for (HWND h : {first, second, other, parent}) DestroyWindow(h);
}

TEST_F(WindowsTest, CreateFailsWhenWmCreateRefuses) {
  // Set before the call, because WM_CREATE reads it during creation. Afterwards the window must be
  // gone from the search too.
  g_createResult = -1;
  HWND h = CreateWindowExW(0, u"Kelo", u"Refused", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(FindWindowW(u"Kelo", u"Refused"), nullptr);
}

TEST_F(WindowsTest, PostToAMissingWindowFailsAtOnceWith1400) {
  SetLastError(0);
  EXPECT_FALSE(PostMessageW(IdToHwnd(0x7FFE0), WM_APP + 1, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // With no window to answer, the send returns 0 instead of waiting.
  EXPECT_EQ(SendMessageW(IdToHwnd(0x7FFE0), WM_APP + 1, 0, 0), 0);
}

TEST_F(WindowsTest, QueueOrderSentThenPostedThenTimers) {
  platform::clock::UseManualClock();
  HWND h = CreateWindowExW(0, u"Kelo", u"Q", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  g_seen.clear();
  // Set before the posts, so the order found below comes from the kind of message and not from the
  // order of the calls.
  SetTimer(h, 7, 0, nullptr);
  PostMessageW(h, WM_APP + 51, 0, 0);
  PostMessageW(h, WM_APP + 54, 0, 0);
  // First turn: the posts come before the 0 ms timer; the send made inside the first
  // post runs inside it, the post made there queues behind the second post.
  MSG m;
  std::vector<UINT> order;
  // Limited to four turns, because the 0 ms timer would supply the loop with messages for ever.
  for (int i = 0; i < 4 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(m.message);
    DispatchMessageW(&m);
  }
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], static_cast<UINT>(WM_APP + 51));
  EXPECT_EQ(order[1], static_cast<UINT>(WM_APP + 54));
  EXPECT_EQ(order[2], static_cast<UINT>(WM_APP + 52));
  EXPECT_EQ(order[3], static_cast<UINT>(WM_TIMER));
  // Handling differs from retrieval: 51, 53, 54, 52 are logged, because 53 is sent directly and
  // does not pass through the peek loop.
  std::vector<UINT> handled = Messages(WM_APP, WM_APP + 60);
  ASSERT_GE(handled.size(), 3u);
  EXPECT_EQ(handled[1], static_cast<UINT>(WM_APP + 53));  // the send, inside the first post
  // A 0 ms timer fires at every idle turn until it is killed.
  EXPECT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  KillTimer(h, 7);
  // With the timer killed the queue is empty, so the posts above were each delivered once.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(h);
}

TEST_F(WindowsTest, TimersFireOnTheManualClockAndRestartWhenSetAgain) {
  platform::clock::UseManualClock();
  HWND h = CreateWindowExW(0, u"Kelo", u"T", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  g_seen.clear();
  SetTimer(h, 1029, 66, nullptr);
  // One millisecond short of the 66 ms period.
  platform::RunFor(65);
  EXPECT_TRUE(Messages(WM_TIMER, WM_TIMER).empty());
  SetTimer(h, 1029, 66, nullptr);  // restarts: due 66 ms from now
  platform::RunFor(65);
  // 130 ms have passed since the first SetTimer. Without the restart the timer would have fired at
  // 66.
  EXPECT_TRUE(Messages(WM_TIMER, WM_TIMER).empty());
  platform::RunFor(1);
  ASSERT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 1u);
  // WM_TIMER carries the timer id in wParam.
  EXPECT_EQ(g_seen.back().w, 1029u);
  platform::RunFor(66 * 3);
  // 198 ms are three more periods, which makes four with the first.
  EXPECT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 4u);
  KillTimer(h, 1029);
  // Long enough for 15 more periods, so a timer that survived the kill would show.
  platform::RunFor(1000);
  EXPECT_EQ(Messages(WM_TIMER, WM_TIMER).size(), 4u);
  DestroyWindow(h);
}

TEST_F(WindowsTest, ForegroundChangesSendActivationAndFocusMessages) {
  HWND a = CreateWindowExW(0, u"Kelo", u"A", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExW(0, u"Kelo", u"B", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(a && b);
  ShowWindow(a, SW_SHOW);
  platform::PumpPendingMessages();
  EXPECT_EQ(GetForegroundWindow(), a);
  // Drops what `a` received when it came to the front, so that the entries below stem from the
  // switch to `b`.
  g_seen.clear();
  ShowWindow(b, SW_SHOW);
  // The device's notifications arrive asynchronously; pump until both windows heard.
  for (int i = 0; i < 200 && Messages(WM_SETFOCUS, WM_SETFOCUS).empty(); ++i) {
    platform::PumpPendingMessages();
    MSG m;
    // Looks without removing, so a message that has arrived stays queued for the pump at the top
    // of the next round.
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    // 200 rounds of 2 ms keep a missing notification from hanging the test.
    usleep(2000);
  }
  EXPECT_EQ(GetForegroundWindow(), b);
  bool deactivatedA = false, activatedB = false, focusB = false, killA = false;
  for (const auto& s : g_seen) {
    // WM_ACTIVATE has the new state in wParam and the other window in lParam: `a` gets 0 and the
    // id of `b`, `b` gets 1 and the id of `a`. The focus messages name the other window in wParam.
    if (s.msg == WM_ACTIVATE && s.w == 0 && s.l == static_cast<LPARAM>(HwndToId(b))) deactivatedA = true;
    if (s.msg == WM_ACTIVATE && s.w == 1 && s.l == static_cast<LPARAM>(HwndToId(a))) activatedB = true;
    if (s.msg == WM_SETFOCUS && s.w == HwndToId(a)) focusB = true;
    if (s.msg == WM_KILLFOCUS && s.w == HwndToId(b)) killA = true;
  }
  EXPECT_TRUE(deactivatedA && activatedB && focusB && killA);
  // Hiding the foreground window activates the next visible one.
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetForegroundWindow(), a);
  // SW_MINIMIZE hides: the phone has no minimised state.
  ShowWindow(a, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(a));
  // Bit 0 of a handle is ignored by SetForegroundWindow.
  SetForegroundWindow(IdToHwnd(HwndToId(b) | 1));
  // `b` was hidden above and can still be brought to the front.
  EXPECT_EQ(GetForegroundWindow(), b);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(WindowsTest, AQuitIsTakenWhateverRangeIsAskedFor) {
  HWND h = CreateWindowExW(0, u"Kelo", u"Q", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  PostMessageW(h, WM_APP + 60, 0, 0);
  PostQuitMessage(7);
  MSG m{};
  // A posted message of the range comes first; then the quit, though it lies outside it.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP + 60, WM_APP + 60, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 60));
  // Not removed, so the quit has to be there again for the next peek.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP + 60, WM_APP + 60, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  // The exit code given to PostQuitMessage arrives in wParam.
  EXPECT_EQ(m.wParam, 7u);
  // Taking the quit uses it up; it is not repeated.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  DestroyWindow(h);
}

TEST_F(WindowsTest, FocusFromAnotherProgramsWindowNamesNoWindow) {
  // The focus is kept per thread: a window that takes the front from another program's
  // window is told of no window that lost the focus, while WM_ACTIVATE still names it.
  device.CtlOk({"stub-window", "Notepad", "Notes"});
  device.CtlOk({"window", "front", "Notepad"});
  HWND a = CreateWindowExW(0, u"Kelo", u"A", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  // Remembers the handle of the other program's window while it is in front, since WM_ACTIVATE has
  // to name exactly this one.
  HWND before = GetForegroundWindow();
  ASSERT_NE(before, nullptr);
  g_seen.clear();
  ShowWindow(a, SW_SHOW);
  for (int i = 0; i < 200 && Messages(WM_SETFOCUS, WM_SETFOCUS).empty(); ++i) {
    platform::PumpPendingMessages();
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    usleep(2000);
  }
  bool activatedNamingIt = false, focusWithoutWindow = false;
  for (const auto& s : g_seen) {
    if (s.msg == WM_ACTIVATE && s.w == 1 && s.l == static_cast<LPARAM>(HwndToId(before))) activatedNamingIt = true;
    // Assigned and not accumulated, so the last WM_SETFOCUS decides; a wParam of 0 means that no
    // window lost the focus.
    if (s.msg == WM_SETFOCUS) focusWithoutWindow = s.w == 0;
  }
  EXPECT_TRUE(activatedNamingIt);
  EXPECT_TRUE(focusWithoutWindow);
  DestroyWindow(a);
}

TEST_F(WindowsTest, DevicePostsCarryAnEmptySenderAndOwnPostsCarryOurImage) {
  HWND h = CreateWindowExW(0, u"Kelo", u"S", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  PostMessageW(h, WM_APP + 60, 1, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP + 60, WM_APP + 60, PM_REMOVE));
  // The sender belongs to the message taken last, so it is read before the next peek replaces it.
  EXPECT_EQ(platform::CurrentMessageSender().image, u"\\Program Files\\Kelo\\kelo.exe");
  // Posted through the device, not by this program. 0x8061 is WM_APP + 0x61, and 2 and 3 become
  // wParam and lParam.
  device.CtlOk({"post", "Kelo", "0x8061", "2", "3"});
  bool got = false;
  // The post arrives asynchronously; 500 tries with 2 ms between them allow about a second.
  for (int i = 0; i < 500 && !got; ++i) {
    if (PeekMessageW(&m, nullptr, 0x8061, 0x8061, PM_REMOVE)) got = true;
    else usleep(2000);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_EQ(m.lParam, 3);
  EXPECT_TRUE(platform::CurrentMessageSender().image.empty());
  EXPECT_EQ(platform::CurrentMessageSender().process, 0u);
  // The device's own trace must show the same post, with number and parameters written in hex.
  std::string trace = device.CtlOk({"trace", "dump", "--kind", "post"});
  EXPECT_NE(trace.find("0x8061 0x2 0x3"), std::string::npos) << trace;
  DestroyWindow(h);
}

}  // namespace
