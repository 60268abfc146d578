// An in-process phone with the default skin of this build installed, a window and the lock
// screen's Display over it, for the tests of the skin and text loaders.
#pragma once

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "library/display.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "platform/sysinfo.h"
#include "platform/window.h"
#include "platform/wstring.h"
#include "tests/support/test_device.h"

namespace skin_fixture {

inline LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

// The content folder of this build: "content" (normal resolution) or "content-hires".
inline std::string BuildContent(const char* set = "content") { return std::string(KELO_BUILD_DIR) + "/" + set; }

class SkinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { device_ = new testing_support::TestDevice("qvga"); }
  static void TearDownTestSuite() {
    if (display_) DestroyDisplay(&LockState.LockDisplay);
    display_ = false;
    delete device_;
    device_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(device_->ok()) << device_->error();
    const char16_t* folder = u"\\Program Files\\Kelo";
    std::memcpy(LockState.InstallFolder, folder, (wcslen(folder) + 1) * sizeof(WCHAR));
    kelo = device_->HostPath("\\Program Files\\Kelo");
    gfx = kelo + "/gfx";
    std::filesystem::remove_all(gfx);
    std::filesystem::create_directories(kelo);
    std::filesystem::copy(BuildContent() + "/gfx", gfx, std::filesystem::copy_options::recursive);
    device_->Ctl({"reg", "delete", "HKCU\\Software\\Dovra\\Kelo"});
    ReadSettings();
    ScreenLayout.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenLayout.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (!display_) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = PlainProc;
      wc.lpszClassName = u"SkinTest";
      RegisterClassW(&wc);
      HWND hwnd = CreateWindowExW(0, u"SkinTest", u"Kelo", WS_POPUP | WS_VISIBLE, 0, 0, ScreenLayout.screenWidth,
                                  ScreenLayout.screenHeight, nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(hwnd, nullptr);
      ConstructDisplay(&LockState.LockDisplay);
      uint8_t backEnd = BACKEND_RAW;
      ASSERT_EQ(InitDisplay(&LockState.LockDisplay, hwnd, &backEnd), 1);
      display_ = true;
    }
  }
  testing_support::TestDevice& device() { return *device_; }
  std::string kelo, gfx;

 private:
  static inline testing_support::TestDevice* device_ = nullptr;
  static inline bool display_ = false;
};

}  // namespace skin_fixture
