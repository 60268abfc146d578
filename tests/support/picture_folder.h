// A folder of pictures made by the tests: PNG, JPEG, GIF and BMP in turn, each filled with one
// colour of a small table (or with a gradient, for pictures large enough to take decoding
// time), named so that the name order is the order they were made in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/picture_files.h"

namespace picture_folder {

struct MadePicture {
  std::string name;
  uint32_t colour;  // 0xRRGGBB of a one-colour picture
};

// Colours that survive 16 bits and JPEG almost unchanged.
inline uint32_t TableColour(int k) {
  static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080};
  return colours[k % 8];
}

// The bytes of picture k of the four kinds, width x height, one colour or a gradient.
inline picture_files::Bytes MakeKindOfPicture(int k, int width, int height, bool gradient, std::string* extension) {
  using namespace picture_files;
  const uint32_t colour = TableColour(k);
  const PixelRule rule = [=](int x, int y) {
    return gradient ? Gradient(x, y, width, height) : (0xFF000000u | colour);
  };
  switch (k % 4) {
    case 0: *extension = "png"; return MakePng(PngSpec{width, height}, rule);
    case 1: *extension = "jpg"; return MakeJpeg(JpegSpec{width, height, false, false, 90}, rule);
    case 2: {
      *extension = "gif";
      GifFrame frame;
      frame.width = width, frame.height = height;
      frame.indices.assign(size_t(width) * size_t(height), 0);
      if (gradient)
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) frame.indices[size_t(y) * width + x] = uint8_t((x + y) & 7);
      std::vector<uint32_t> palette;
      if (gradient)
        for (int i = 0; i < 8; ++i) palette.push_back(TableColour(i));
      else
        palette.push_back(colour);
      return MakeGif(width, height, palette, {frame});
    }
    default: *extension = "bmp"; return MakeBmp(BmpSpec{width, height}, rule);
  }
}

// `count` pictures "pic001.png", "pic002.jpg", ... in the host folder.
inline std::vector<MadePicture> WritePictures(const std::string& hostFolder, int count, int width, int height,
                                              bool gradient = false) {
  std::vector<MadePicture> made;
  for (int k = 0; k < count; ++k) {
    std::string extension;
    const picture_files::Bytes bytes = MakeKindOfPicture(k, width, height, gradient, &extension);
    char name[32];
    std::snprintf(name, sizeof name, "pic%03d.%s", k + 1, extension.c_str());
    std::ofstream(hostFolder + "/" + name, std::ios::binary) << bytes;
    made.push_back({name, TableColour(k)});
  }
  return made;
}

}  // namespace picture_folder
