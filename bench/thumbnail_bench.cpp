// The thumbnail grid's decoding against the bare decoders, in alternating batches of the same
// run: 40 pictures of 640 x 480 (PNG, JPEG, GIF and BMP in turn) each loaded to a 118-pixel
// thumbnail as the grid's worker loads them (LoadSurface in the thumbnail mode), against the
// same bytes decoded at full size by libpng, libjpeg-turbo, giflib and a plain row copy
// (counter x_decoder: the thumbnails' time over the bare decoding's).
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bare_decoders.h"
#include "bench/bench_support.h"
#include "library/image_loading.h"
#include "library/imaging_factory.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "tests/support/picture_folder.h"

using namespace bench_support;

namespace {

using Bytes = std::string;

constexpr int kPictures = 40;
constexpr int kThumbnail = 118;  // a 480-wide screen at 192 dpi: four cells of 120

struct Picture {
  std::u16string name;
  std::string extension;
  Bytes bytes;
};

struct Files {
  std::string root;
  std::vector<Picture> pictures;
  Files() {
    char folder[] = "/tmp/kelo-bench-XXXXXX";
    root = mkdtemp(folder);
    std::filesystem::create_directories(root + "/fs");
    platform::link::SetHostRootForTests(root);
    for (const auto& made : picture_folder::WritePictures(root + "/fs", kPictures, 640, 480, true)) {
      std::ifstream in(root + "/fs/" + made.name, std::ios::binary);
      Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      pictures.push_back({u"\\" + platform::Utf8ToUtf16(made.name), made.name.substr(made.name.size() - 3), bytes});
    }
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

struct GifReader {
  const Bytes* bytes;
  size_t at;
};

int ReadGif(GifFileType* file, GifByteType* into, int length) {
  auto* reader = static_cast<GifReader*>(file->UserData);
  const size_t n = std::min(size_t(length), reader->bytes->size() - reader->at);
  std::memcpy(into, reader->bytes->data() + reader->at, n);
  reader->at += n;
  return int(n);
}

void BareGif(const Bytes& file, std::vector<uint8_t>* out) {
  GifReader reader{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadGif, &error);
  if (!gif) return;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& frame = gif->SavedImages[0];
    out->assign(frame.RasterBits, frame.RasterBits + size_t(frame.ImageDesc.Width) * frame.ImageDesc.Height);
  }
  DGifCloseFile(gif, &error);
}

// A 24-bit bottom-up BMP: its rows copied out in top-down order.
void BareBmp(const Bytes& file, std::vector<uint8_t>* out) {
  if (file.size() < 54) return;
  const auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 |
           uint32_t(uint8_t(file[at + 3])) << 24;
  };
  const uint32_t offset = u32(10), width = u32(18), height = u32(22);
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  if (offset + stride * height > file.size()) return;
  out->resize(size_t(width) * 3 * height);
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(out->data() + size_t(y) * width * 3, file.data() + offset + (height - 1 - y) * stride, size_t(width) * 3);
}

void BareDecode(const Picture& p, std::vector<uint8_t>* out) {
  if (p.extension == "png") BarePng(p.bytes, out);
  else if (p.extension == "jpg") BareJpeg(p.bytes, out);
  else if (p.extension == "gif") BareGif(p.bytes, out);
  else BareBmp(p.bytes, out);
}

void Thumbnails(benchmark::State& state) {
  const Files& files = TheFiles();
  if (files.pictures.size() != size_t(kPictures)) {
    state.SkipWithError("the pictures could not be made");
    return;
  }
  Display d = MakeDisplay(480, 800);
  d.imagingFactory = GetImagingFactory();
  Surface thumbnail;
  ConstructSurface(&thumbnail);
  bool allLoaded = true;
  std::vector<uint8_t> bare;
  RunAgainst(
      state,
      [&] {
        for (const Picture& p : files.pictures)
          allLoaded = LoadSurface(&thumbnail, &d, p.name.c_str(), SCALE_THUMBNAIL, kThumbnail, kThumbnail, 0) &&
                      thumbnail.width >= kThumbnail && allLoaded;
      },
      {{"x_decoder", [&] {
          for (const Picture& p : files.pictures) BareDecode(p, &bare);
        }}});
  if (!allLoaded) state.SkipWithError("a picture did not load as a thumbnail");
  state.counters["pictures"] = double(files.pictures.size());
  DestroySurface(&thumbnail);
  FreeDisplay(&d);
}

}  // namespace

BENCHMARK(Thumbnails)->Name("Thumbnails/forty_640x480_four_kinds")->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
