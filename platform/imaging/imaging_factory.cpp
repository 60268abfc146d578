// The imaging factory object: opening pictures from files and streams, new
// bitmaps, bitmaps rendered from images, and frame decoders.
#include "platform/imaging/imaging_factory.h"

#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/imaging/objects.h"
#include "platform/kernel/com_object.h"
#include "platform/kernel/errors.h"

namespace platform::imaging {
namespace {

// Implements the factory that turns files and streams into images, bitmaps and decoders. File and
// stream input is first read whole into a byte vector, which then moves into the new image or
// decoder. CreateBitmapFromImage instead starts from an existing image, trying direct row decoding
// before a full render. The factory keeps no data between calls; the only shared state is this
// atomic count, raised and lowered by the constructor and destructor.
std::atomic<int> g_liveFactories{0};

// This is 268,435,456 bytes; a file of exactly that size is still accepted.
constexpr DWORD kMaxFileBytes = DWORD{256} << 20;

// The whole file, read through the device's files.
HRESULT ReadWholeFile(const WCHAR* name, std::vector<uint8_t>* bytes) {
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return HresultFromWin32(GetLastError());
  HRESULT hr = S_OK;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  // INVALID_FILE_SIZE can also be the low half of a real size, so only the error code tells a
  // failure apart.
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    hr = HresultFromWin32(GetLastError());
  } else if (high != 0 || size > kMaxFileBytes) {
    hr = E_OUTOFMEMORY;
  } else {
    // Catching the failed allocation here lets the handle be closed below and keeps the exception
    // from leaving through a COM method.
    try {
      bytes->resize(size);
      DWORD read = 0;
      // A short read counts as a failure. An empty file skips the read and succeeds with no bytes.
      if (size && (!ReadFile(file, bytes->data(), size, &read, nullptr) || read != size))
        hr = HresultFromWin32(GetLastError() ? GetLastError() : ERROR_READ_FAULT);
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
  }
  CloseHandle(file);
  return hr;
}

class ImagingFactory final : public platform::com::Object<IImagingFactory> {
 public:
  ImagingFactory() { ++g_liveFactories; }
  ImagingFactory(const ImagingFactory&) = delete;
  ImagingFactory& operator=(const ImagingFactory&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IImagingFactory || iid == IID_IUnknown) {
      *object = static_cast<IImagingFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT CreateImageFromStream(IStream* stream, IImage** image) override {
    if (!image) return E_POINTER;
    *image = nullptr;
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadWholeStream(stream, &bytes);
    if (FAILED(hr)) return hr;
    // The empty path tells the image that there is no file hold to release.
    return NewEncodedImage(std::move(bytes), std::u16string(), image);
  }

  HRESULT CreateImageFromFile(const WCHAR* filename, IImage** image) override {
    if (!image) return E_POINTER;
    *image = nullptr;
    if (!filename || !*filename) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadWholeFile(filename, &bytes);
    if (FAILED(hr)) return hr;
    std::u16string path(filename);
    // The hold is taken only once the read has succeeded, so the earlier returns have nothing to
    // undo.
    if (!HoldFile(path)) return HresultFromWin32(GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND);
    return NewEncodedImage(std::move(bytes), path, image);  // takes the hold over
  }

  HRESULT CreateNewBitmap(UINT width, UINT height, PixelFormatID format, IBitmapImage** bitmap) override {
    if (!bitmap) return E_POINTER;
    return NewBitmapImage(width, height, format, bitmap);
  }

  HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormatID format, InterpolationHint,
                                IBitmapImage** bitmap) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    IPictureSource* source = PictureSourceOf(image);
    // A null image is a bad argument; a real image that offers no picture source is a missing
    // interface.
    if (!source) return image ? E_NOINTERFACE : E_INVALIDARG;
    // One zero side is enough to replace both: 0 x 200 asked of an 800 x 600 picture gives 800 x
    // 600.
    if (width == 0 || height == 0) {  // the image's own size
      SIZE s = source->PictureSize();
      width = static_cast<UINT>(s.cx);
      height = static_cast<UINT>(s.cy);
    }
    // At its own size, a picture that decodes row by row goes into the bitmap's format as it comes.
    const SIZE natural = source->PictureSize();
    // Widening to 64 bits keeps a huge unsigned width from matching a negative signed one.
    if (int64_t{width} == natural.cx && int64_t{height} == natural.cy) {
      HRESULT direct = BitmapFromSourceRows(source, format, bitmap);
      // Only E_NOTIMPL leads on to the full render. Any other result, success or error, is final,
      // and the source must be released before returning it.
      if (direct != E_NOTIMPL) {
        source->Release();
        return direct;
      }
    }
    Picture picture;
    // The format is checked before rendering, so an unsupported one does not cost a decode.
    HRESULT hr = SupportedFormat(format) || format == PixelFormatDontCare ? S_OK : E_INVALIDARG;
    if (SUCCEEDED(hr)) hr = source->RenderPicture(width, height, &picture);
    // Released before the result is checked, so that success and failure both give the reference
    // back.
    source->Release();
    if (FAILED(hr)) return hr;
    // With no format asked for, the choice waits until the render shows whether the picture has
    // alpha.
    if (format == PixelFormatDontCare) format = picture.hasAlpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    return BitmapFromPicture(picture, format, bitmap);
  }

  HRESULT CreateImageDecoder(IStream* stream, UINT, IImageDecoder** decoder) override {
    if (!decoder) return E_POINTER;
    *decoder = nullptr;
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadWholeStream(stream, &bytes);
    if (FAILED(hr)) return hr;
    return NewImageDecoder(std::move(bytes), decoder);
  }

 private:
  ~ImagingFactory() { --g_liveFactories; }
};

}  // namespace

HRESULT CreateImagingFactory(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  auto* factory = new (std::nothrow) ImagingFactory();
  if (!factory) return E_OUTOFMEMORY;
  // If the interface is not supported, the object pointer stays null and the release below ends
  // the unused factory.
  HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();  // the query holds the caller's reference
  return hr;
}

int LiveImagingFactories() { return g_liveFactories.load(); }

}  // namespace platform::imaging
