// Fixtures the library's surface tests share: a surface owned by the test with pixel and
// alpha access by column and row, a Display of either pixel format, and source pictures
// that count their releases.
#pragma once

#include <cstdint>
#include <vector>

#include "library/display.h"
#include "library/surface.h"

namespace surface_fixtures {

struct TestSurface {
  Surface s{};
  TestSurface() { ConstructSurface(&s); }
  ~TestSurface() { DestroySurface(&s); }
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  uint16_t At(int x, int y) const { return s.pixels[static_cast<size_t>(y) * s.width + x]; }
  uint8_t AlphaAt(int x, int y) const { return s.alpha[static_cast<size_t>(y) * s.width + x]; }
  std::vector<uint16_t> Pixels() const {
    return {s.pixels, s.pixels + static_cast<size_t>(s.width) * static_cast<size_t>(s.height)};
  }
  // The alpha values of the width x height pixels (none without an alpha plane).
  std::vector<uint8_t> Alpha() const {
    if (!s.alphaBytes) return {};
    return {s.alpha, s.alpha + static_cast<size_t>(s.width) * s.height};
  }
  // The whole alpha plane, as long as the surface says it is.
  std::vector<uint8_t> AlphaBuffer() const { return {s.alpha, s.alpha + s.alphaBytes}; }
};

// A Display of RGB555 or RGB565 without a screen.
inline Display FormatDisplay(bool rgb555) {
  Display d{};
  ConstructDisplay(&d);
  if (rgb555)
    UseRgb555Format(&d);
  else
    UseRgb565Format(&d);
  return d;
}

// A surface's source image and bitmap that count their releases.
struct CountedImage final : IImage {
  int releases = 0;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return static_cast<ULONG>(++releases); }
};
struct CountedBitmap final : IBitmapImage {
  int releases = 0;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return static_cast<ULONG>(++releases); }
};

}  // namespace surface_fixtures
