// Device contexts of windows, of the screen and in memory, and their capabilities.
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/system_info.h"
#include "platform/windows/window.h"

using namespace platform::gdi;

// Creates, releases and describes device contexts. A DC is filled in completely before AddDc makes
// it reachable by handle, and the other calls look it up again through that handle. No pixel
// memory is fixed at this point: ResolveCanvas works it out from the type and window when
// something is drawn.
HDC GetDC(HWND hwnd) {
  auto dc = std::make_shared<DeviceContext>();
  if (hwnd) {
    if (!IsWindow(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    dc->type = DcType::Window;
    dc->window = hwnd;
  } else {
    dc->type = DcType::Screen;
  }
  dc->selected[static_cast<size_t>(ObjectKind::Brush)] = StockObject(WHITE_BRUSH);
  return AddDc(std::move(dc));
}

int ReleaseDC(HWND, HDC hdc) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  // Memory DCs are refused and stay in the table; DeleteDC is the call that removes them.
  if (!dc || dc->type == DcType::Memory) return 0;
  return RemoveDc(hdc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC hdc) {
  // A null handle is accepted. Another one must be known, but nothing is copied from that DC.
  if (hdc && !FindDc(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto dc = std::make_shared<DeviceContext>();
  dc->type = DcType::Memory;
  dc->selected[static_cast<size_t>(ObjectKind::Bitmap)] = DefaultBitmap();
  dc->selected[static_cast<size_t>(ObjectKind::Brush)] = StockObject(WHITE_BRUSH);
  return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  if (!RemoveDc(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!FindDc(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The handle is only checked: DCs of each type get the same answers.
  switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return 16;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return platform::sysinfo::Dpi();
    default: return 0;
  }
}
