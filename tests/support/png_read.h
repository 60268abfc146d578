// Reads PNG files for comparisons: a snapshot of the phone's screen into 8-bit RGB, a
// picture with its transparency into 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row after row, 3 bytes a pixel
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

bool ReadPng(const std::string& file, RgbImage* out);

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row after row, 4 bytes a pixel
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool ReadPngRgba(const std::string& file, RgbaImage* out);

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The width and height of a PNG file; 0 × 0 when it cannot be read.
ImageSize PngSize(const std::string& file);

}  // namespace testing_support
