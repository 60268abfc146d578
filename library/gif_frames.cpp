// LoadGifFrames: every frame of a GIF decoded through the frame decoder into one
// surface, side by side, with the picture's frame delays.
#include <cstdlib>

#include "library/image_loading.h"
#include "library/image_render.h"
#include "platform/kernel/memory.h"
#include "library/frame_recording.h"

namespace {

// Decode calls that may answer E_PENDING before a frame is given up.
constexpr int kMaxDecodeCalls = 10000;

// Takes over the stream and frees the memory block behind it as well. The block's handle can only
// be asked for while the stream still exists. Null is accepted, so a failed load needs no check.
void FreeStream(IStream* stream) {
  if (!stream) return;
  HGLOBAL block = nullptr;
  if (SUCCEEDED(GetHGlobalFromStream(stream, &block)) && block) LocalFree(block);
  stream->Release();
}

// The frame-delay property, when the picture has one.
bool ReadFrameDelays(Surface* surface, IImageDecoder* decoder) {
  // A missing property counts as success; only a failed allocation, read or store returns false.
  // The size covers the delay values that follow the PropertyItem header, so the block is larger
  // than the struct. It is freed on return, so StoreFrameDelays must be finished with it by then.
  UINT size = 0;
  if (FAILED(decoder->GetPropertyItemSize(PropertyTagFrameDelay, &size)) || size < sizeof(PropertyItem))
    return true;  // a still picture without delays
  auto* item = static_cast<PropertyItem*>(std::malloc(size));
  if (!item) return false;
  bool ok = SUCCEEDED(decoder->GetPropertyItem(PropertyTagFrameDelay, size, item)) && StoreFrameDelays(surface, item);
  std::free(item);
  return ok;
}

// Three frames of 100 x 50 make a surface of 300 x 50, where frame k starts at column k * 100 and
// each row is 300 pixels long. A failure can leave the size already set; the caller resets it.
bool DecodeFrames(Surface* surface, const Display* display, IImagingFactory* factory, IImageDecoder* decoder,
                  const ImageInfo& info, uint32_t firstFrame, uint32_t frames) {
  const int32_t w = static_cast<int32_t>(info.Width), h = static_cast<int32_t>(info.Height);
  const uint64_t totalWidth = uint64_t(info.Width) * frames;  // 64 bits: no wrap-around
  if (totalWidth > INT32_MAX || !ReserveSurfacePixels(surface, static_cast<int32_t>(totalWidth), h)) return false;
  surface->width = static_cast<int32_t>(totalWidth);
  surface->height = h;
  IBitmapImage* bitmap = nullptr;
  // One bitmap serves all frames: the decoder writes into it as a sink, and it is then drawn from
  // as an image.
  if (FAILED(factory->CreateNewBitmap(info.Width, info.Height, info.PixelFormat, &bitmap)) || !bitmap) return false;
  void* sink = nullptr;
  void* image = nullptr;
  bool ok = SUCCEEDED(bitmap->QueryInterface(IID_IImageSink, &sink)) &&
            SUCCEEDED(bitmap->QueryInterface(IID_IImage, &image));
  for (uint32_t k = 0; ok && k < frames; ++k) {
    ok = SUCCEEDED(decoder->SelectActiveFrame(&FrameDimensionTime, firstFrame + k)) &&
         SUCCEEDED(decoder->BeginDecode(static_cast<IImageSink*>(sink), nullptr));
    if (!ok) break;
    HRESULT hr;
    int calls = 0;
    do {
      // After 10000 pending answers hr is still E_PENDING, which is a failure code, so the frame
      // fails below.
      hr = decoder->Decode();
    } while (hr == E_PENDING && ++calls < kMaxDecodeCalls);
    // Closes the BeginDecode above, also after a failed decode.
    decoder->EndDecode(hr);
    ok = SUCCEEDED(hr) && DrawImageIntoPixels(display, static_cast<IImage*>(image), w, h, 0,
                                              surface->pixels + size_t(k) * size_t(w), size_t(totalWidth));
  }
  if (sink) static_cast<IImageSink*>(sink)->Release();
  if (image) static_cast<IImage*>(image)->Release();
  bitmap->Release();
  return ok;
}

}  // namespace

bool LoadGifFrames(Surface* surface, const Display* display, const WCHAR* name, int32_t first, int32_t* count) {
  // Must come before the size is reset, as recorded draws still need the old pixels and size.
  NoteSurfaceWrite(surface);
  StoreFrameDelays(surface, nullptr);
  if (count) *count = 0;
  surface->width = surface->height = 0;
  surface->alphaBytes = 0;
  if (!name) return false;
  IImagingFactory* factory = ImagingFactoryOf(display);
  IStream* stream = nullptr;
  HRESULT hr = ReadFileToStream(name, &stream);
  IImageDecoder* decoder = nullptr;
  ImageInfo info{};
  // Each step runs only if the ones before it succeeded. The size limits make the casts in
  // DecodeFrames fit.
  bool ok = factory && SUCCEEDED(hr) && stream &&
            SUCCEEDED(factory->CreateImageDecoder(stream, DecoderInitFlagBuiltIn1st, &decoder)) && decoder &&
            SUCCEEDED(decoder->GetImageInfo(&info)) && info.Width > 0 && info.Height > 0 &&
            info.Width <= INT32_MAX && info.Height <= INT32_MAX;
  if (ok) {
    uint32_t n = 1, firstFrame = 0, frames = 1;
    if (info.RawDataFormat == ImageFormatGIF) {
      ok = SUCCEEDED(decoder->GetFrameCount(&FrameDimensionTime, &n)) && n > 0;
      if (ok) {
        // 0 takes all frames. With 5 frames, 3 takes index 2 alone, while 9 or a negative number
        // falls back to the first frame.
        if (first == 0) {
          frames = n;
        } else if (first > 0 && uint32_t(first) <= n) {
          firstFrame = uint32_t(first) - 1;  // frames are numbered from 1 as GetGifFrameDelay numbers them
        }
        ok = ReadFrameDelays(surface, decoder);
      }
    }
    // The number of frames in the picture, not of those decoded.
    if (count) *count = static_cast<int32_t>(n);
    ok = ok && DecodeFrames(surface, display, factory, decoder, info, firstFrame, frames);
  }
  if (decoder) decoder->Release();
  FreeStream(stream);
  if (!ok) {
    surface->width = surface->height = 0;
    StoreFrameDelays(surface, nullptr);
  }
  return ok;
}
