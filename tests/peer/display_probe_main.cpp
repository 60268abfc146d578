// A program for the display back-end tests: opens the display with the back-end its
// command line names (1 raw frame buffer, 2 DirectDraw, 3 GDI), draws the probe
// pattern through the logical view, presents it, and titles its window
// "presented B" with the back-end actually chosen (or "failed"). With "animate" after the
// back-end it goes on presenting the frame every 20 ms, as a program's animation does.
#include "library/display.h"
#include "library/surface.h"
#include "platform/kernel/system_info.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/support/probe_pattern.h"

namespace {

Display g_display;

constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT kFrameMs = 20;

LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kAnimationTimer) {
    PresentFrame(&g_display);
    return 0;
  }
  if (msg == WM_CLOSE) {
    CloseDisplay(&g_display);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void DrawPattern(Display* d) {
  auto* origin = reinterpret_cast<uint8_t*>(d->origin);
  for (int32_t y = 0; y < d->logicalHeight; ++y)
    for (int32_t x = 0; x < d->logicalWidth; ++x) {
      uint8_t r, g, b;
      ProbePatternRgb(x, y, &r, &g, &b);
      auto* p = reinterpret_cast<uint16_t*>(origin + x * d->logicalXStep + y * d->logicalYStep);
      *p = PackColor(d, r, g, b);
    }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  ConstructDisplay(&g_display);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"DisplayProbe";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, u"DisplayProbe", u"starting", 0, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOW);
  uint8_t mode = static_cast<uint8_t>(commandLine && *commandLine ? _wtoi(commandLine) : 1);
  WCHAR title[64];
  if (InitDisplay(&g_display, hwnd, &mode) != 1) {
    SetWindowTextW(hwnd, u"failed");
  } else {
    DrawPattern(&g_display);
    bool presented = PresentFrame(&g_display);
    swprintf(title, presented ? u"presented %d" : u"present failed %d", static_cast<int>(mode));
    SetWindowTextW(hwnd, title);
    if (commandLine && wcsstr(commandLine, u"animate")) SetTimer(hwnd, kAnimationTimer, kFrameMs, nullptr);
  }
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  return 0;
}
