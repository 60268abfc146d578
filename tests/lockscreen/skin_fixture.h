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
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/support/shared_device.h"

namespace skin_fixture {

inline LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

// The content folder of this build: "content" (normal resolution) or "content-hires".
inline std::string BuildContent(const char* set = "content") { return std::string(KELO_BUILD_DIR) + "/" + set; }

// Every test gets a freshly copied gfx folder and freshly read settings, but the window and the
// Display are built by the first test alone and shared by the rest of the suite. A test that
// changes the Display therefore hands that change on to the next.
class SkinTest : public testing_support::SharedDeviceTest<SkinTest> {
 public:
  static testing_support::SharedDeviceOptions DeviceOptions() { return {"qvga"}; }
  static void TearDownTestSuite() {
    // The Display outlives the single tests, so it is released here, before the base class's own
    // suite teardown runs.
    if (display_) DestroyDisplay(&LockState.LockDisplay);
    display_ = false;
    SharedDeviceTest::TearDownTestSuite();
  }

 protected:
  void SetUp() override {
    SharedDeviceTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // for before device() is used.
    if (HasFatalFailure()) return;
    const char16_t* folder = u"\\Program Files\\Kelo";
    // The + 1 takes the terminating zero along.
    std::memcpy(LockState.InstallFolder, folder, (wcslen(folder) + 1) * sizeof(WCHAR));
    kelo = device().HostPath("\\Program Files\\Kelo");
    gfx = kelo + "/gfx";
    // The old folder must go first: the copy has no overwrite option and would throw on a file
    // already there.
    std::filesystem::remove_all(gfx);
    std::filesystem::create_directories(kelo);
    std::filesystem::copy(BuildContent() + "/gfx", gfx, std::filesystem::copy_options::recursive);
    // Deleted before ReadSettings, so that values stored by an earlier test are not read back.
    device().Ctl({"reg", "delete", "HKCU\\Software\\Dovra\\Kelo"});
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
      // Set only once InitDisplay has returned 1, so the suite teardown does not destroy a Display
      // that failed to come up.
      display_ = true;
    }
  }
  std::string kelo, gfx;

 private:
  static inline bool display_ = false;
};

}  // namespace skin_fixture
