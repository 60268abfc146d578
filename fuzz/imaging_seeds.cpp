// Writes the seed pictures of the imaging fuzzers into a folder: small files of
// every kind the decoders read (PNG colour types and interlacing, JPEG baseline
// and progressive, GIF animations with disposal and transparency, BMP depths).
#include <fstream>
#include <string>

#include "tests/support/picture_files.h"

using namespace picture_files;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  auto save = [&folder](const std::string& name, const Bytes& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  auto rule = [](int x, int y) { return Gradient(x, y, 13, 9) & (x % 3 ? 0xFFFFFFFFu : 0x7FFFFFFFu); };
  save("rgba.png", MakePng(PngSpec{13, 9, PNG_COLOR_TYPE_RGBA}, rule));
  save("rgb16.png", MakePng(PngSpec{5, 4, PNG_COLOR_TYPE_RGB, 16}, rule));
  save("interlaced.png", MakePng(PngSpec{13, 9, PNG_COLOR_TYPE_RGB, 8, true}, rule));
  save("palette.png", MakePng(PngSpec{6, 5, PNG_COLOR_TYPE_PALETTE, 4}, [](int x, int y) {
         return (x + y) % 3 ? 0xFF102030u : 0x00FFFFFFu;
       }));
  save("grey.png", MakePng(PngSpec{7, 3, PNG_COLOR_TYPE_GRAY_ALPHA}, rule));
  save("baseline.jpg", MakeJpeg(JpegSpec{17, 9}, rule));
  save("progressive.jpg", MakeJpeg(JpegSpec{17, 9, true}, rule));
  save("grey.jpg", MakeJpeg(JpegSpec{9, 9, false, true, 70, 6}, rule));
  std::vector<GifFrame> frames(3);
  frames[0] = GifFrame{0, 0, 4, 3, std::vector<uint8_t>(12, 1), 10, 1, -1, false};
  frames[1] = GifFrame{1, 1, 2, 2, {0, 2, 2, 3}, 20, 2, 3, false};
  frames[2] = GifFrame{0, 1, 3, 2, {1, 2, 1, 2, 1, 2}, 30, 3, 0, true};
  save("anim.gif", MakeGif(4, 3, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, frames));
  save("24.bmp", MakeBmp(BmpSpec{5, 3, 24}, rule));
  save("16.bmp", MakeBmp(BmpSpec{3, 2, 16, true, true, true}, rule));
  save("32a.bmp", MakeBmp(BmpSpec{3, 2, 32, false, false, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}}, rule));
  return 0;
}
