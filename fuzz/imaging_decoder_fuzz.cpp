// libFuzzer target over one picture decoder and everything the Imaging API does
// with its pictures: the decoder itself, the image at its own size and scaled,
// a thumbnail, drawing into a DIB, and every frame through the frame decoder.
// Built once per format (KELO_FUZZ_FORMAT 1 PNG, 2 JPEG, 3 GIF, 4 BMP); an input
// of another format is still taken through the factory, so the targets share seeds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/imaging/decoders.h"
#include "platform/imaging/imaging_factory.h"
#include "platform/imaging/limits.h"
#include "platform/imaging/objects.h"

using namespace platform::imaging;

namespace {

// Set once in LLVMFuzzerInitialize and shared by all inputs. ThroughTheFactory calls through it
// directly, so it must exist before the first input runs.
IImagingFactory* g_factory = nullptr;

// The build's format picks one branch. Results of the header readers and still-picture decoders
// are dropped, since refusing an input is a normal outcome here.
void DecodeDirectly(const uint8_t* data, size_t size) {
  Picture p;
#if KELO_FUZZ_FORMAT != 3
  PictureHeader h;
#endif
#if KELO_FUZZ_FORMAT == 1
  ReadPngHeader(data, size, &h);
  DecodePng(data, size, &p);
#elif KELO_FUZZ_FORMAT == 2
  ReadJpegHeader(data, size, &h);
  // Both decodes go into the same Picture, so the second starts from whatever the first left
  // there.
  for (uint32_t d : {1u, 8u}) DecodeJpeg(data, size, d, &p);
#elif KELO_FUZZ_FORMAT == 3
  GifFrames frames;
  // Frames are composed in ascending order into one Picture, stopping at the first failure or
  // after 64, so a long animation cannot hold up the run.
  if (SUCCEEDED(frames.Open(data, size)))
    for (uint32_t k = 0; k < frames.frameCount() && k < 64; ++k)
      if (FAILED(frames.ComposeFrame(k, &p))) break;
#else
  ReadBmpHeader(data, size, &h);
  DecodeBmp(data, size, &p);
#endif
}

void ThroughTheFactory(const uint8_t* data, size_t size) {
  IStream* stream = nullptr;
  // TRUE hands the memory block to the stream, so the final Release frees it too.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return;
  stream->Write(data, static_cast<ULONG>(size), nullptr);
  LARGE_INTEGER zero{};
  // Writing leaves the position at the end, and the factory would find nothing to read without
  // this rewind.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  IImage* image = nullptr;
  if (SUCCEEDED(g_factory->CreateImageFromStream(stream, &image))) {
    ImageInfo info{};
    image->GetImageInfo(&info);
    // Zeros ask for the image's own size. The last pair stretches the width while fixing the
    // height: a 13 pixel wide picture becomes 27 x 3.
    const UINT sizes[3][2] = {{0, 0}, {7, 5}, {info.Width * 2 + 1, 3}};
    for (const auto& size : sizes) {
      IBitmapImage* bitmap = nullptr;
      if (SUCCEEDED(g_factory->CreateBitmapFromImage(image, size[0], size[1], PixelFormat16bppRGB565,
                                                     InterpolationHintAveraging,
                                                     &bitmap)))
        bitmap->Release();
    }
    IImage* thumbnail = nullptr;
    if (SUCCEEDED(image->GetThumbnail(9, 4, &thumbnail))) thumbnail->Release();
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{40, 8, 6, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    // Reaches over both sides of the 8 x 6 DIB, from column -2 up to 9, so drawing has to clip
    // left and right.
    RECT dst{-2, 1, 9, 4};
    image->Draw(dc, &dst, nullptr);
    // The DIB must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    image->Release();
  }
  // Creating the image may have moved the position, so the decoder gets the stream from its start
  // again.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  IImageDecoder* decoder = nullptr;
  if (SUCCEEDED(g_factory->CreateImageDecoder(stream, DecoderInitFlagBuiltIn1st, &decoder))) {
    ImageInfo info{};
    // Starts at 0 so that the frame loop has nothing to do if no count is delivered.
    UINT count = 0, delays = 0;
    decoder->GetImageInfo(&info);
    decoder->GetFrameCount(&FrameDimensionTime, &count);
    if (SUCCEEDED(decoder->GetPropertyItemSize(PropertyTagFrameDelay, &delays))) {
      std::vector<uint8_t> item(delays);
      decoder->GetPropertyItem(PropertyTagFrameDelay, delays, reinterpret_cast<PropertyItem*>(item.data()));
    }
    IBitmapImage* bitmap = nullptr;
    void* sink = nullptr;
    if (SUCCEEDED(g_factory->CreateNewBitmap(info.Width, info.Height, info.PixelFormat, &bitmap)) &&
        SUCCEEDED(bitmap->QueryInterface(IID_IImageSink, &sink))) {
      for (UINT k = 0; k < count && k < 64; ++k) {
        // Walks from the last frame back: 3 frames go 2, 1, 0, and 100 frames go 99 down to 36.
        if (FAILED(decoder->SelectActiveFrame(&FrameDimensionTime, count - 1 - k))) break;
        if (FAILED(decoder->BeginDecode(static_cast<IImageSink*>(sink), nullptr))) break;
        // EndDecode receives Decode's result, so a failed decode still closes what BeginDecode
        // opened.
        decoder->EndDecode(decoder->Decode());
      }
      static_cast<IImageSink*>(sink)->Release();
    }
    // Stands outside the block above because the bitmap may exist even when the query for its sink
    // failed.
    if (bitmap) bitmap->Release();
    decoder->Release();
  }
  stream->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Small enough that no input decodes for long; large enough for every seed.
  SetPixelLimit(uint64_t{1} << 20);
  void* f = nullptr;
  CreateImagingFactory(IID_IImagingFactory, &f);
  g_factory = static_cast<IImagingFactory*>(f);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeDirectly(data, size);
  ThroughTheFactory(data, size);
  return 0;
}
