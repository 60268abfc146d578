// Fixtures of the image-loading tests: a phone's screen blocks and a Display
// over them (which brings the imaging factory), picture files written into the
// device's file tree, and the expected 16-bit pixels of a picture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/display.h"
#include "library/image_loading.h"
#include "library/pixel_format.h"
#include "library/surface.h"
#include "platform/text/utf.h"
#include "tests/library/surface_fixtures.h"
#include "tests/support/picture_files.h"
#include "tests/support/screen_blocks.h"

namespace image_fixtures {

struct Phone {
  testing_support::ScreenBlocks blocks;
  Display d{};
  explicit Phone(uint32_t format = 1, uint32_t code = 0, int w = 240, int h = 320)
      : blocks(testing_support::ScreenBlocksOptions{w, h, format, code}) {
    ConstructDisplay(&d);
    uint8_t backEnd = BACKEND_RAW;
    EXPECT_EQ(InitDisplay(&d, nullptr, &backEnd), 1);
  }
  ~Phone() { DestroyDisplay(&d); }
  // Writes a file at device path "\" + name (with "/" separators on the host side).
  std::u16string Put(const std::string& name, const picture_files::Bytes& bytes) const {
    std::filesystem::path p(blocks.root() + "/fs/" + name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::u16string device = u"\\" + platform::Utf8ToUtf16(name);
    for (auto& c : device)
      if (c == u'/') c = u'\\';
    return device;
  }
  uint16_t Pack(uint32_t c) const { return PackColor(&d, (c >> 16) & 255, (c >> 8) & 255, c & 255); }
};

using surface_fixtures::TestSurface;

// Channels of a 16-bit pixel in 5-bit (6-bit green in RGB565) units.
inline void Channels(const Display& d, uint16_t p, int* r, int* g, int* b) {
  *r = p >> d.redShift;
  *g = (p & d.greenMask) >> 5;
  *b = p & 31;
}

// The largest channel difference between two lists of 16-bit pixels.
inline int MaxDifference(const Display& d, const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  if (a.size() != b.size()) return 1000;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int r1, g1, b1, r2, g2, b2;
    Channels(d, a[i], &r1, &g1, &b1);
    Channels(d, b[i], &r2, &g2, &b2);
    worst = std::max({worst, std::abs(r1 - r2), std::abs(g1 - g2), std::abs(b1 - b2)});
  }
  return worst;
}

// Mean of f x f blocks of 0xAARRGGBB pixels (w x h, both multiples of f), rounded.
inline std::vector<uint32_t> BlockMeans(const std::vector<uint32_t>& p, int w, int h, int f) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h / f; ++y)
    for (int x = 0; x < w / f; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) {
          uint32_t c = p[size_t(y * f + j) * w + x * f + i];
          for (int k = 0; k < 4; ++k) sum[k] += (c >> (8 * k)) & 255;
        }
      uint32_t c = 0;
      for (int k = 0; k < 4; ++k) c |= ((sum[k] + f * f / 2) / (f * f)) << (8 * k);
      out.push_back(c);
    }
  return out;
}

}  // namespace image_fixtures
