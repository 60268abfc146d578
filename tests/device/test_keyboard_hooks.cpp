// Low-level keyboard hooks: installed on a thread that retrieves its messages, the hook sees
// each key before the window in front; a nonzero answer swallows the key, and a hook that
// does not answer within the device's time-out lets it through (trace kind "hook").
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/input/keyboard_hook.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"
#include "tests/support/text_count.h"

namespace {

std::atomic<int> g_calls{0};

LRESULT Hook(int, WPARAM, LONG_PTR lParam) {
  ++g_calls;
  const DWORD vk = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode;
  if (vk == 0x41) return 1;                                                   // swallowed
  if (vk == 0x42) std::this_thread::sleep_for(std::chrono::milliseconds(800));  // too late
  return 0;
}

TEST(KeyboardHooks, SwallowPassAndLetThroughALateHook) {
  testing_support::TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  dev.CtlOk({"stub-window", "Target"});
  dev.CtlOk({"window", "front", "Target"});
  std::atomic<bool> installed{false}, stop{false};
  std::thread hooking([&] {
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, Hook, nullptr, 0);
    installed = hook != nullptr;
    MSG msg;
    while (!stop) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    UnhookWindowsHookEx(hook);
  });
  ASSERT_TRUE(testing_support::Eventually([&] { return installed.load(); }));
  dev.CtlOk({"key", "a"});
  dev.CtlOk({"key", "c"});
  dev.CtlOk({"key", "b", "down"});
  const std::string received = dev.CtlOk({"received", "Target"});
  EXPECT_EQ(testing_support::Count(received, "0x41"), 0) << received;
  EXPECT_EQ(testing_support::Count(received, "0x43"), 2) << received;  // down and up
  EXPECT_EQ(testing_support::Count(received, "0x42"), 1) << received;
  const std::string trace = dev.CtlOk({"trace", "dump", "--kind", "hook"});
  EXPECT_NE(trace.find("swallowed vk=0x41 down"), std::string::npos) << trace;
  EXPECT_NE(trace.find("no answer: the key passes vk=0x42 down"), std::string::npos) << trace;
  stop = true;
  hooking.join();
  EXPECT_NE(dev.CtlOk({"trace", "dump", "--kind", "hook"}).find("removed"), std::string::npos);
}

}  // namespace
