// The Display on the in-process phone: a frame drawn through each back-end at
// each screen orientation shows upright where the device's own snapshot reads it.
#include <gtest/gtest.h>

#include <string>

#include "library/display.h"
#include "library/pixel_format.h"
#include "platform/kernel/system_info.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

}  // namespace

TEST(DisplayOnDevice, UprightOnEveryBackEndAndOrientation) {
  for (const char* angle : {"0", "90", "180", "270"}) {
    for (uint8_t backEnd : {BACKEND_RAW, BACKEND_DIRECTDRAW, BACKEND_GDI}) {
      testing_support::TestDevice device("qvga");
      ASSERT_TRUE(device.ok()) << device.error();
      device.CtlOk({"rotate", angle});
      WNDCLASSW wc{};
      wc.lpfnWndProc = PlainProc;
      wc.lpszClassName = u"DisplayOnDevice";
      RegisterClassW(&wc);
      int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
      HWND hwnd = CreateWindowExW(0, u"DisplayOnDevice", u"Kelo", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                                  nullptr, nullptr);
      ASSERT_NE(hwnd, nullptr);
      Display d{};
      ConstructDisplay(&d);
      uint8_t chosen = backEnd;
      ASSERT_EQ(InitDisplay(&d, hwnd, &chosen), 1) << angle << " " << int(backEnd);
      ASSERT_EQ(chosen, backEnd);
      ASSERT_EQ(d.logicalWidth, w);
      FillBackBuffer(&d, 0);
      // A red top-left pixel, a green pixel at the far end of the first row, a blue last pixel.
      DrawHorizontalLine(&d, 0, 0, 1, 0, PackColor(&d, 255, 0, 0), 32);
      DrawHorizontalLine(&d, w - 1, 0, w, 0, PackColor(&d, 0, 255, 0), 32);
      DrawHorizontalLine(&d, w - 1, h - 1, w, h - 1, PackColor(&d, 0, 0, 255), 32);
      ASSERT_TRUE(PresentFrame(&d));
      std::string where = std::string(angle) + " degrees, back-end " + std::to_string(backEnd);
      EXPECT_EQ(device.CtlOk({"pixel", "0", "0"}), "#FF0000") << where;
      EXPECT_EQ(device.CtlOk({"pixel", std::to_string(w - 1), "0"}), "#00FF00") << where;
      EXPECT_EQ(device.CtlOk({"pixel", std::to_string(w - 1), std::to_string(h - 1)}), "#0000FF") << where;
      EXPECT_EQ(device.CtlOk({"pixel", "1", "0"}), "#000000") << where;
      CloseDisplay(&d);
      DestroyDisplay(&d);
      DestroyWindow(hwnd);
    }
  }
}
