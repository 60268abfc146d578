// What a device context draws on: a bitmap selected into a memory DC, or the
// screen memory seen through the current orientation (window and screen DCs),
// with the DC's origin and clip rectangle in the canvas's own coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/display/screen_view.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {

struct Canvas {
  std::shared_ptr<Bitmap> bitmap;  // memory DCs
  bool onScreen = false;           // window and screen DCs
  screen::ScreenView screen;
  PixelLayout layout = PixelLayout::Rgb565;
  int originX = 0;  // where the DC's (0, 0) lies on the canvas
  int originY = 0;
  RECT clip{};      // the part the DC reaches, right and bottom excluded

  bool empty() const { return clip.right <= clip.left || clip.bottom <= clip.top; }
  bool is16() const { return layout != PixelLayout::Bgr24; }
  // 16-bit canvases: the pixel at canvas (x, y) and how far one step of x moves.
  uint16_t* Pixel16(int x, int y) const;
  ptrdiff_t Step16() const;
  // Any canvas: n pixels of a row from canvas (x, y), in the layout's own form.
  void ReadRow(int x, int y, int n, uint32_t* values) const;
  void WriteRow(int x, int y, int n, const uint32_t* values) const;
  // The same memory (a copy within one canvas must not read what it already wrote).
  bool SameMemory(const Canvas& other) const;
};

// The canvas of a DC as it is now; false for an unknown DC. A window that is gone or hidden
// gives an empty clip.
bool ResolveCanvas(HDC hdc, Canvas* canvas);

// The format of the screen's memory as a pixel layout.
PixelLayout ScreenLayout(const screen::ScreenView& view);

}  // namespace platform::gdi
