// Bitmap images: pixels in one format, locked directly in that format or as a
// converted copy in another, drawn and rendered like any image, and filled by
// decoders through their sink.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/imaging/limits.h"
#include "platform/imaging/objects.h"
#include "platform/imaging/resample.h"
#include "platform/kernel/com_object.h"

namespace platform::imaging {

// Stores an image as one block of packed rows and offers it for locking, drawing, decoding into
// and rendering. Format changes go row by row through a 32-bit buffer, PixelsFromFormat reading
// into it and PixelsToFormat writing out of it. One mutex guards pixels and lock state inside the
// calls, but a caller uses the memory from LockBits after that mutex is released, until
// UnlockBits. The creating functions get their object from MakeBitmap, which checks size and
// format, and hand its reference to the caller. The constructor and destructor keep the count of
// live objects.
std::atomic<int>& LiveObjectCounter() {
  static std::atomic<int> count{0};
  return count;
}
int LiveImagingObjects() { return LiveObjectCounter().load(); }

namespace {

class BitmapImage final : public platform::com::Object<IBitmapImage, IImage, IImageSink, IPictureSource> {
 public:
  // Takes ownership of pixels, which must hold width * height * BytesPerPixel(format) bytes, since
  // Row and stride compute addresses from those values alone.
  BitmapImage(uint32_t width, uint32_t height, PixelFormatID format, std::unique_ptr<uint8_t[]> pixels)
      : width_(width), height_(height), format_(format), bpp_(BytesPerPixel(format)), pixels_(std::move(pixels)) {
    ++LiveObjectCounter();
  }
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;

  uint8_t* Row(uint32_t y) { return pixels_.get() + size_t{y} * stride(); }
  // bpp_ counts bytes, not bits, and rows have no padding: 3 pixels of 3 bytes make a stride of 9.
  size_t stride() const { return size_t{width_} * bpp_; }

  // ---- IUnknown ----
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown is answered with the IBitmapImage pointer every time, because COM compares IUnknown
    // pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IBitmapImage || iid == IID_IUnknown)
      *object = static_cast<IBitmapImage*>(this);
    else if (iid == IID_IImage)
      *object = static_cast<IImage*>(this);
    else if (iid == IID_IImageSink)
      *object = static_cast<IImageSink*>(this);
    else if (iid == kIidPictureSource)
      *object = static_cast<IPictureSource*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  // ---- IBitmapImage ----
  HRESULT GetSize(SIZE* size) override {
    if (!size) return E_POINTER;
    *size = SIZE{static_cast<LONG>(width_), static_cast<LONG>(height_)};
    return S_OK;
  }
  HRESULT GetPixelFormatID(PixelFormatID* format) override {
    if (!format) return E_POINTER;
    *format = format_;
    return S_OK;
  }
  // A lock in the bitmap's own format points straight into pixels_, so writes take effect at once.
  // Another format gets a converted copy, which UnlockBits writes back if the lock was for
  // writing. The mutex is held only during the call; locked_ is what refuses a second lock until
  // UnlockBits.
  HRESULT LockBits(const RECT* rect, UINT flags, PixelFormatID format, BitmapData* data) override {
    if (!data || !(flags & (ImageLockModeRead | ImageLockModeWrite))) return E_INVALIDARG;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    // The signs are tested before the casts to unsigned. Right and bottom are exclusive, so in a
    // bitmap 10 wide right may be 10 and left at most 9.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
        static_cast<uint32_t>(r.right) > width_ || static_cast<uint32_t>(r.bottom) > height_)
      return E_INVALIDARG;
    if (format == PixelFormatDontCare) format = format_;
    if (!SupportedFormat(format)) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(mutex_);
    if (locked_) return E_FAIL;  // one lock at a time
    const uint32_t w = static_cast<uint32_t>(r.right - r.left), h = static_cast<uint32_t>(r.bottom - r.top);
    // Kept for UnlockBits, which needs them to write a copy back. If an allocation below fails,
    // locked_ is still false and the next lock overwrites them.
    lockRect_ = r;
    lockFlags_ = flags;
    lockFormat_ = format;
    if (format == format_) {
      // The stride is that of the whole bitmap, so stepping by it skips the pixels outside the
      // rectangle. At 10 pixels wide and 4 bytes each, left 2 and top 1 start at byte 40 + 8 = 48.
      data->Scan0 = Row(static_cast<uint32_t>(r.top)) + size_t(r.left) * bpp_;
      data->Stride = static_cast<LONG>(stride());
    } else {
      const uint32_t bpp = BytesPerPixel(format);
      copy_.reset(new (std::nothrow) uint8_t[size_t{w} * h * bpp]);
      std::unique_ptr<uint32_t[]> argb(new (std::nothrow) uint32_t[w]);
      if (!copy_ || !argb) {
        copy_.reset();
        return E_OUTOFMEMORY;
      }
      // The copy is filled for write-only locks too, since UnlockBits writes the whole rectangle
      // back and pixels the caller left alone must carry the picture's content, not uninitialised
      // memory.
      for (uint32_t y = 0; y < h; ++y) {
        PixelsFromFormat(Row(static_cast<uint32_t>(r.top) + y) + size_t(r.left) * bpp_, w, format_, argb.get());
        PixelsToFormat(argb.get(), w, format, copy_.get() + size_t{y} * w * bpp);
      }
      data->Scan0 = copy_.get();
      data->Stride = static_cast<LONG>(w * bpp);
    }
    data->Width = w;
    data->Height = h;
    data->PixelFormat = format;
    data->Reserved = 0;
    locked_ = true;
    return S_OK;
  }
  HRESULT UnlockBits(const BitmapData* data) override {
    if (!data) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(mutex_);
    if (!locked_) return E_FAIL;
    // Without a copy the caller wrote into pixels_ directly and nothing is left to do. The
    // rectangle and format come from the recorded lock, not from data.
    if (copy_ && (lockFlags_ & ImageLockModeWrite)) {
      const uint32_t w = static_cast<uint32_t>(lockRect_.right - lockRect_.left);
      const uint32_t h = static_cast<uint32_t>(lockRect_.bottom - lockRect_.top);
      const uint32_t bpp = BytesPerPixel(lockFormat_);
      std::unique_ptr<uint32_t[]> argb(new (std::nothrow) uint32_t[w]);
      if (argb) {
        for (uint32_t y = 0; y < h; ++y) {
          PixelsFromFormat(copy_.get() + size_t{y} * w * bpp, w, lockFormat_, argb.get());
          PixelsToFormat(argb.get(), w, format_, Row(static_cast<uint32_t>(lockRect_.top) + y) + size_t(lockRect_.left) * bpp_);
        }
      }
    }
    // Frees the memory behind Scan0 of a converted lock, so the caller's pointer ends here.
    copy_.reset();
    locked_ = false;
    return S_OK;
  }

  // ---- IImage ----
  HRESULT GetImageInfo(ImageInfo* info) override {
    if (!info) return E_POINTER;
    PictureHeader h;
    h.width = width_;
    h.height = height_;
    h.hasAlpha = (format_ & PixelFormatAlpha) != 0;
    *info = InfoOfHeader(h);
    // Set after InfoOfHeader so that the bitmap's own formats replace whatever it put in these
    // fields.
    info->RawDataFormat = ImageFormatMemoryBMP;
    info->PixelFormat = format_;
    return S_OK;
  }
  HRESULT Draw(HDC hdc, const RECT* dstRect, const RECT* srcRect) override {
    return DrawPicture(this, hdc, dstRect, srcRect);
  }
  HRESULT GetThumbnail(UINT width, UINT height, IImage** thumbnail) override {
    return ThumbnailOf(this, width, height, thumbnail);
  }

  // ---- IImageSink ----
  HRESULT BeginSink(ImageInfo* info, RECT* subarea) override {
    if (subarea) *subarea = RECT{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    return S_OK;
  }
  HRESULT EndSink(HRESULT) override { return S_OK; }
  // Converts a block of decoded rows into the bitmap; rect places it in bitmap coordinates, and
  // without one it goes to the top left corner. The rectangle must match the size of the data
  // exactly, as nothing is scaled.
  HRESULT PushPixelData(const RECT* rect, BitmapData* data, BOOL) override {
    if (!data || !data->Scan0 || !SupportedFormat(data->PixelFormat)) return E_INVALIDARG;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(data->Width), static_cast<LONG>(data->Height)};
    if (r.right - r.left != static_cast<LONG>(data->Width) || r.bottom - r.top != static_cast<LONG>(data->Height))
      return E_INVALIDARG;
    // Only the part inside the bitmap is taken.
    const LONG left = std::max<LONG>(r.left, 0), top = std::max<LONG>(r.top, 0);
    const LONG right = std::min<LONG>(r.right, static_cast<LONG>(width_));
    const LONG bottom = std::min<LONG>(r.bottom, static_cast<LONG>(height_));
    // A block wholly outside the bitmap counts as success, so a decoder can carry on.
    if (right <= left || bottom <= top) return S_OK;
    const uint32_t n = static_cast<uint32_t>(right - left);
    std::unique_ptr<uint32_t[]> argb(new (std::nothrow) uint32_t[n]);
    if (!argb) return E_OUTOFMEMORY;
    const uint32_t inBpp = BytesPerPixel(data->PixelFormat);
    std::lock_guard<std::mutex> g(mutex_);
    for (LONG y = top; y < bottom; ++y) {
      // Skips the clipped part of the source: with r.left at -2, left is 0 and each row starts 2
      // pixels in. The row offset is signed, so a negative Stride walks upwards through bottom-up
      // data.
      const uint8_t* from = static_cast<const uint8_t*>(data->Scan0) + int64_t{y - r.top} * data->Stride +
                            size_t(left - r.left) * inBpp;
      PixelsFromFormat(from, n, data->PixelFormat, argb.get());
      PixelsToFormat(argb.get(), n, format_, Row(static_cast<uint32_t>(y)) + size_t(left) * bpp_);
    }
    return S_OK;
  }

  // ---- IPictureSource ----
  HRESULT RenderPicture(uint32_t width, uint32_t height, Picture* out) override {
    // The full-size picture is copied under the mutex and scaled after its release, so a slow
    // resample does not hold up other calls.
    Picture own;
    HRESULT hr = AllocatePicture(&own, width_, height_);
    if (FAILED(hr)) return hr;
    {
      std::lock_guard<std::mutex> g(mutex_);
      for (uint32_t y = 0; y < height_; ++y) PixelsFromFormat(Row(y), width_, format_, own.Row(y));
    }
    if (format_ & PixelFormatAlpha) {
      const uint32_t* p = own.pixels.get();
      // An alpha format alone is not enough: a picture whose pixels all have alpha 255 is treated
      // as opaque.
      own.hasAlpha = std::any_of(p, p + size_t{width_} * height_, [](uint32_t c) { return (c >> 24) != 255; });
    }
    // 0 x 0 asks for the natural size. A single 0 is passed on to ResamplePicture.
    if ((width == 0 && height == 0) || (width == width_ && height == height_)) {
      *out = std::move(own);
      return S_OK;
    }
    return ResamplePicture(own, RECT{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)}, width, height, out);
  }
  SIZE PictureSize() override { return SIZE{static_cast<LONG>(width_), static_cast<LONG>(height_)}; }

 private:
  // Private, so outside code cannot delete the object or place it on the stack; its life ends
  // through Release.
  ~BitmapImage() { --LiveObjectCounter(); }

  const uint32_t width_;
  const uint32_t height_;
  const PixelFormatID format_;
  const uint32_t bpp_;
  std::unique_ptr<uint8_t[]> pixels_;
  std::mutex mutex_;
  bool locked_ = false;
  // The rectangle, flags and format of the current lock, meaningful only while locked_ is true.
  RECT lockRect_{};
  UINT lockFlags_ = 0;
  PixelFormatID lockFormat_ = 0;
  std::unique_ptr<uint8_t[]> copy_;  // a lock in another format
};

// zeroed false: the pixels are left for the caller to fill whole.
HRESULT MakeBitmap(uint32_t width, uint32_t height, PixelFormatID format, BitmapImage** out, bool zeroed = true) {
  *out = nullptr;
  if (width == 0 || height == 0 || !SupportedFormat(format)) return E_INVALIDARG;
  if (!WithinPixelLimit(width, height)) return E_OUTOFMEMORY;
  // Computed in 64 bits so that the check below sees the true size: 40000 x 40000 x 4 is
  // 6,400,000,000, which a 32-bit size_t would wrap.
  const uint64_t bytes = uint64_t{width} * height * BytesPerPixel(format);
  if (bytes > SIZE_MAX) return E_OUTOFMEMORY;
  std::unique_ptr<uint8_t[]> pixels(zeroed ? new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]()
                                            : new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
  if (!pixels) return E_OUTOFMEMORY;
  *out = new (std::nothrow) BitmapImage(width, height, format, std::move(pixels));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT NewBitmapImage(uint32_t width, uint32_t height, PixelFormatID format, IBitmapImage** out) {
  if (!out) return E_POINTER;
  BitmapImage* b = nullptr;
  HRESULT hr = MakeBitmap(width, height, format, &b);
  *out = b;
  return hr;
}

HRESULT BitmapFromPicture(const Picture& picture, PixelFormatID format, IBitmapImage** out) {
  if (!out) return E_POINTER;
  BitmapImage* b = nullptr;
  HRESULT hr = MakeBitmap(picture.width, picture.height, format, &b);
  *out = nullptr;
  if (FAILED(hr)) return hr;
  // The rows go in before the bitmap is handed out, so no other thread can see it yet and the
  // mutex is not needed.
  for (uint32_t y = 0; y < picture.height; ++y) PixelsToFormat(picture.Row(y), picture.width, format, b->Row(y));
  *out = b;
  return S_OK;
}

HRESULT BitmapFromSourceRows(IPictureSource* source, PixelFormatID format, IBitmapImage** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!RowFormat(format)) return E_NOTIMPL;
  const SIZE size = source->PictureSize();
  BitmapImage* b = nullptr;
  // The pixels are left uninitialised, so the source has to write every row in full before the
  // bitmap is handed out.
  HRESULT hr = MakeBitmap(static_cast<uint32_t>(size.cx), static_cast<uint32_t>(size.cy), format, &b, false);
  if (FAILED(hr)) return hr;
  hr = source->RenderIntoRows(format, [b](uint32_t y) { return b->Row(y); });
  if (FAILED(hr)) {
    // Drops the only reference, which destroys the partly filled bitmap; out is still null.
    b->Release();
    return hr;
  }
  *out = b;
  return S_OK;
}

// The pointer returned carries a reference that the caller must release. Null stands for both a
// null image and one without this interface.
IPictureSource* PictureSourceOf(IUnknown* image) {
  if (!image) return nullptr;
  void* source = nullptr;
  if (FAILED(image->QueryInterface(kIidPictureSource, &source))) return nullptr;
  return static_cast<IPictureSource*>(source);
}

HRESULT ThumbnailOf(IPictureSource* source, UINT width, UINT height, IImage** thumbnail) {
  if (!thumbnail) return E_POINTER;
  *thumbnail = nullptr;
  // Zero sizes are refused here because RenderPicture of a bitmap would take 0 x 0 as its natural
  // size.
  if (width == 0 || height == 0) return E_INVALIDARG;
  Picture p;
  HRESULT hr = source->RenderPicture(width, height, &p);
  if (FAILED(hr)) return hr;
  IBitmapImage* bitmap = nullptr;
  hr = BitmapFromPicture(p, p.hasAlpha ? PixelFormat32bppARGB : PixelFormat32bppRGB, &bitmap);
  if (FAILED(hr)) return hr;
  void* image = nullptr;
  hr = bitmap->QueryInterface(IID_IImage, &image);
  // QueryInterface added a reference for the thumbnail, so releasing the first one leaves the
  // caller as sole owner.
  bitmap->Release();
  *thumbnail = static_cast<IImage*>(image);
  return hr;
}

}  // namespace platform::imaging
