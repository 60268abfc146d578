// The one PNG writer of the project: the device's screenshots, and the pictures tests and
// tools make (golden pictures, decoder inputs of every colour type and depth).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace device {

// A picture as PNG stores it: rows of packed samples in the colour type and bit depth of
// libpng's IHDR (PNG_COLOR_TYPE_*), a palette (RGBA, alpha below 255 written as tRNS) for
// palette pictures.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = 2;  // PNG_COLOR_TYPE_RGB
  int depth = 8;
  bool interlaced = false;
  std::vector<std::vector<uint8_t>> rows;
  struct Entry {
    uint8_t r, g, b, a;
  };
  std::vector<Entry> palette;
};

// 8-bit RGB rows (3 bytes a pixel, row after row) as a picture.
PngPicture RgbPicture(int width, int height, const std::vector<uint8_t>& rgb);

// The picture's PNG bytes; false when libpng refuses it.
bool EncodePng(const PngPicture& picture, std::string* bytes);
// The picture as a PNG file; false with *error naming the file.
bool WritePngFile(const std::string& file, const PngPicture& picture, std::string* error);

}  // namespace device
