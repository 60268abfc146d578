// GDI through a window's DC on the in-process phone: copies reach the screen
// clipped to the window's rectangle, and nothing while the window is hidden.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/link/device_link.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

class GdiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"GdiWindowTest";
    RegisterClassW(&wc);
    ASSERT_NE(platform::link::Screen(), nullptr);
    width = static_cast<int>(platform::link::Screen()->nativeWidth);
  }
  uint16_t ScreenAt(int x, int y) const { return platform::link::ScreenPixels()[y * width + x]; }
  testing_support::TestDevice device{"qvga"};
  int width = 0;
};

}  // namespace

TEST_F(GdiWindowTest, CopyIsClippedToTheWindow) {
  HWND hwnd = CreateWindowExW(0, u"GdiWindowTest", u"clip", WS_POPUP | WS_VISIBLE, 10, 20, 30, 40, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  std::vector<uint16_t> red(100 * 100, 0xF800);
  HBITMAP bm = CreateBitmap(100, 100, 1, 16, red.data());
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bm);
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  uint32_t frames = platform::link::Screen()->presentCount;
  ASSERT_TRUE(BitBlt(dc, -5, -5, 100, 100, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(platform::link::Screen()->presentCount, frames + 1);
  EXPECT_EQ(ScreenAt(10, 20), 0xF800);  // the window's corner, DC origin (0, 0)
  EXPECT_EQ(ScreenAt(39, 59), 0xF800);
  EXPECT_NE(ScreenAt(9, 20), 0xF800);
  EXPECT_NE(ScreenAt(40, 30), 0xF800);
  EXPECT_NE(ScreenAt(20, 60), 0xF800);

  // Hidden, the window draws nothing: what the screen shows there (the home screen, which
  // comes to the front) stays.
  ShowWindow(hwnd, SW_HIDE);
  uint16_t shown = ScreenAt(15, 25);
  std::vector<uint16_t> blue(100 * 100, 0x001F);
  SetBitmapBits(bm, static_cast<DWORD>(blue.size() * 2), blue.data());
  frames = platform::link::Screen()->presentCount;
  ASSERT_TRUE(BitBlt(dc, 0, 0, 30, 40, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(ScreenAt(15, 25), shown);
  EXPECT_EQ(platform::link::Screen()->presentCount, frames);

  ReleaseDC(hwnd, dc);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bm);
  DestroyWindow(hwnd);
  EXPECT_EQ(GetDC(hwnd), nullptr);  // the window is gone
}
