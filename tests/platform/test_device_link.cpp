// The link to the device under calls: the events the device sends before an answer are
// handled by the time the call returns, threads that call at once each get their own
// answers while events keep coming, and calls in flight when the link is shut down fail
// rather than wait.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_notify.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

constexpr UINT kNotifyMessage = WM_APP + 0x60;
constexpr UINT kPostedMessage = WM_APP + 0x61;
constexpr const char16_t* kKey = u"Software\\Dovra\\LinkTest";

std::vector<MSG> g_heard;

LRESULT HearingProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= WM_APP) {
    MSG m{};
    m.message = msg;
    m.wParam = w;
    m.lParam = l;
    g_heard.push_back(m);
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

class DeviceLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = HearingProc;
    wc.lpszClassName = u"LinkListener";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"LinkListener", u"LinkListener", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (window) DestroyWindow(window);
  }
  // What the window's queue holds now, without waiting for more.
  std::vector<MSG> HeardNow() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    std::vector<MSG> out;
    out.swap(g_heard);
    return out;
  }
  static LONG SetNumber(const char16_t* name, DWORD n) {
    HKEY key = nullptr;
    LONG e = RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr);
    if (e != ERROR_SUCCESS) return e;
    e = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
    RegCloseKey(key);
    return e;
  }
  static LONG GetNumber(const char16_t* name, DWORD* n) {
    HKEY key = nullptr;
    LONG e = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, 0, &key);
    if (e != ERROR_SUCCESS) return e;
    DWORD size = sizeof *n;
    e = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(n), &size);
    RegCloseKey(key);
    return e;
  }
  testing_support::TestDevice device;
  HWND window = nullptr;
};

TEST_F(DeviceLinkTest, AnEventSentBeforeTheAnswerIsHandledWhenTheCallReturns) {
  // The device posts a registration's message while it serves the write, before it answers.
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, kKey, u"Count", window, kNotifyMessage, 5, nullptr, &h), S_OK);
  for (DWORD i = 1; i <= 60; ++i) {
    ASSERT_EQ(SetNumber(u"Count", i), ERROR_SUCCESS);
    const std::vector<MSG> heard = HeardNow();  // no wait: it must be queued already
    ASSERT_EQ(heard.size(), 1u) << "write " << i;
    EXPECT_EQ(heard[0].message, kNotifyMessage);
    EXPECT_EQ(heard[0].wParam, i);
    EXPECT_EQ(heard[0].lParam, 5);
  }
  RegistryCloseNotification(h);
}

TEST_F(DeviceLinkTest, ThreadsCallingAtOnceEachGetTheirOwnAnswersWhileEventsArrive) {
  constexpr int kThreads = 6;
  constexpr DWORD kRounds = 150;
  constexpr int kPosts = 40;
  std::atomic<int> wrong{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    callers.emplace_back([t, &wrong] {
      const std::u16string name = u"Thread" + std::u16string(1, static_cast<char16_t>(u'A' + t));
      for (DWORD i = 0; i < kRounds; ++i) {
        const DWORD mine = static_cast<DWORD>(t) * 1000 + i;
        DWORD back = 0;
        if (SetNumber(name.c_str(), mine) != ERROR_SUCCESS || GetNumber(name.c_str(), &back) != ERROR_SUCCESS ||
            back != mine)
          ++wrong;
      }
    });
  }
  // Meanwhile another program posts to the window: the events come between the answers.
  std::thread poster([this] {
    for (int i = 1; i <= kPosts; ++i) device.Ctl({"post", "LinkListener", std::to_string(kPostedMessage), std::to_string(i), "0"});
  });
  for (auto& c : callers) c.join();
  poster.join();
  EXPECT_EQ(wrong.load(), 0);
  std::vector<MSG> heard;
  ASSERT_TRUE(testing_support::Eventually([&] {
    for (const MSG& m : HeardNow()) heard.push_back(m);
    return heard.size() >= static_cast<size_t>(kPosts);
  }));
  ASSERT_EQ(heard.size(), static_cast<size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) {
    EXPECT_EQ(heard[i].message, kPostedMessage);
    EXPECT_EQ(heard[i].wParam, static_cast<WPARAM>(i + 1)) << "the posts come in their order";
  }
}

TEST_F(DeviceLinkTest, CallsInFlightWhenTheLinkIsShutDownFailInsteadOfWaiting) {
  constexpr int kThreads = 4;
  std::atomic<int> calls{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < 1000000; ++i) {
        DWORD back = 0;
        if (GetNumber(u"Nothing", &back) == ERROR_GEN_FAILURE) {
          ++failed;
          return;
        }
        ++calls;
      }
    });
  }
  ASSERT_TRUE(testing_support::Eventually([&] { return calls.load() >= 50 * kThreads; }));
  platform::link::Disconnect();
  for (auto& c : callers) c.join();  // every thread's last call came back
  EXPECT_EQ(failed.load(), kThreads);
  window = nullptr;  // its thread's link is gone with the device
}

}  // namespace
