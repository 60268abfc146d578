// Images made from picture files and streams: they keep the file's bytes, so
// every render decodes the full-size source again, and hold the file they came
// from until they end.
#include <new>
#include <string>

#include "platform/files/files.h"
#include "platform/imaging/objects.h"
#include "platform/imaging/resample.h"
#include "platform/kernel/com_object.h"

namespace platform::imaging {
namespace {

// Keeps an encoded picture in memory and decodes it anew for each render. NewEncodedImage is the
// way in: it checks the header, then moves the bytes into the object, which answers size and
// format questions from that header alone. Draw and GetThumbnail hand the object itself to shared
// helpers, while RenderPicture and RenderIntoRows decode the stored bytes. The data members are
// const, so these methods take no lock. The hold on the source file passes to the object and ends
// in its destructor.
class EncodedImage final : public platform::com::Object<IImage, IPictureSource> {
 public:
  EncodedImage(std::vector<uint8_t>&& bytes, const PictureHeader& header, const std::u16string& heldPath)
      : bytes_(std::move(bytes)), header_(header), heldPath_(heldPath) {
    ++LiveObjectCounter();
  }
  EncodedImage(const EncodedImage&) = delete;
  EncodedImage& operator=(const EncodedImage&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Both bases derive from IUnknown, so one of them must answer for it every time: COM compares
    // IUnknown pointers to tell whether two interfaces belong to the same object.
    if (iid == IID_IImage || iid == IID_IUnknown)
      *object = static_cast<IImage*>(this);
    else if (iid == kIidPictureSource)
      *object = static_cast<IPictureSource*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  HRESULT GetImageInfo(ImageInfo* info) override {
    if (!info) return E_POINTER;
    *info = InfoOfHeader(header_);
    return S_OK;
  }
  HRESULT Draw(HDC hdc, const RECT* dstRect, const RECT* srcRect) override {
    return DrawPicture(this, hdc, dstRect, srcRect);
  }
  HRESULT GetThumbnail(UINT width, UINT height, IImage** thumbnail) override {
    return ThumbnailOf(this, width, height, thumbnail);
  }

  // The picture is decoded (a JPEG possibly reduced in the decoder, never below the size asked)
  // and scaled to the size asked. The bytes never change, so threads may render at once.
  HRESULT RenderPicture(uint32_t width, uint32_t height, Picture* out) override {
    // For an 800 x 600 picture, both 0 x 0 and 800 x 600 count as natural, and the decoder is then
    // passed 0 x 0.
    const bool natural = (width == 0 && height == 0) || (width == header_.width && height == header_.height);
    Picture decoded;
    HRESULT hr = DecodePicture(bytes_.data(), bytes_.size(), natural ? 0 : width, natural ? 0 : height, &decoded);
    if (FAILED(hr)) return hr;
    // The decoder may already have hit the size asked: 800 x 600 reduced by 2 is 400 x 300, and
    // scaling is skipped.
    if (natural || (decoded.width == width && decoded.height == height)) {
      *out = std::move(decoded);
      return S_OK;
    }
    return ResamplePicture(decoded, RECT{0, 0, static_cast<LONG>(decoded.width), static_cast<LONG>(decoded.height)},
                           width, height, out);
  }
  SIZE PictureSize() override { return SIZE{static_cast<LONG>(header_.width), static_cast<LONG>(header_.height)}; }
  HRESULT RenderIntoRows(PixelFormatID format, const PictureRowTarget& target) override {
    // E_NOTIMPL is an answer rather than a failure here: CreateBitmapFromImage takes it as the
    // signal to fall back to RenderPicture.
    if (header_.kind != PictureKind::Jpeg) return E_NOTIMPL;
    return DecodeJpegIntoRows(bytes_.data(), bytes_.size(), format, target);
  }

 private:
  ~EncodedImage() {
    // An empty path means the image came from a stream and has no hold to give back.
    if (!heldPath_.empty()) ReleaseHeldFile(heldPath_);
    --LiveObjectCounter();
  }

  const std::vector<uint8_t> bytes_;
  const PictureHeader header_;
  const std::u16string heldPath_;
};

}  // namespace

ImageInfo InfoOfHeader(const PictureHeader& header) {
  ImageInfo info{};
  switch (header.kind) {
    case PictureKind::Png: info.RawDataFormat = ImageFormatPNG; break;
    case PictureKind::Jpeg: info.RawDataFormat = ImageFormatJPEG; break;
    case PictureKind::Gif: info.RawDataFormat = ImageFormatGIF; break;
    case PictureKind::Bmp: info.RawDataFormat = ImageFormatBMP; break;
    case PictureKind::Unknown: info.RawDataFormat = ImageFormatMemoryBMP; break;
  }
  info.PixelFormat = header.hasAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  // The whole picture is reported as a single tile.
  info.Width = info.TileWidth = header.width;
  info.Height = info.TileHeight = header.height;
  info.Xdpi = info.Ydpi = 96.0;
  info.Flags = ImageFlagsHasRealPixelSize | (header.gray ? ImageFlagsColorSpaceGRAY : ImageFlagsColorSpaceRGB) |
               (header.hasAlpha ? ImageFlagsHasAlpha : 0u);
  return info;
}

HRESULT NewEncodedImage(std::vector<uint8_t>&& bytes, const std::u16string& heldPath, IImage** out) {
  *out = nullptr;
  PictureHeader header;
  HRESULT hr = ReadPictureHeader(bytes.data(), bytes.size(), &header);
  if (FAILED(hr)) {
    // No object exists yet whose destructor would end the hold, so it must end here or the file
    // would stay held.
    if (!heldPath.empty()) ReleaseHeldFile(heldPath);
    return hr;
  }
  auto* image = new (std::nothrow) EncodedImage(std::move(bytes), header, heldPath);
  if (!image) {
    // When the allocation fails the constructor never runs, so the hold is still this function's
    // to release.
    if (!heldPath.empty()) ReleaseHeldFile(heldPath);
    return E_OUTOFMEMORY;
  }
  *out = image;
  return S_OK;
}

}  // namespace platform::imaging
