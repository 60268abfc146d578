// Registry notifications against an in-process device: a watched value's changes post the
// message with the new DWORD and the caller's data, the same bytes again do not, a mask
// limits them to its bits, the close ends them, and only a change under a mask is a
// condition the layer plays.
#include <gtest/gtest.h>

#include <vector>

#include "platform/registry/registry.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

constexpr UINT kChanged = WM_APP + 40;
const WCHAR* const kKey = u"Software\\RegistryNotifyTest";

LRESULT QuietProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

class RegistryNotify : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    WNDCLASSW wc{};
    wc.lpfnWndProc = QuietProc;
    wc.lpszClassName = u"NotifyTest";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"NotifyTest", u"NotifyTest", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { DestroyWindow(window); }
  // The (wParam, lParam) of each change message waiting.
  std::vector<std::pair<WPARAM, LPARAM>> Changes() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    MSG m;
    while (PeekMessageW(&m, window, kChanged, kChanged, PM_REMOVE)) out.push_back({m.wParam, m.lParam});
    return out;
  }
  testing_support::TestDevice device;
  HWND window = nullptr;
};

TEST_F(RegistryNotify, AWatchedValuePostsItsChangesUntilTheClose) {
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, kKey, u"Level", window, kChanged, 77, nullptr, &h), S_OK);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Level", 5), S_OK);  // created
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Level", 5), S_OK);  // the same bytes
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"level", 6), S_OK);  // any case of the name
  ASSERT_EQ(RegistrySetString(HKEY_CURRENT_USER, kKey, u"Level", u"text"), S_OK);
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Other", 1), S_OK);  // not watched
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{5, 77}, {6, 77}, {0, 77}};
  EXPECT_EQ(Changes(), expected);
  EXPECT_EQ(RegistryCloseNotification(h), S_OK);
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Level", 9), S_OK);
  EXPECT_TRUE(Changes().empty());
  EXPECT_NE(RegistryCloseNotification(h), S_OK);  // closed already
}

TEST_F(RegistryNotify, AMaskLetsOnlyAChangeOfItsBitsThrough) {
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Bits", 0), S_OK);
  const NOTIFICATIONCONDITION mask{REG_CT_ANYCHANGE, 0x10, 0};
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, kKey, u"Bits", window, kChanged, 0, &mask, &h), S_OK);
  RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Bits", 0x01);  // another bit
  RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Bits", 0x11);  // bit 0x10 on
  RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Bits", 0x13);  // still on
  RegistrySetDWORD(HKEY_CURRENT_USER, kKey, u"Bits", 0x03);  // off
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{0x11, 0}, {0x03, 0}};
  EXPECT_EQ(Changes(), expected);
  RegistryCloseNotification(h);
  // Another comparison is refused, and so is a window of no one.
  const NOTIFICATIONCONDITION equal{1, 0, 5};
  EXPECT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, kKey, u"Bits", window, kChanged, 0, &equal, &h), E_INVALIDARG);
  EXPECT_EQ(h, nullptr);
  EXPECT_FALSE(SUCCEEDED(RegistryNotifyWindow(HKEY_CURRENT_USER, kKey, u"Bits", reinterpret_cast<HWND>(0x7777), kChanged,
                                              0, nullptr, &h)));
}

}  // namespace
