// The registry's change notifications: what fires (a real change by any writer, a value
// that appears or goes, a bit of a condition's mask), what does not (the same bytes again,
// other bits), batching, closing, and a registration the phone refuses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/registry/registry_notify.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

constexpr UINT kNotifyMessage = WM_APP + 0x70;
constexpr UINT kOtherMessage = WM_APP + 0x71;
constexpr UINT kMarker = WM_APP + 0x7F;

struct Heard {
  UINT msg;
  WPARAM w;
  LPARAM l;
};
std::vector<Heard> g_heard;

LRESULT ListeningProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg >= WM_APP) g_heard.push_back({msg, w, l});
  return DefWindowProcW(hwnd, msg, w, l);
}

class RegistryNotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListeningProc;
    wc.lpszClassName = u"NotifyListener";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"NotifyListener", u"NotifyListener", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (window) DestroyWindow(window);
  }
  // Everything the window heard up to a marker posted through the device after it: the
  // device delivers in order, so what has not come by the marker did not fire.
  std::vector<Heard> Drain() {
    device.CtlOk({"post", "NotifyListener", std::to_string(kMarker), "0", "0"});
    std::vector<Heard> out;
    bool marked = false;
    testing_support::Eventually([&] {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      for (auto it = g_heard.begin(); it != g_heard.end(); ++it)
        if (it->msg == kMarker) marked = true;
      return marked;
    });
    EXPECT_TRUE(marked) << "the marker never came";
    for (const auto& h : g_heard)
      if (h.msg != kMarker) out.push_back(h);
    g_heard.clear();
    return out;
  }
  testing_support::TestDevice device;
  HWND window = nullptr;
};

TEST_F(RegistryNotifyTest, EachRealChangePostsTheNewNumberAndTheUserData) {
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, u"System\\State\\Watched", u"Count", window, kNotifyMessage, 77,
                                 nullptr, &h),
            S_OK);
  ASSERT_NE(h, nullptr);
  // The key and the value do not exist yet: their appearance is a change.
  device.CtlOk({"reg", "set", "HKCU\\System\\State\\Watched", "Count", "dword", "3"});
  // The same bytes again are no change; the program's own write counts like any other.
  device.CtlOk({"reg", "set", "HKCU\\System\\State\\Watched", "Count", "dword", "3"});
  ASSERT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"System\\State\\Watched", u"Count", 5), S_OK);
  // A text value posts 0, as does the value's deletion; another value of the key posts nothing.
  device.CtlOk({"reg", "set", "HKCU\\System\\State\\Watched", "Count", "sz", "many"});
  device.CtlOk({"reg", "set", "HKCU\\System\\State\\Watched", "Other", "dword", "9"});
  device.CtlOk({"reg", "delete", "HKCU\\System\\State\\Watched", "Count"});
  std::vector<Heard> heard = Drain();
  ASSERT_EQ(heard.size(), 4u);
  const WPARAM expected[] = {3, 5, 0, 0};
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].msg, kNotifyMessage) << i;
    EXPECT_EQ(heard[i].w, expected[i]) << i;
    EXPECT_EQ(heard[i].l, 77) << i;
  }
  EXPECT_EQ(RegistryCloseNotification(h), S_OK);
  device.CtlOk({"reg", "set", "HKCU\\System\\State\\Watched", "Count", "dword", "8"});
  EXPECT_TRUE(Drain().empty());
  EXPECT_LT(RegistryCloseNotification(h), 0);  // closed already
}

TEST_F(RegistryNotifyTest, AConditionFiresOnlyWhenABitOfItsMaskChanges) {
  device.CtlOk({"reg", "set", "HKLM\\System\\State\\Hardware", "Bluetooth", "dword", "0"});
  NOTIFICATIONCONDITION stereo{REG_CT_ANYCHANGE, 0x4, 0};
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\Hardware", u"Bluetooth", window, kNotifyMessage,
                                 0, &stereo, &h),
            S_OK);
  struct Step {
    const char* value;
    bool fires;
  } steps[] = {{"1", false}, {"5", true}, {"0x15", false}, {"0x11", true}, {"0x11", false}};
  for (const Step& s : steps) {
    device.CtlOk({"reg", "set", "HKLM\\System\\State\\Hardware", "Bluetooth", "dword", s.value});
    std::vector<Heard> heard = Drain();
    ASSERT_EQ(heard.size(), s.fires ? 1u : 0u) << s.value;
    if (s.fires) {
      EXPECT_EQ(heard[0].w, std::stoul(s.value, nullptr, 0)) << s.value;
    }
  }
  NOTIFICATIONCONDITION equal{1, 0, 5};
  HREGNOTIFY refused = nullptr;
  EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\Hardware", u"Bluetooth", window, kOtherMessage,
                                 0, &equal, &refused),
            E_INVALIDARG);
  EXPECT_EQ(refused, nullptr);
  RegistryCloseNotification(h);
}

TEST_F(RegistryNotifyTest, ABatchedNotificationWaitsForQuietAndCarriesTheLastValue) {
  HREGNOTIFY h = nullptr;
  ASSERT_EQ(RegistryNotifyWindow(HKEY_CURRENT_USER, u"Software\\Dovra\\Fenu", u"CurrentAlbum", window, kNotifyMessage,
                                 0, nullptr, &h),
            S_OK);
  ASSERT_EQ(RegistryBatchNotification(h, 500, 500), S_OK);
  device.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Fenu", "CurrentAlbum", "dword", "1"});
  device.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Fenu", "CurrentAlbum", "dword", "2"});
  EXPECT_TRUE(Drain().empty());  // nothing before the quiet time
  device.CtlOk({"time", "advance", "600"});
  std::vector<Heard> heard;
  ASSERT_TRUE(testing_support::Eventually([&] {
    for (const auto& h2 : Drain()) heard.push_back(h2);
    return !heard.empty();
  }));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].w, 2u);
  RegistryCloseNotification(h);
}

TEST_F(RegistryNotifyTest, ARefusedRegistrationFailsAndLeavesNoHandle) {
  device.CtlOk({"fault", "add", "registry.notify", "HKLM\\System\\State\\Phone\\Current Operator Name"});
  HREGNOTIFY h = reinterpret_cast<HREGNOTIFY>(1);
  EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Current Operator Name", window,
                                 kNotifyMessage, 0, nullptr, &h),
            E_FAIL);
  EXPECT_EQ(h, nullptr);
  // Another value of the key is not refused; a window that is not there is.
  EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Status", window, kNotifyMessage, 0,
                                 nullptr, &h),
            S_OK);
  RegistryCloseNotification(h);
  EXPECT_EQ(RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Status", IdToHwnd(0x7FFFFFF0u),
                                 kNotifyMessage, 0, nullptr, &h),
            E_INVALIDARG);
  EXPECT_NE(device.CtlOk({"fault", "list"}).find("registry.notify"), std::string::npos);
}

}  // namespace
