// Picture loading against the bare decoders, in the same run: a skin image (PNG
// with alpha) and a wallpaper (a 480 x 800 JPEG) loaded with LoadSurface, and
// the same bytes decoded by libpng and libjpeg-turbo alone (counter x_decoder).
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/bench_support.h"
#include "library/image_loading.h"
#include "library/imaging_factory.h"
#include "platform/device_link.h"
#include "tests/platform/picture_files.h"

using namespace bench_support;
using namespace picture_files;

namespace {

// A round, shaded button with soft edges, like the skin's slider knob and icons.
uint32_t SkinPixel(int x, int y, int w, int h) {
  double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
  double r = dx * dx + dy * dy;
  uint32_t a = r >= 1.0 ? 0 : r > 0.8 ? uint32_t((1.0 - r) / 0.2 * 255) : 255;
  uint32_t shade = uint32_t(120 + 100 * (1.0 - dy) / 2);
  return (a << 24) | (shade << 16) | (shade << 8) | 255u;
}

struct Files {
  std::string root;
  Bytes skin, wallpaper;
  Files() {
    char folder[] = "/tmp/kelo-bench-XXXXXX";
    root = mkdtemp(folder);
    std::filesystem::create_directories(root + "/fs");
    platform::link::SetHostRootForTests(root);
    skin = MakePng(PngSpec{240, 96, PNG_COLOR_TYPE_RGBA}, [](int x, int y) { return SkinPixel(x, y, 240, 96); });
    wallpaper = MakeJpeg(JpegSpec{480, 800, false, false, 85}, [](int x, int y) { return Gradient(x, y, 480, 800); });
    std::ofstream(root + "/fs/knob.png", std::ios::binary).write(skin.data(), std::streamsize(skin.size()));
    std::ofstream(root + "/fs/wall.jpg", std::ios::binary).write(wallpaper.data(), std::streamsize(wallpaper.size()));
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BarePng(const Bytes& file, std::vector<uint8_t>* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_memory(&image, file.data(), file.size());
  image.format = PNG_FORMAT_BGRA;
  out->resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, out->data(), 0, nullptr);
}

void BareJpeg(const Bytes& file, std::vector<uint8_t>* out) {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels = DecodeJpegDirectly(file, &w, &h);
  out->assign(reinterpret_cast<uint8_t*>(pixels.data()), reinterpret_cast<uint8_t*>(pixels.data() + pixels.size()));
}

void Load(benchmark::State& state, const char16_t* name, bool png) {
  Files& files = TheFiles();
  Display d = MakeDisplay(480, 800);
  d.imagingFactory = GetImagingFactory();
  Surface s;
  ConstructSurface(&s);
  std::vector<uint8_t> bare;
  RunAgainst(
      state, [&] { LoadSurface(&s, &d, name, SCALE_NATURAL, 0, 0, 0); },
      [&] { png ? BarePng(files.skin, &bare) : BareJpeg(files.wallpaper, &bare); }, "x_decoder");
  if (s.width == 0) state.SkipWithError("the picture did not load");
  DestroySurface(&s);
  FreeDisplay(&d);
}

void Bare(benchmark::State& state, bool png) {
  Files& files = TheFiles();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    png ? BarePng(files.skin, &out) : BareJpeg(files.wallpaper, &out);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK_CAPTURE(Bare, skin_png_libpng, true);
BENCHMARK_CAPTURE(Load, skin_png_LoadSurface, u"\\knob.png", true);
BENCHMARK_CAPTURE(Bare, wallpaper_jpeg_libjpeg, false);
BENCHMARK_CAPTURE(Load, wallpaper_jpeg_LoadSurface, u"\\wall.jpg", false);

BENCHMARK_MAIN();
