// Frame decoders: the frames of a GIF (others have one), the frame-delay
// property, and decoding the active frame into a sink, after a set number of
// E_PENDING answers.
#include <cstring>
#include <mutex>
#include <new>

#include "platform/imaging/limits.h"
#include "platform/imaging/objects.h"
#include "platform/kernel/com_object.h"

namespace platform::imaging {
namespace {

// Holds one picture file in memory and delivers its frames to a sink as 32-bit pixels.
// NewImageDecoder reads the header, moves the bytes in and opens them; a caller then selects a
// frame, calls BeginDecode, repeats Decode while it answers E_PENDING, and ends with EndDecode.
// The active frame, the sink, the pending count and the GIF composition change under one mutex,
// while the header and the frame delays stay fixed once Open is done.
class ImageDecoder final : public platform::com::Object<IImageDecoder> {
 public:
  ImageDecoder(std::vector<uint8_t>&& bytes, const PictureHeader& header)
      : bytes_(std::move(bytes)), header_(header) {
    ++LiveObjectCounter();
  }
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  HRESULT Open() {
    // For other kinds gif_ stays empty: it has no delays, so the delay property fails, and
    // Frames() answers 1 without asking it.
    if (header_.kind != PictureKind::Gif) return S_OK;
    return gif_.Open(bytes_.data(), bytes_.size());
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IImageDecoder && iid != IID_IUnknown) return E_NOINTERFACE;
    *object = static_cast<IImageDecoder*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT GetImageInfo(ImageInfo* info) override {
    if (!info) return E_POINTER;
    *info = InfoOfHeader(header_);
    // Frames are composed over black: no alpha reaches the sink.
    if (header_.kind == PictureKind::Gif) info->PixelFormat = PixelFormat24bppRGB;
    return S_OK;
  }
  HRESULT GetFrameCount(const GUID* dimension, UINT* count) override {
    if (!dimension || !count) return E_INVALIDARG;
    if (!(*dimension == FrameDimensionTime)) return E_INVALIDARG;
    *count = Frames();
    return S_OK;
  }
  HRESULT SelectActiveFrame(const GUID* dimension, UINT frame) override {
    if (!dimension || !(*dimension == FrameDimensionTime) || frame >= Frames()) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(mutex_);
    active_ = frame;
    return S_OK;
  }
  HRESULT GetPropertyItemSize(PROPID id, UINT* size) override {
    if (!size) return E_INVALIDARG;
    *size = 0;
    if (id != PropertyTagFrameDelay || !gif_.hasDelays()) return E_FAIL;
    *size = static_cast<UINT>(sizeof(PropertyItem) + 4 * gif_.delays().size());
    return S_OK;
  }
  HRESULT GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) override {
    UINT needed = 0;
    HRESULT hr = GetPropertyItemSize(id, &needed);
    if (FAILED(hr)) return hr;
    if (!buffer || size < needed) return E_INVALIDARG;
    buffer->id = id;
    buffer->type = PropertyTagTypeLong;
    buffer->length = static_cast<ULONG>(4 * gif_.delays().size());
    // The value points into the caller's own buffer, just past the struct. Three frames need
    // sizeof(PropertyItem) + 12 bytes, and a copy of the block elsewhere would still point into
    // the first one.
    buffer->value = reinterpret_cast<uint8_t*>(buffer) + sizeof(PropertyItem);
    std::memcpy(buffer->value, gif_.delays().data(), buffer->length);
    return S_OK;
  }
  HRESULT BeginDecode(IImageSink* sink, void*) override {
    if (!sink) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(mutex_);
    // The sink stays attached after Decode, whether that succeeded or failed, so EndDecode must
    // come before the next BeginDecode.
    if (sink_) return E_FAIL;  // a decode is already under way
    sink_ = sink;
    sink_->AddRef();
    // With a count of 2, the first two Decode calls answer E_PENDING and the third delivers the
    // frame.
    pendingLeft_ = DecodePendingCount();
    return S_OK;
  }
  HRESULT Decode() override {
    std::lock_guard<std::mutex> g(mutex_);
    if (!sink_) return E_FAIL;
    if (pendingLeft_ > 0) {
      --pendingLeft_;
      return E_PENDING;
    }
    Picture frame;
    HRESULT hr = header_.kind == PictureKind::Gif ? gif_.ComposeFrame(active_, &frame)
                                                  : DecodePicture(bytes_.data(), bytes_.size(), 0, 0, &frame);
    if (FAILED(hr)) return hr;
    ImageInfo info;
    // GetImageInfo takes no lock, which matters because mutex_ is already held here and is not
    // recursive.
    GetImageInfo(&info);
    info.Width = frame.width;
    info.Height = frame.height;
    RECT area{0, 0, static_cast<LONG>(frame.width), static_cast<LONG>(frame.height)};
    // The sink runs with mutex_ held, so it must not call back into SelectActiveFrame,
    // BeginDecode, Decode or EndDecode.
    hr = sink_->BeginSink(&info, &area);
    if (FAILED(hr)) return hr;
    // The pixels belong to the local frame and go when Decode returns.
    BitmapData data{frame.width, frame.height, static_cast<LONG>(frame.width * 4), PixelFormat32bppARGB,
                    frame.pixels.get(), 0};
    RECT all{0, 0, static_cast<LONG>(frame.width), static_cast<LONG>(frame.height)};
    hr = sink_->PushPixelData(&all, &data, TRUE);
    // EndSink follows every successful BeginSink and is told how the push went; a failed push
    // outranks EndSink's own result.
    HRESULT end = sink_->EndSink(hr);
    return FAILED(hr) ? hr : end;
  }
  HRESULT EndDecode(HRESULT) override {
    std::lock_guard<std::mutex> g(mutex_);
    if (!sink_) return E_FAIL;
    sink_->Release();
    sink_ = nullptr;
    return S_OK;
  }

 private:
  ~ImageDecoder() {
    // Covers a decoder let go between BeginDecode and EndDecode.
    if (sink_) sink_->Release();
    --LiveObjectCounter();
  }
  UINT Frames() const { return header_.kind == PictureKind::Gif ? gif_.frameCount() : 1; }

  // gif_ keeps a raw pointer into these bytes, so they are const and declared before it, which
  // makes them outlive it.
  const std::vector<uint8_t> bytes_;
  const PictureHeader header_;
  std::mutex mutex_;
  GifFrames gif_;
  UINT active_ = 0;
  IImageSink* sink_ = nullptr;
  uint32_t pendingLeft_ = 0;
};

}  // namespace

HRESULT NewImageDecoder(std::vector<uint8_t>&& bytes, IImageDecoder** out) {
  *out = nullptr;
  PictureHeader header;
  // This must come before the bytes are moved into the decoder. A GIF is walked twice, here and
  // again in Open, because the GifFrames used for the header is not kept.
  HRESULT hr = ReadPictureHeader(bytes.data(), bytes.size(), &header);
  if (FAILED(hr)) return hr;
  auto* decoder = new (std::nothrow) ImageDecoder(std::move(bytes), header);
  if (!decoder) return E_OUTOFMEMORY;
  hr = decoder->Open();
  if (FAILED(hr)) {
    // The destructor is private, so the object goes through its reference count.
    decoder->Release();
    return hr;
  }
  *out = decoder;
  return S_OK;
}

}  // namespace platform::imaging
