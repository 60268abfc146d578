// Damaged pictures: every prefix of a file of each format, and files with bytes
// changed at random, go through the factory and the frame decoder. A damaged
// file fails; nothing crashes, hangs or leaks (the sanitizer run checks).
#include <gtest/gtest.h>

#include <random>

#include "tests/platform/imaging_helpers.h"

using namespace imaging_helpers;
using namespace picture_files;

namespace {

std::vector<std::pair<const char*, Bytes>> Fixtures() {
  auto rule = [](int x, int y) { return Gradient(x, y, 9, 7); };
  std::vector<GifFrame> frames(2);
  frames[0] = GifFrame{0, 0, 4, 3, std::vector<uint8_t>(12, 1), 10, 2, 0, false};
  frames[1] = GifFrame{1, 1, 2, 2, {0, 1, 1, 0}, 20, 3, -1, true};
  return {
      {"png", MakePng(PngSpec{9, 7, PNG_COLOR_TYPE_RGBA, 8, true}, rule)},
      {"png palette", MakePng(PngSpec{9, 7, PNG_COLOR_TYPE_PALETTE, 8}, [](int x, int) { return x % 2 ? 0xFF00FF00u : 0x00000000u; })},
      {"jpeg", MakeJpeg(JpegSpec{17, 9, true}, rule)},
      {"jpeg baseline", MakeJpeg(JpegSpec{17, 9, false}, rule)},
      {"gif", MakeGif(4, 3, {0x000000, 0xFF0000}, frames)},
      {"bmp", MakeBmp(BmpSpec{4, 3, 24}, rule)},
      {"bmp 16", MakeBmp(BmpSpec{2, 3, 16}, rule)},
  };
}

// Every path a program takes through a picture: the image at its size and scaled, and every
// frame of the decoder. S_OK only when all of them worked.
HRESULT DecodeEverything(IImagingFactory* f, const Bytes& bytes) {
  Ref<IImage> image;
  HRESULT hr = ImageOf(f, bytes, image.out());
  if (FAILED(hr)) return hr;
  std::vector<uint32_t> pixels;
  hr = PixelsOf(f, image.get(), 0, 0, &pixels);
  if (FAILED(hr)) return hr;
  hr = PixelsOf(f, image.get(), 3, 2, &pixels);
  if (FAILED(hr)) return hr;
  Ref<IStream> s(StreamOf(bytes));
  Ref<IImageDecoder> d;
  hr = f->CreateImageDecoder(s.get(), DecoderInitFlagBuiltIn1st, d.out());
  if (FAILED(hr)) return hr;
  UINT count = 0;
  hr = d->GetFrameCount(&FrameDimensionTime, &count);
  ImageInfo info{};
  d->GetImageInfo(&info);
  Ref<IBitmapImage> bitmap;
  if (SUCCEEDED(hr)) hr = f->CreateNewBitmap(info.Width, info.Height, PixelFormat32bppARGB, bitmap.out());
  void* sink = nullptr;
  if (SUCCEEDED(hr)) hr = bitmap->QueryInterface(IID_IImageSink, &sink);
  for (UINT k = 0; SUCCEEDED(hr) && k < count; ++k) {
    hr = d->SelectActiveFrame(&FrameDimensionTime, k);
    if (SUCCEEDED(hr)) hr = d->BeginDecode(static_cast<IImageSink*>(sink), nullptr);
    if (SUCCEEDED(hr)) {
      hr = d->Decode();
      d->EndDecode(hr);
    }
  }
  if (sink) static_cast<IImageSink*>(sink)->Release();
  return hr;
}

}  // namespace

using ImagingDamaged = ImagingTest;

TEST_F(ImagingDamaged, WholeFilesDecode) {
  for (const auto& [what, bytes] : Fixtures()) EXPECT_EQ(DecodeEverything(factory_, bytes), S_OK) << what;
}

TEST_F(ImagingDamaged, EveryTruncationFails) {
  for (const auto& [what, bytes] : Fixtures())
    for (size_t n = 0; n < bytes.size(); ++n)
      ASSERT_TRUE(FAILED(DecodeEverything(factory_, bytes.substr(0, n)))) << what << " cut to " << n << " of " << bytes.size();
}

TEST_F(ImagingDamaged, ChangedBytesNeverCrash) {
  std::mt19937 rng(2024);
  int failed = 0, decoded = 0;
  for (const auto& [what, bytes] : Fixtures())
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = bytes;
      int changes = 1 + static_cast<int>(rng() % 4);
      for (int c = 0; c < changes; ++c) damaged[rng() % damaged.size()] = static_cast<char>(rng());
      HRESULT hr = DecodeEverything(factory_, damaged);
      (SUCCEEDED(hr) ? decoded : failed)++;
    }
  // Both outcomes occur: the changes reach both data that is checked and data that is not.
  EXPECT_GT(failed, 0);
  EXPECT_GT(decoded, 0);
}

TEST_F(ImagingDamaged, HeadersWithAbsurdSizesFail) {
  // A GIF screen of 65535 x 65535 and a BMP of 2^31 - 1 columns: refused, not allocated.
  std::vector<GifFrame> frames(1);
  frames[0] = GifFrame{0, 0, 1, 1, {0}, -1, 0, -1, false};
  Bytes gif = MakeGif(1, 1, {0, 0xFFFFFF}, frames);
  gif[6] = gif[7] = gif[8] = gif[9] = char(0xFF);
  EXPECT_TRUE(FAILED(DecodeEverything(factory_, gif)));
  Bytes bmp = MakeBmp(BmpSpec{1, 1, 24}, [](int, int) { return 0xFFFFFFFFu; });
  bmp[18] = char(0xFF), bmp[19] = char(0xFF), bmp[20] = char(0xFF), bmp[21] = 0x7F;
  EXPECT_TRUE(FAILED(DecodeEverything(factory_, bmp)));
  bmp[18] = 1, bmp[19] = 0, bmp[20] = 0, bmp[21] = 0;
  bmp[22] = 0, bmp[23] = 0, bmp[24] = 0, bmp[25] = char(0x80);  // height INT32_MIN
  EXPECT_TRUE(FAILED(DecodeEverything(factory_, bmp)));
}
