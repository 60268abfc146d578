// Golden pictures: surfaces written to and compared with PNG files.
#include "tests/library/golden_png.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/png_file.h"
#include "library/surface.h"
#include "platform/gdi/pixel_convert.h"
#include "tests/support/png_read.h"

namespace golden {
namespace {

// Gives 0xRRGGBB. Full red, 0x7C00 in RGB555 or 0xF800 in RGB565, becomes 0xFF0000, so a wrong
// flag misreads every channel.
uint32_t Widen(uint16_t p, bool rgb555) {
  return rgb555 ? platform::gdi::Rgb555To888(p) : platform::gdi::Rgb565To888(p);
}

// Writes through the same Widen that the comparison uses, so a picture written from a surface
// matches that surface afterwards. The error text is dropped; the caller reports just the path.
bool WritePng(const std::string& path, const Surface& s, bool rgb555) {
  std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * s.height * 3);
  for (size_t i = 0; i < static_cast<size_t>(s.width) * s.height; ++i) {
    uint32_t c = Widen(s.pixels[i], rgb555);
    rgb[i * 3] = static_cast<uint8_t>(c >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(c);
  }
  std::string error;
  return device::WritePngFile(path, device::RgbPicture(s.width, s.height, rgb), &error);
}

}  // namespace

std::string GoldenPath(const std::string& name) { return std::string(KELO_SOURCE_DIR) + "/tests/library/golden/" + name; }

std::string CompareWithGolden(const Surface& surface, bool rgb555, const std::string& name) {
  std::string path = GoldenPath(name);
  const char* update = std::getenv("KELO_UPDATE_GOLDEN");
  // Returns before the read, so a golden picture that does not exist yet can be created. Values
  // other than exactly "1" compare as usual.
  if (update && std::strcmp(update, "1") == 0) return WritePng(path, surface, rgb555) ? "" : "cannot write " + path;
  testing_support::RgbImage image;
  if (!testing_support::ReadPng(path, &image)) return "cannot read " + path;
  // The loops below run over the picture's size but index the surface's pixels, so unequal sizes
  // must stop here.
  if (image.width != surface.width || image.height != surface.height)
    return "size " + std::to_string(surface.width) + "x" + std::to_string(surface.height) + ", golden " +
           std::to_string(image.width) + "x" + std::to_string(image.height);
  int differing = 0;
  std::string first;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* g = image.At(x, y);
      // Packs the bytes in Widen's layout: 0x12, 0x34, 0x56 become 0x123456.
      uint32_t want = (uint32_t{g[0]} << 16) | (uint32_t{g[1]} << 8) | g[2];
      if (Widen(surface.pixels[static_cast<size_t>(y) * surface.width + x], rgb555) == want) continue;
      // The old count is tested, so only the first mismatch in row order is kept.
      if (differing++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
    }
  return differing ? std::to_string(differing) + " pixels differ from " + name + first : "";
}

}  // namespace golden
