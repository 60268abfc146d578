// A stand-in's window procedure replaced by a program: each message goes first to the
// program's procedure (on its foreign-window thread); the stand-in handles only what that
// procedure passes on with CallWindowProcW, and everything again once the procedure is given
// back. A window that is no stand-in cannot be held.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/windows/window.h"
#include "platform/windows/window_interception.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"
#include "tests/support/text_count.h"

namespace {

constexpr UINT kSwallowed = WM_APP + 1;
constexpr UINT kPassed = WM_APP + 2;

std::atomic<LONG_PTR> g_saved{0};
std::atomic<int> g_seen{0};
std::atomic<bool> g_onOtherThread{false};
DWORD g_testThread = 0;

LRESULT HoldingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  ++g_seen;
  if (GetCurrentThreadId() != g_testThread) g_onOtherThread = true;
  if (msg == kSwallowed) return 7;
  return CallWindowProcW(reinterpret_cast<WNDPROC>(g_saved.load()), hwnd, msg, w, l);
}

}  // namespace

// The same procedure entered at an odd address, as unoptimised code and Thumb code may place
// a function: the value standing for a replaced procedure is never told by its low bit.
#if defined(__x86_64__) && defined(__ELF__)
#define KELO_ODD_PROCEDURE 1
extern "C" LRESULT KeloTestHoldingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return HoldingProc(hwnd, msg, w, l); }
extern "C" LRESULT KeloTestHoldingProcAtAnOddAddress(HWND, UINT, WPARAM, LPARAM);
asm(R"(
  .text
  .p2align 4
  nop
  .globl KeloTestHoldingProcAtAnOddAddress
  .type KeloTestHoldingProcAtAnOddAddress, @function
KeloTestHoldingProcAtAnOddAddress:
  jmp KeloTestHoldingProc@PLT
  .size KeloTestHoldingProcAtAnOddAddress, .-KeloTestHoldingProcAtAnOddAddress
)");
#endif

namespace {

int Received(const testing_support::TestDevice& dev, const std::string& what) {
  return testing_support::Count(dev.CtlOk({"received", "HeldStandIn"}), what);
}

// Holds the stand-in with `procedure` and checks what reaches it, then gives it back.
void HoldAndGiveBack(WNDPROC procedure) {
  testing_support::TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  g_testThread = GetCurrentThreadId();
  g_seen = 0;
  g_onOtherThread = false;
  dev.CtlOk({"stub-window", "HeldStandIn"});
  HWND standIn = FindWindowW(u"HeldStandIn", nullptr);
  ASSERT_NE(standIn, nullptr);
  g_saved = SetWindowLongPtrW(standIn, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  ASSERT_NE(g_saved.load(), 0);

  dev.CtlOk({"post", "HeldStandIn", std::to_string(kSwallowed), "1", "0"});
  dev.CtlOk({"post", "HeldStandIn", std::to_string(kPassed), "2", "0"});
  dev.CtlOk({"post", "HeldStandIn", std::to_string(kSwallowed), "3", "0"});
  ASSERT_TRUE(testing_support::Eventually([&] { return Received(dev, "post 0x8002 0x2") == 1; }))
      << dev.CtlOk({"received", "HeldStandIn"});
  EXPECT_TRUE(testing_support::Eventually([&] { return g_seen == 3; }));
  EXPECT_EQ(Received(dev, "post 0x8001"), 0);
  EXPECT_TRUE(g_onOtherThread) << "the procedure ran on the foreign-window thread";
  std::string trace = dev.CtlOk({"trace", "dump", "--kind", "intercept"});
  EXPECT_EQ(testing_support::Count(trace, " held"), 1) << trace;
  EXPECT_EQ(testing_support::Count(trace, "no answer"), 0) << trace;

  // Given back: the stand-in gets everything itself again.
  EXPECT_NE(SetWindowLongPtrW(standIn, GWL_WNDPROC, g_saved.load()), 0);
  dev.CtlOk({"post", "HeldStandIn", std::to_string(kSwallowed), "4", "0"});
  EXPECT_TRUE(testing_support::Eventually([&] { return Received(dev, "post 0x8001 0x4") == 1; }));
  EXPECT_EQ(g_seen, 3);
}

TEST(WindowInterception, TheProgramsProcedureDecidesWhatTheStandInGets) { HoldAndGiveBack(HoldingProc); }

TEST(WindowInterception, AProcedureAtAnOddAddressHoldsTheWindowToo) {
#if defined(KELO_ODD_PROCEDURE)
  // Read back through a volatile: the compiler takes a function's address for even and would
  // answer the low bit without looking.
  volatile uintptr_t address = reinterpret_cast<uintptr_t>(&KeloTestHoldingProcAtAnOddAddress);
  ASSERT_EQ(address & 1u, 1u);
  HoldAndGiveBack(KeloTestHoldingProcAtAnOddAddress);
#else
  GTEST_SKIP() << "the odd-address entry is written for x86-64 ELF";
#endif
}

std::atomic<LONG_PTR> g_slowSaved{0};
std::atomic<bool> g_slowEntered{false};
std::atomic<bool> g_slowMayAnswer{false};

// A procedure that answers only when the test lets it, then passes the message on.
LRESULT SlowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  g_slowEntered = true;
  while (!g_slowMayAnswer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return CallWindowProcW(reinterpret_cast<WNDPROC>(g_slowSaved.load()), hwnd, msg, w, l);
}

// The phone's clock moved on while a message is with the program is no time the program had:
// the message waits for its answer, and goes to the stand-in as the procedure says.
TEST(WindowInterception, AClockJumpLeavesAMessageWithTheProgram) {
  testing_support::TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  g_slowEntered = false;
  g_slowMayAnswer = false;
  dev.CtlOk({"stub-window", "HeldStandIn"});
  HWND standIn = FindWindowW(u"HeldStandIn", nullptr);
  ASSERT_NE(standIn, nullptr);
  g_slowSaved = SetWindowLongPtrW(standIn, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SlowProc));
  ASSERT_NE(g_slowSaved.load(), 0);
  dev.CtlOk({"post", "HeldStandIn", std::to_string(kPassed), "5", "0"});
  const bool entered = testing_support::Eventually([] { return g_slowEntered.load(); });
  dev.CtlOk({"time", "advance", "5000"});
  dev.CtlOk({"time"});  // a turn of the device after the jump
  const std::string trace = dev.CtlOk({"trace", "dump", "--kind", "intercept"});
  g_slowMayAnswer = true;
  ASSERT_TRUE(entered);
  EXPECT_EQ(testing_support::Count(trace, "no answer"), 0) << trace;
  EXPECT_TRUE(testing_support::Eventually([&] { return Received(dev, "post 0x8002 0x5") == 1; }))
      << dev.CtlOk({"received", "HeldStandIn"});
  EXPECT_NE(SetWindowLongPtrW(standIn, GWL_WNDPROC, g_slowSaved.load()), 0);
}

TEST(WindowInterception, AWindowThatIsNoStandInCannotBeHeld) {
  testing_support::TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrW(IdToHwnd(0x7FFFFFF0u), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HoldingProc)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
