// The Imaging API's objects: frame decoders with GIF composition, frame delays
// and E_PENDING; bitmaps and their locks in every format; scaling (box down,
// bilinear up); exact thumbnails; drawing into DIBs; memory streams; the pixel
// limit; images holding their files; several threads on one factory.
#include <gtest/gtest.h>

#include <zlib.h>

#include <thread>

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "tests/platform/imaging_helpers.h"
#include "tests/support/file_tree_fixture.h"

using namespace imaging_helpers;
using namespace picture_files;

namespace {

const uint32_t K = 0xFF000000u, Rd = 0xFFFF0000u, Gn = 0xFF00FF00u, Bl = 0xFF0000FFu, Wh = 0xFFFFFFFFu;

// A 4 x 3 animation: frame 1 fills the screen red with a green corner; frame 2, a 2 x 2 blue
// block at (1, 1) with a transparent pixel, disposed back to black; frame 3 a white pixel at
// (3, 2) with disposal "previous"; frame 4 (interlaced, 2 x 2 at (0, 1)) green.
Bytes Animation() {
  std::vector<GifFrame> f(4);
  f[0] = GifFrame{0, 0, 4, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10, 1, -1, false};
  f[1] = GifFrame{1, 1, 2, 2, {2, 2, 2, 4}, 20, 2, 4, false};
  f[2] = GifFrame{3, 2, 1, 1, {3}, 30, 3, -1, false};
  f[3] = GifFrame{0, 1, 2, 2, {1, 1, 1, 1}, 40, 1, -1, true};
  return MakeGif(4, 3, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456}, f);
}

// The canvas after each frame.
const std::vector<uint32_t> kFrames[4] = {
    {Gn, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd, Rd},
    {Gn, Rd, Rd, Rd, Rd, Bl, Bl, Rd, Rd, Bl, Rd, Rd},
    {Gn, Rd, Rd, Rd, Rd, K, K, Rd, Rd, K, K, Wh},    // frame 2's whole area went back to black
    {Gn, Rd, Rd, Rd, Gn, Gn, K, Rd, Gn, Gn, K, Rd},  // frame 3 undone, then frame 4
};

// A sink that keeps what a decoder pushes (as 32-bit ARGB).
struct KeepingSink final : IImageSink {
  std::vector<uint32_t> pixels;
  int begins = 0, ends = 0;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT BeginSink(ImageInfo*, RECT*) override { return ++begins, S_OK; }
  HRESULT EndSink(HRESULT) override { return ++ends, S_OK; }
  HRESULT PushPixelData(const RECT*, BitmapData* d, BOOL) override {
    EXPECT_EQ(d->PixelFormat, PixelFormat32bppARGB);
    pixels.clear();
    for (UINT y = 0; y < d->Height; ++y)
      for (UINT x = 0; x < d->Width; ++x)
        pixels.push_back(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d->Scan0) + y * d->Stride)[x]);
    return S_OK;
  }
};

}  // namespace

using ImagingObjects = ImagingTest;

TEST_F(ImagingObjects, GifFramesAreComposedWithDisposalAndTransparency) {
  LimitsGuard guard;
  platform::imaging::SetDecodePendingCount(2);
  Ref<IStream> s(StreamOf(Animation()));
  Ref<IImageDecoder> d;
  ASSERT_EQ(factory_->CreateImageDecoder(s.get(), DecoderInitFlagBuiltIn1st, d.out()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(d->GetImageInfo(&info), S_OK);
  EXPECT_TRUE(info.RawDataFormat == ImageFormatGIF);
  UINT count = 0;
  ASSERT_EQ(d->GetFrameCount(&FrameDimensionTime, &count), S_OK);
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(d->SelectActiveFrame(&FrameDimensionTime, 4), E_INVALIDARG);
  KeepingSink sink;
  // In order, then backwards (which starts the composition over).
  for (UINT k : {0u, 1u, 2u, 3u, 1u, 0u}) {
    ASSERT_EQ(d->SelectActiveFrame(&FrameDimensionTime, k), S_OK);
    ASSERT_EQ(d->BeginDecode(&sink, nullptr), S_OK);
    EXPECT_EQ(d->Decode(), E_PENDING);
    EXPECT_EQ(d->Decode(), E_PENDING);
    ASSERT_EQ(d->Decode(), S_OK);
    ASSERT_EQ(d->EndDecode(S_OK), S_OK);
    EXPECT_EQ(sink.pixels, kFrames[k]) << "frame " << k;
  }
  EXPECT_EQ(sink.begins, 6);
  EXPECT_EQ(sink.ends, 6);
  // The delays: the item and its value in one block.
  UINT size = 0;
  ASSERT_EQ(d->GetPropertyItemSize(PropertyTagFrameDelay, &size), S_OK);
  ASSERT_EQ(size, sizeof(PropertyItem) + 16);
  std::vector<uint8_t> block(size);
  auto* item = reinterpret_cast<PropertyItem*>(block.data());
  EXPECT_EQ(d->GetPropertyItem(PropertyTagFrameDelay, size - 1, item), E_INVALIDARG);
  ASSERT_EQ(d->GetPropertyItem(PropertyTagFrameDelay, size, item), S_OK);
  EXPECT_EQ(item->id, PropertyTagFrameDelay);
  EXPECT_EQ(item->type, PropertyTagTypeLong);
  ASSERT_EQ(item->length, 16u);
  const auto* delays = static_cast<const uint32_t*>(item->value);
  EXPECT_EQ(std::vector<uint32_t>(delays, delays + 4), (std::vector<uint32_t>{10, 20, 30, 40}));
}

TEST_F(ImagingObjects, StillPicturesHaveOneFrameAndNoDelays) {
  std::vector<GifFrame> f(1);
  f[0] = GifFrame{0, 0, 2, 1, {0, 1}, -1, 0, -1, false};  // no graphic control block
  for (const Bytes& file : {MakeGif(2, 1, {0xFF0000, 0x00FF00}, f), MakePng(PngSpec{2, 1}, [](int x, int y) { return Gradient(x, y, 2, 1); })}) {
    Ref<IStream> s(StreamOf(file));
    Ref<IImageDecoder> d;
    ASSERT_EQ(factory_->CreateImageDecoder(s.get(), 0, d.out()), S_OK);
    UINT count = 0, size = 7;
    ASSERT_EQ(d->GetFrameCount(&FrameDimensionTime, &count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(FAILED(d->GetPropertyItemSize(PropertyTagFrameDelay, &size)));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(d->Decode(), E_FAIL);  // no decode begun
  }
}

TEST_F(ImagingObjects, BitmapsLockInEveryFormat) {
  Ref<IBitmapImage> b;
  ASSERT_EQ(factory_->CreateNewBitmap(3, 2, PixelFormat16bppRGB565, b.out()), S_OK);
  SIZE size{};
  b->GetSize(&size);
  EXPECT_EQ(size.cx, 3);
  PixelFormatID format = 0;
  b->GetPixelFormatID(&format);
  EXPECT_EQ(format, PixelFormat16bppRGB565);
  // Write pure colours through an ARGB lock of the right column.
  RECT column{2, 0, 3, 2};
  BitmapData data{};
  ASSERT_EQ(b->LockBits(&column, ImageLockModeWrite, PixelFormat32bppARGB, &data), S_OK);
  EXPECT_EQ(data.Width, 1u);
  BitmapData again{};
  EXPECT_TRUE(FAILED(b->LockBits(nullptr, ImageLockModeRead, 0, &again)));  // one lock at a time
  static_cast<uint32_t*>(data.Scan0)[0] = 0xFFFF0000u;
  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + data.Stride)[0] = 0xFF00FF00u;
  ASSERT_EQ(b->UnlockBits(&data), S_OK);
  EXPECT_TRUE(FAILED(b->UnlockBits(&data)));
  // Read back in its own format, in 555 and in 24 bits.
  ASSERT_EQ(b->LockBits(nullptr, ImageLockModeRead, 0, &data), S_OK);
  EXPECT_EQ(data.PixelFormat, PixelFormat16bppRGB565);
  EXPECT_EQ(static_cast<uint16_t*>(data.Scan0)[2], 0xF800);
  EXPECT_EQ(static_cast<uint16_t*>(data.Scan0)[0], 0);  // new bitmaps are black
  b->UnlockBits(&data);
  ASSERT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat16bppRGB555, &data), S_OK);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(data.Scan0) + data.Stride)[2], 0x03E0);
  b->UnlockBits(&data);
  ASSERT_EQ(b->LockBits(nullptr, ImageLockModeRead, PixelFormat24bppRGB, &data), S_OK);
  const uint8_t* p = static_cast<uint8_t*>(data.Scan0) + 6;
  EXPECT_EQ(p[0], 0);  // blue, green, red
  EXPECT_EQ(p[2], 255);
  b->UnlockBits(&data);
  // Bad locks and bitmaps.
  RECT outside{0, 0, 4, 2};
  EXPECT_EQ(b->LockBits(&outside, ImageLockModeRead, 0, &data), E_INVALIDARG);
  EXPECT_EQ(b->LockBits(nullptr, ImageLockModeRead, 0x12345, &data), E_INVALIDARG);
  Ref<IBitmapImage> bad;
  EXPECT_EQ(factory_->CreateNewBitmap(0, 2, PixelFormat16bppRGB565, bad.out()), E_INVALIDARG);
  EXPECT_EQ(factory_->CreateNewBitmap(2, 2, 0x00030803, bad.out()), E_INVALIDARG);
}

TEST_F(ImagingObjects, ScalingAveragesDownAndInterpolatesUp) {
  // 4 x 2 picture of two 2 x 2 blocks: down to 2 x 1 each output is its block's mean.
  auto rule = [](int x, int y) {
    static const uint32_t v[8] = {0xFF000000u, 0xFF0000FFu, 0xFF646464u, 0xFFC8C8C8u,
                                  0xFF00FF00u, 0xFF0000FFu, 0xFF646464u, 0xFFC8C8C8u};
    return v[y * 4 + x];
  };
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, MakePng(PngSpec{4, 2}, rule), image.out()), S_OK);
  std::vector<uint32_t> down;
  ASSERT_EQ(PixelsOf(factory_, image.get(), 2, 1, &down), S_OK);
  // (0 + 0 + 0 + 0) / 4 red, (0 + 0 + 255 + 0) / 4 green rounded, (0 + 255 + 0 + 255) / 4 blue rounded.
  EXPECT_EQ(down, (std::vector<uint32_t>{0xFF004080u, 0xFF969696u}));
  // 2 x 1 of black and white up to 4 x 1: sample centres at -0.25 (cut to 0), 0.25, 0.75, 1.25 (cut to 1).
  Ref<IImage> pair;
  ASSERT_EQ(ImageOf(factory_, MakePng(PngSpec{2, 1}, [](int x, int) { return x ? Wh : K; }), pair.out()), S_OK);
  std::vector<uint32_t> up;
  ASSERT_EQ(PixelsOf(factory_, pair.get(), 4, 1, &up), S_OK);
  EXPECT_EQ(up, (std::vector<uint32_t>{K, 0xFF404040u, 0xFFBFBFBFu, Wh}));
  // Transparent pixels give no colour to their neighbours.
  Ref<IImage> halo;
  ASSERT_EQ(ImageOf(factory_, MakePng(PngSpec{2, 1, PNG_COLOR_TYPE_RGBA}, [](int x, int) { return x ? 0x00FFFFFFu : Rd; }),
                    halo.out()),
            S_OK);
  std::vector<uint32_t> one;
  ASSERT_EQ(PixelsOf(factory_, halo.get(), 1, 1, &one), S_OK);
  EXPECT_EQ(one, (std::vector<uint32_t>{0x80FF0000u}));
}

TEST_F(ImagingObjects, ThumbnailsHaveExactlyTheSizeAsked) {
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, MakeJpeg(JpegSpec{64, 48}, [](int x, int y) { return Gradient(x, y, 64, 48); }),
                    image.out()),
            S_OK);
  for (auto [w, h] : {std::pair{7u, 3u}, std::pair{64u, 48u}, std::pair{100u, 10u}, std::pair{1u, 1u}}) {
    Ref<IImage> thumbnail;
    ASSERT_EQ(image->GetThumbnail(w, h, thumbnail.out()), S_OK);
    ImageInfo info{};
    ASSERT_EQ(thumbnail->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, w);
    EXPECT_EQ(info.Height, h);
    EXPECT_EQ(info.PixelFormat & PixelFormatAlpha, 0u);
  }
  Ref<IImage> none;
  EXPECT_EQ(image->GetThumbnail(0, 5, none.out()), E_INVALIDARG);
}

TEST_F(ImagingObjects, HugeCameraJpegScalesDownThroughTheDecoder) {
  const int W = 2592, H = 1944;
  auto rule = [](int x, int y) { return Gradient(x, y, W, H); };
  Bytes file = MakeJpeg(JpegSpec{W, H, false, false, 85}, rule);
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK);
  Ref<IImage> thumbnail;
  ASSERT_EQ(image->GetThumbnail(324, 243, thumbnail.out()), S_OK);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(PixelsOf(factory_, thumbnail.get(), 0, 0, &pixels), S_OK);
  // Against the picture's own smooth colours at the thumbnail's sample centres.
  std::vector<uint32_t> want;
  for (int y = 0; y < 243; ++y)
    for (int x = 0; x < 324; ++x) want.push_back(rule(x * 8 + 4, y * 8 + 4));
  EXPECT_LE(MaxChannelDifference(pixels, want), 4);
}

TEST_F(ImagingObjects, DrawIntoADibScalesClipsAndLaysAlphaOver) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{40, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib);
  HGDIOBJ old = SelectObject(dc, dib);
  std::memset(bits, 0x40, 24);  // grey 0x404040 everywhere
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, MakePng(PngSpec{2, 1, PNG_COLOR_TYPE_RGBA}, [](int x, int) { return x ? 0x80FFFFFFu : Rd; }),
                    image.out()),
            S_OK);
  RECT dst{2, 1, 6, 3};  // 4 x 2, of which 2 x 1 lies on the DIB
  ASSERT_EQ(image->Draw(dc, &dst, nullptr), S_OK);
  const uint8_t* top = static_cast<uint8_t*>(bits) + 12;  // bottom-up: the top row is the second
  const uint8_t* bottom = static_cast<uint8_t*>(bits);
  EXPECT_EQ(bottom[6], 0x00);  // (2, 1) is row 1: opaque red (blue, green, red bytes)
  EXPECT_EQ(bottom[7], 0x00);
  EXPECT_EQ(bottom[8], 0xFF);
  EXPECT_EQ(top[6], 0x40);  // row 0 untouched
  EXPECT_EQ(bottom[5], 0x40);  // left of the rectangle untouched
  // Pixel (3, 1): a quarter of the way from red to half-transparent white, laid over grey.
  EXPECT_GT(bottom[9], 0x20);
  EXPECT_LT(bottom[9], 0x40);
  EXPECT_GT(bottom[11], 0xE0);
  EXPECT_EQ(image->Draw(dc, nullptr, nullptr), E_INVALIDARG);
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

// A JPEG at its own size goes into a 24-bit DIB straight from the decoder when it lies whole
// on it, and through the decoded picture when the DIB cuts it: both give libjpeg-turbo's own
// pixels, colour, grey and progressive, and leave the rest of the DIB alone.
TEST_F(ImagingObjects, JpegDrawnAtItsSizeIntoADibIsTheDecodersPixels) {
  const int W = 37, H = 21, dibW = 45, dibH = 30;
  for (const JpegSpec& spec : {JpegSpec{W, H}, JpegSpec{W, H, true, false, 80}, JpegSpec{W, H, false, true, 90}})
    for (int left : {3, 20}) {
      const Bytes file = MakeJpeg(spec, [](int x, int y) { return Gradient(x * 7 % 37, y * 3, 37, 63); });
      int w = 0, h = 0;
      const std::vector<uint32_t> want = DecodeJpegDirectly(file, &w, &h);
      ASSERT_EQ(w, W);
      HDC dc = CreateCompatibleDC(nullptr);
      BITMAPINFO bi{};
      bi.bmiHeader = BITMAPINFOHEADER{40, dibW, dibH, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_TRUE(dib);
      HGDIOBJ old = SelectObject(dc, dib);
      const size_t stride = (size_t(dibW) * 3 + 3) & ~size_t{3};
      std::memset(bits, 0x5A, stride * dibH);
      Ref<IImage> image;
      ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK);
      const int top = 4;
      RECT dst{left, top, left + W, top + H};
      ASSERT_EQ(image->Draw(dc, &dst, nullptr), S_OK);
      for (int y = 0; y < dibH; ++y)
        for (int x = 0; x < dibW; ++x) {
          const uint8_t* p = static_cast<uint8_t*>(bits) + size_t(dibH - 1 - y) * stride + size_t(x) * 3;
          const bool inside = x >= left && x < left + W && y >= top && y < top + H;
          const uint32_t c = inside ? want[size_t(y - top) * W + size_t(x - left)] : 0x5A5A5A;
          ASSERT_EQ(p[0], B(c)) << "at " << x << "," << y << " left " << left << " grey " << spec.grey;
          ASSERT_EQ(p[1], G(c)) << "at " << x << "," << y << " left " << left << " grey " << spec.grey;
          ASSERT_EQ(p[2], R(c)) << "at " << x << "," << y << " left " << left << " grey " << spec.grey;
        }
      SelectObject(dc, old);
      DeleteObject(dib);
      DeleteDC(dc);
    }
}

// A JPEG's bitmap at its own size in a 16- or 24-bit format is decoded into that format row by
// row; its pixels are the decoder's, each channel narrowed by truncation, exactly as a bitmap
// rendered in 32 bits and locked in the format gives them.
TEST_F(ImagingObjects, JpegBitmapsAtTheirSizeHoldTheDecodersPixelsInEveryRowFormat) {
  struct Format {
    PixelFormatID id;
    uint32_t bytes;
    uint32_t (*pack)(uint32_t argb);  // the pixel's value in the format, low byte first
  };
  const Format formats[] = {
      {PixelFormat16bppRGB565, 2, [](uint32_t c) { return uint32_t(R(c) >> 3) << 11 | uint32_t(G(c) >> 2) << 5 | B(c) >> 3u; }},
      {PixelFormat16bppRGB555, 2, [](uint32_t c) { return uint32_t(R(c) >> 3) << 10 | uint32_t(G(c) >> 3) << 5 | B(c) >> 3u; }},
      {PixelFormat24bppRGB, 3, [](uint32_t c) { return c & 0xFFFFFFu; }},
  };
  for (const JpegSpec& spec : {JpegSpec{37, 21}, JpegSpec{64, 8, true, false, 80}, JpegSpec{33, 17, false, true, 90}})
    for (const Format& f : formats) {
      const Bytes file = MakeJpeg(spec, [](int x, int y) { return Gradient(x * 7 % 37, y * 3, 37, 63); });
      int w = 0, h = 0;
      const std::vector<uint32_t> decoded = DecodeJpegDirectly(file, &w, &h);
      const std::string what = std::to_string(spec.width) + "x" + std::to_string(spec.height) + " grey " +
                               std::to_string(spec.grey) + " format " + std::to_string(f.id);
      Ref<IImage> image;
      ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK);
      // Asked at its own size, and as 32-bit ARGB locked in the format (the conversion of locks).
      Ref<IBitmapImage> direct, through32;
      ASSERT_EQ(factory_->CreateBitmapFromImage(image.get(), UINT(w), UINT(h), f.id, InterpolationHintDefault,
                                                direct.out()),
                S_OK)
          << what;
      ASSERT_EQ(factory_->CreateBitmapFromImage(image.get(), 0, 0, PixelFormat32bppARGB, InterpolationHintDefault,
                                                through32.out()),
                S_OK)
          << what;
      BitmapData a{}, b{};
      ASSERT_EQ(direct->LockBits(nullptr, ImageLockModeRead, f.id, &a), S_OK) << what;
      ASSERT_EQ(through32->LockBits(nullptr, ImageLockModeRead, f.id, &b), S_OK) << what;
      ASSERT_EQ(a.Width, UINT(w));
      ASSERT_EQ(a.Height, UINT(h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = static_cast<const uint8_t*>(a.Scan0) + y * a.Stride + size_t(x) * f.bytes;
          const uint8_t* q = static_cast<const uint8_t*>(b.Scan0) + y * b.Stride + size_t(x) * f.bytes;
          uint32_t got = 0, other = 0;
          std::memcpy(&got, p, f.bytes);
          std::memcpy(&other, q, f.bytes);
          ASSERT_EQ(got, f.pack(decoded[size_t(y) * w + x])) << what << " at " << x << "," << y;
          ASSERT_EQ(got, other) << what << " at " << x << "," << y;
        }
      direct->UnlockBits(&a);
      through32->UnlockBits(&b);
      // A file that ends early gives no bitmap in any format.
      Ref<IImage> cut;
      ASSERT_EQ(ImageOf(factory_, file.substr(0, file.size() - 40), cut.out()), S_OK) << what;
      Ref<IBitmapImage> none;
      EXPECT_TRUE(FAILED(factory_->CreateBitmapFromImage(cut.get(), 0, 0, f.id, InterpolationHintDefault, none.out())))
          << what;
      EXPECT_FALSE(none.get()) << what;
    }
}

TEST_F(ImagingObjects, PixelLimitRefusesBeforeDecoding) {
  LimitsGuard guard;
  platform::imaging::SetPixelLimit(100);
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, MakePng(PngSpec{20, 10}, [](int, int) { return Wh; }), image.out()), S_OK);
  ImageInfo info{};
  EXPECT_EQ(image->GetImageInfo(&info), S_OK);  // the header still reads
  EXPECT_EQ(info.Width, 20u);
  std::vector<uint32_t> pixels;
  EXPECT_EQ(PixelsOf(factory_, image.get(), 5, 5, &pixels), E_OUTOFMEMORY);
  Ref<IBitmapImage> bitmap;
  EXPECT_EQ(factory_->CreateNewBitmap(11, 10, PixelFormat32bppARGB, bitmap.out()), E_OUTOFMEMORY);
  platform::imaging::SetPixelLimit(platform::imaging::kDefaultPixelLimit);
  // A header that claims 100000 x 100000 pixels with almost nothing behind it: refused before
  // anything of that size is allocated.
  Bytes huge = MakePng(PngSpec{1, 1}, [](int, int) { return Wh; });
  for (int i : {16, 20}) huge[i] = 0, huge[i + 1] = 1, huge[i + 2] = char(0x86), huge[i + 3] = char(0xA0);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = char(crc >> (24 - 8 * i));
  Ref<IImage> claimed;
  ASSERT_EQ(ImageOf(factory_, huge, claimed.out()), S_OK);
  ASSERT_EQ(claimed->GetImageInfo(&info), S_OK);
  EXPECT_EQ(info.Width, 100000u);
  EXPECT_EQ(PixelsOf(factory_, claimed.get(), 0, 0, &pixels), E_OUTOFMEMORY);
  EXPECT_EQ(PixelsOf(factory_, claimed.get(), 10, 10, &pixels), E_OUTOFMEMORY);
}

TEST_F(ImagingObjects, MemoryStreams) {
  IStream* raw = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &raw), S_OK);
  Ref<IStream> s(raw);
  ULONG n = 0;
  ASSERT_EQ(s->Write("abcdef", 6, &n), S_OK);
  EXPECT_EQ(n, 6u);
  LARGE_INTEGER move{};
  ULARGE_INTEGER at{};
  move.QuadPart = -2;
  ASSERT_EQ(s->Seek(move, STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(at.QuadPart, 4u);
  char buffer[8] = {};
  ASSERT_EQ(s->Read(buffer, 8, &n), S_OK);
  EXPECT_EQ(std::string(buffer, n), "ef");
  ASSERT_EQ(s->Read(buffer, 8, &n), S_OK);  // at the end: nothing, still S_OK
  EXPECT_EQ(n, 0u);
  move.QuadPart = -7;
  EXPECT_EQ(s->Seek(move, STREAM_SEEK_CUR, &at), STG_E_INVALIDFUNCTION);
  move.QuadPart = 10;  // past the end; a write there grows the block with zeros
  ASSERT_EQ(s->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(s->Write("z", 1, nullptr), S_OK);
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(s.get(), &block), S_OK);
  ASSERT_EQ(LocalSize(block), 11u);
  EXPECT_EQ(std::string(static_cast<char*>(block), 11), std::string("abcdef\0\0\0\0z", 11));
  // A stream of another kind has no block.
  KeepingSink notAStream;
  HGLOBAL none = nullptr;
  EXPECT_EQ(GetHGlobalFromStream(nullptr, &none), E_INVALIDARG);
  s.p->Release();
  s.p = nullptr;
  LocalFree(block);  // without delete-on-release the block outlives the stream
}

TEST_F(ImagingObjects, ThreadsShareAFactoryAndAnImage) {
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, MakeJpeg(JpegSpec{96, 64}, [](int x, int y) { return Gradient(x, y, 96, 64); }),
                    image.out()),
            S_OK);
  std::vector<uint32_t> first;
  ASSERT_EQ(PixelsOf(factory_, image.get(), 48, 32, &first), S_OK);
  std::vector<std::vector<uint32_t>> results(6);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) PixelsOf(factory_, image.get(), 48, 32, &results[t]);
    });
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, first);
}

class ImagingFiles : public FileTreeTest {
 protected:
  void SetUp() override {
    FileTreeTest::SetUp();
    void* f = nullptr;
    ASSERT_EQ(platform::imaging::CreateImagingFactory(IID_IImagingFactory, &f), S_OK);
    factory_ = static_cast<IImagingFactory*>(f);
  }
  void TearDown() override {
    factory_->Release();
    FileTreeTest::TearDown();
  }
  IImagingFactory* factory_ = nullptr;
};

TEST_F(ImagingFiles, AnImageHoldsItsFileUntilReleased) {
  WriteHost("pic.png", MakePng(PngSpec{3, 2}, [](int, int) { return Bl; }));
  IImage* image = nullptr;
  ASSERT_EQ(factory_->CreateImageFromFile(u"\\PIC.png", &image), S_OK);
  EXPECT_FALSE(DeleteFileW(u"\\pic.png"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Still readable, and a second image of it holds it too.
  IImage* second = nullptr;
  ASSERT_EQ(factory_->CreateImageFromFile(u"\\pic.png", &second), S_OK);
  image->Release();
  EXPECT_FALSE(DeleteFileW(u"\\pic.png"));
  second->Release();
  EXPECT_TRUE(DeleteFileW(u"\\pic.png"));
}

TEST_F(ImagingFiles, MissingAndDamagedFilesFailAndHoldNothing) {
  IImage* image = nullptr;
  EXPECT_EQ(factory_->CreateImageFromFile(u"\\none.png", &image), static_cast<HRESULT>(0x80070002u));
  EXPECT_EQ(image, nullptr);
  WriteHost("bad.png", "\x89PNG\r\n\x1A\nnothing more");
  EXPECT_TRUE(FAILED(factory_->CreateImageFromFile(u"\\bad.png", &image)));
  EXPECT_TRUE(DeleteFileW(u"\\bad.png"));
}
