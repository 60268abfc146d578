// DrawTextW through a window's DC on the in-process phone: the text reaches the
// screen at the window's place exactly as in a bitmap, clipped to the window,
// and nothing while the window is hidden.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/link/device_link.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/support/test_device.h"

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

class GdiTextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"GdiTextWindowTest";
    RegisterClassW(&wc);
    ASSERT_NE(platform::link::Screen(), nullptr);
    width = static_cast<int>(platform::link::Screen()->nativeWidth);
    LOGFONTW f{};
    f.lfHeight = 16;
    f.lfWeight = FW_BOLD;
    wcscpy(f.lfFaceName, u"Tahoma");
    font = CreateFontIndirectW(&f);
  }
  void TearDown() override { DeleteObject(font); }
  uint16_t ScreenAt(int x, int y) const { return platform::link::ScreenPixels()[y * width + x]; }
  void FillScreen(uint16_t value) const {
    uint16_t* p = platform::link::ScreenPixels();
    for (uint32_t i = 0; i < platform::link::Screen()->nativeWidth * platform::link::Screen()->nativeHeight; ++i)
      p[i] = value;
  }
  testing_support::TestDevice device{"qvga"};
  int width = 0;
  HFONT font = nullptr;
};

}  // namespace

TEST_F(GdiTextWindowTest, TextReachesTheScreenAsInABitmapClippedToTheWindow) {
  const int wx = 12, wy = 30, ww = 60, wh = 20;
  HWND hwnd = CreateWindowExW(0, u"GdiTextWindowTest", u"text", WS_POPUP | WS_VISIBLE, wx, wy, ww, wh, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The same text in a bitmap twice the window's width, as a reference.
  HDC memory = CreateCompatibleDC(nullptr);
  std::vector<uint16_t> black(2 * ww * wh, 0);
  HBITMAP bm = CreateBitmap(2 * ww, wh, 1, 16, black.data());
  SelectObject(memory, bm);
  SelectObject(memory, font);
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, RGB(255, 255, 255));
  RECT r{0, 0, 2 * ww, wh};
  DrawTextW(memory, u"Wednesday 24", -1, &r, DT_SINGLELINE);
  std::vector<uint16_t> reference(2 * ww * wh);
  GetBitmapBits(bm, static_cast<LONG>(reference.size() * 2), reference.data());

  FillScreen(0);
  HDC dc = GetDC(hwnd);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  uint32_t frames = platform::link::Screen()->presentCount;
  RECT wide{0, 0, 2 * ww, wh};  // wider than the window: the window cuts it
  EXPECT_EQ(DrawTextW(dc, u"Wednesday 24", -1, &wide, DT_SINGLELINE), 16);
  EXPECT_EQ(platform::link::Screen()->presentCount, frames + 1);
  int inked = 0;
  for (int y = wy - 3; y < wy + wh + 3; ++y)
    for (int x = 0; x < wx + 2 * ww; ++x) {
      bool inWindow = x >= wx && x < wx + ww && y >= wy && y < wy + wh;
      uint16_t want = inWindow ? reference[static_cast<size_t>(y - wy) * 2 * ww + (x - wx)] : 0;
      ASSERT_EQ(ScreenAt(x, y), want) << x << "," << y;
      if (want) ++inked;
    }
  EXPECT_GT(inked, 0);

  // Hidden, the window draws nothing (the home screen in front paints itself first).
  ShowWindow(hwnd, SW_HIDE);
  FillScreen(0);
  EXPECT_EQ(DrawTextW(dc, u"Wednesday 24", -1, &wide, DT_SINGLELINE), 16);
  for (int y = wy; y < wy + wh; ++y)
    for (int x = wx; x < wx + ww; ++x) ASSERT_EQ(ScreenAt(x, y), 0);
  ReleaseDC(hwnd, dc);
  DeleteDC(memory);
  DeleteObject(bm);
  DestroyWindow(hwnd);
}
