// The program's scale shift and the screen's pixels per inch.
#include "library/scale_pixels.h"

#include <atomic>

#include "platform/gdi/gdi.h"
#include "platform/link/device_link.h"

namespace {

// No shift set yet: the first ScalePixels reads the screen.
constexpr uint8_t kShiftUnset = 0xFF;

// The shift is written at start-up and read by every thread that draws or lays out.
std::atomic<uint8_t> pixelScaleShift{kShiftUnset};
std::atomic<int> cachedLogPixels{0};
std::atomic<bool> logPixelsRead{false};

uint8_t ShiftForDpi(int dpi) { return dpi >= 192 ? 1 : 0; }

// Without the device's system block the platform answers a default dpi: that answer is
// used but not kept, so that the device's own value is read once it can be had.
bool DeviceAnswers() { return platform::link::System() != nullptr; }

int ReadLogPixels() {
  int dpi = GetScreenDeviceCaps(LOGPIXELSX);
  if (DeviceAnswers()) {
    cachedLogPixels.store(dpi, std::memory_order_relaxed);
    logPixelsRead.store(true, std::memory_order_release);
  }
  return dpi;
}

}  // namespace

int GetScreenDeviceCaps(int index) {
  HDC screen = GetDC(nullptr);
  if (!screen) return -1;
  int value = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return value;
}

int GetCachedLogPixels() {
  if (logPixelsRead.load(std::memory_order_acquire)) return cachedLogPixels.load(std::memory_order_relaxed);
  return ReadLogPixels();
}

uint8_t InitPixelScale() {
  uint8_t shift = ShiftForDpi(ReadLogPixels());
  pixelScaleShift.store(shift, std::memory_order_relaxed);
  return shift;
}

void SetPixelScaleShift(uint8_t shift) {
  // The unset marker is not a shift anyone can mean: it scales to 0 like any shift of 32 or more.
  pixelScaleShift.store(shift == kShiftUnset ? 32 : shift, std::memory_order_relaxed);
}

uint8_t PixelScaleShift() {
  uint8_t shift = pixelScaleShift.load(std::memory_order_relaxed);
  if (shift != kShiftUnset) return shift;
  shift = ShiftForDpi(GetCachedLogPixels());
  if (DeviceAnswers()) pixelScaleShift.store(shift, std::memory_order_relaxed);
  return shift;
}

int32_t ScalePixels(int32_t value) {
  uint8_t shift = PixelScaleShift();
  uint32_t factor = shift < 32 ? 1u << shift : 0u;
  return static_cast<int32_t>(static_cast<uint32_t>(value) * factor);
}
