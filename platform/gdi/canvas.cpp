// Resolving a DC to the memory it draws on, and row access to that memory.
#include "platform/gdi/canvas.h"

#include <algorithm>

#include "platform/windows/window.h"

namespace platform::gdi {

// Turns a DC handle into a Canvas and reaches the pixels behind it. ResolveCanvas settles the
// memory, layout, origin and clip; the pixel and row calls then work in canvas coordinates. They
// check no bounds, so a caller adds the origin and cuts to the clip first. 16-bit access goes
// through Pixel16 and Step16, while 24-bit rows are addressed byte by byte.
PixelLayout ScreenLayout(const screen::ScreenView& view) {
  return view.format == wire::PixelFormat::Rgb555 ? PixelLayout::Rgb555 : PixelLayout::Rgb565;
}

uint16_t* Canvas::Pixel16(int x, int y) const {
  if (onScreen) return screen.pixels + screen.Index(x, y);
  return reinterpret_cast<uint16_t*>(bitmap->Row(y)) + x;
}

// On a turned screen, neighbours in x need not be neighbours in memory, so row loops advance by
// this step.
ptrdiff_t Canvas::Step16() const { return onScreen ? screen.XDelta() : 1; }

void Canvas::ReadRow(int x, int y, int n, uint32_t* values) const {
  if (is16()) {
    const uint16_t* p = Pixel16(x, y);
    ptrdiff_t step = Step16();
    for (int i = 0; i < n; ++i, p += step) values[i] = *p;
    return;
  }
  // Three bytes a pixel, lowest first: the bytes 0x11, 0x22, 0x33 read as 0x332211, and WriteRow
  // splits a value the same way.
  const uint8_t* p = bitmap->Row(y) + static_cast<size_t>(x) * 3;
  for (int i = 0; i < n; ++i, p += 3)
    values[i] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

void Canvas::WriteRow(int x, int y, int n, const uint32_t* values) const {
  if (is16()) {
    uint16_t* p = Pixel16(x, y);
    ptrdiff_t step = Step16();
    for (int i = 0; i < n; ++i, p += step) *p = static_cast<uint16_t>(values[i]);
    return;
  }
  uint8_t* p = bitmap->Row(y) + static_cast<size_t>(x) * 3;
  for (int i = 0; i < n; ++i, p += 3) {
    p[0] = static_cast<uint8_t>(values[i]);
    p[1] = static_cast<uint8_t>(values[i] >> 8);
    p[2] = static_cast<uint8_t>(values[i] >> 16);
  }
}

bool Canvas::SameMemory(const Canvas& other) const {
  // Two screen canvases count as shared even when their windows lie apart; a screen and a bitmap
  // do not.
  if (onScreen || other.onScreen) return onScreen && other.onScreen;
  return bitmap && bitmap == other.bitmap;
}

bool ResolveCanvas(HDC hdc, Canvas* canvas) {
  *canvas = Canvas{};
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  if (!dc) return false;
  if (dc->type == DcType::Memory) {
    canvas->bitmap = std::static_pointer_cast<Bitmap>(SelectedObject(*dc, ObjectKind::Bitmap));
    if (!canvas->bitmap) return true;  // nothing selected: an empty clip
    canvas->layout = canvas->bitmap->layout();
    canvas->clip = RECT{0, 0, canvas->bitmap->width(), canvas->bitmap->height()};
    return true;
  }
  canvas->onScreen = true;
  if (!screen::Current(&canvas->screen)) return true;  // no screen: nothing to reach
  canvas->layout = ScreenLayout(canvas->screen);
  RECT area{0, 0, canvas->screen.width(), canvas->screen.height()};
  if (dc->type == DcType::Window) {
    RECT window;
    // The clip is still the zero rectangle here, so the caller gets success and an empty canvas.
    if (!IsWindowVisible(dc->window) || !GetWindowRect(dc->window, &window)) return true;
    canvas->originX = window.left;
    canvas->originY = window.top;
    // Only the clip is cut to the screen, not the origin: a window at left -10 keeps originX -10
    // and gets clip.left 0, so DC x 10 lands on canvas x 0.
    area.left = std::max(area.left, window.left);
    area.top = std::max(area.top, window.top);
    area.right = std::min(area.right, window.right);
    area.bottom = std::min(area.bottom, window.bottom);
  }
  canvas->clip = area;
  return true;
}

}  // namespace platform::gdi
