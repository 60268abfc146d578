// The phone's screen: a shared block of 16-bit pixels in native portrait rows that
// the programs' display back-ends present into, and its PNG snapshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/shared_memory.h"

namespace device {

// The screen's pixels as they stood at one moment, with what is needed to show them.
struct ScreenSnapshot {
  int nativeWidth = 0;
  int nativeHeight = 0;
  wire::PixelFormat pixelFormat = wire::PixelFormat::Rgb565;
  wire::Orientation orientation = wire::Orientation::Upright;
  std::vector<uint16_t> pixels;  // native portrait rows
};

class ScreenMemory {
 public:
  ScreenMemory() = default;
  ~ScreenMemory();
  ScreenMemory(const ScreenMemory&) = delete;
  ScreenMemory& operator=(const ScreenMemory&) = delete;

  bool Create(const std::string& path, int nativeWidth, int nativeHeight, wire::PixelFormat pixelFormat,
              wire::Orientation orientation, std::string* error);
  wire::ScreenHeader* header() { return header_; }
  uint16_t* pixels() { return pixels_; }
  int nativeWidth() const { return header_ ? static_cast<int>(header_->nativeWidth) : 0; }
  int nativeHeight() const { return header_ ? static_cast<int>(header_->nativeHeight) : 0; }
  wire::Orientation orientation() const { return header_ ? header_->orientation.load() : wire::Orientation::Upright; }
  // The screen as the viewer sees it (turned by the orientation), in 8-bit RGB.
  int width() const;
  int height() const;
  void Rgb(std::vector<uint8_t>* rgb, int* width, int* height, bool native) const;
  // The viewed pixel at (x, y) as 8-bit RGB; false outside the screen.
  bool Pixel(int x, int y, uint8_t rgb[3]) const;
  bool WritePng(const std::string& file, bool native, std::string* error) const;
  // A copy of the pixels now.
  ScreenSnapshot Snapshot() const;
  // Native (column, row) of the viewed pixel (x, y) in the current orientation.
  void ToNative(int x, int y, int* col, int* row) const;

 private:
  wire::ScreenHeader* header_ = nullptr;
  uint16_t* pixels_ = nullptr;
  size_t size_ = 0;
};

// 16-bit pixel of the screen format to 8-bit RGB (top bits replicated).
void PixelToRgb(uint16_t p, wire::PixelFormat pixelFormat, uint8_t rgb[3]);
// A snapshot as the viewer sees it (turned by its orientation), as a PNG file.
bool WriteSnapshotPng(const ScreenSnapshot& snapshot, const std::string& file, std::string* error);

}  // namespace device
