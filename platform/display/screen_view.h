// The phone's screen memory as the display calls see it: native portrait rows
// of 16-bit pixels, shown turned by the current orientation. Maps a turned
// (logical) pixel to its place in native memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/values.h"

namespace platform::screen {

// Sizes used when no device is there.
constexpr int kDefaultNativeWidth = 240;
constexpr int kDefaultNativeHeight = 320;
constexpr int kDefaultDpi = 96;

struct ScreenView {
  uint16_t* pixels = nullptr;  // native (col, row) at pixels[row * nativeWidth + col]
  int nativeWidth = 0;
  int nativeHeight = 0;
  wire::PixelFormat format = wire::PixelFormat::Rgb565;
  wire::Orientation orientation = wire::Orientation::Upright;  // another value counts as upright

  bool turned() const {
    return orientation == wire::Orientation::Turned90 || orientation == wire::Orientation::Turned270;
  }
  // The screen as it is seen, width and height exchanged at 90 and 270 degrees.
  int width() const { return turned() ? nativeHeight : nativeWidth; }
  int height() const { return turned() ? nativeWidth : nativeHeight; }

  // Native index of the seen pixel (x, y), which must lie on the screen:
  // 0: (x, y); 1: col y, row Hn-1-x; 2: col Wn-1-x, row Hn-1-y; 4: col Wn-1-y, row x.
  ptrdiff_t Index(int x, int y) const {
    ptrdiff_t wn = nativeWidth, hn = nativeHeight;
    switch (orientation) {
      case wire::Orientation::Turned90: return (hn - 1 - x) * wn + y;
      case wire::Orientation::Turned180: return (hn - 1 - y) * wn + (wn - 1 - x);
      case wire::Orientation::Turned270: return static_cast<ptrdiff_t>(x) * wn + (wn - 1 - y);
      default: return static_cast<ptrdiff_t>(y) * wn + x;
    }
  }
  // How far the native index moves for one step of x.
  ptrdiff_t XDelta() const {
    switch (orientation) {
      case wire::Orientation::Turned90: return -static_cast<ptrdiff_t>(nativeWidth);
      case wire::Orientation::Turned180: return -1;
      case wire::Orientation::Turned270: return nativeWidth;
      default: return 1;
    }
  }
};

// The mapped screen of the device; false (and *view with no pixels) without one.
bool Current(ScreenView* view);

// Counts one presented frame in the screen header (the device waits on it). While the device
// records frames it is also told at once, and the frame is kept before this returns.
void CountPresent();

}  // namespace platform::screen
