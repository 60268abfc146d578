// The objects behind the Imaging API's interfaces and what they share: images
// made from picture files, bitmap images, frame decoders, and the inner
// interface through which any of our images renders its picture at a size.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/imaging/decoders.h"
#include "platform/imaging/imaging_types.h"
#include "platform/imaging/picture.h"

namespace platform::imaging {

// Rendering of the images this layer makes (found with QueryInterface(kIidPictureSource)).
struct IPictureSource : IUnknown {
  // The whole picture at width x height (0 x 0: its own size), scaled as the API promises.
  virtual HRESULT RenderPicture(uint32_t width, uint32_t height, Picture* out) = 0;
  virtual SIZE PictureSize() = 0;
  // The picture at its own size decoded straight into the rows `target` gives in `format` (a
  // RowFormat), for sources that decode that way (opaque JPEG pictures); E_NOTIMPL, before any
  // row, otherwise.
  virtual HRESULT RenderIntoRows(PixelFormatID format, const PictureRowTarget& target) {
    (void)format;
    (void)target;
    return E_NOTIMPL;
  }

 protected:
  ~IPictureSource() = default;
};
// An identifier of this layer alone.
inline constexpr IID kIidPictureSource = {0x4B454C4F, 0x494D, 0x4700, {0x80, 0x00, 0x50, 0x49, 0x43, 0x54, 0x55, 0x52}};

// Our picture source behind an image (one reference given), or null for foreign images.
IPictureSource* PictureSourceOf(IUnknown* image);

// A new bitmap, zero-filled (black; transparent in ARGB). E_INVALIDARG for an empty size or a
// format that bitmaps do not hold, E_OUTOFMEMORY above the pixel limit.
HRESULT NewBitmapImage(uint32_t width, uint32_t height, PixelFormatID format, IBitmapImage** out);
// A bitmap holding `picture` converted into `format`.
HRESULT BitmapFromPicture(const Picture& picture, PixelFormatID format, IBitmapImage** out);
// A bitmap in `format` that the source's picture, at its own size, is decoded into row by row
// (RenderIntoRows): the same pixels as BitmapFromPicture of the rendered picture, in one pass.
// E_NOTIMPL, with nothing made, when the source or the format does not decode that way.
HRESULT BitmapFromSourceRows(IPictureSource* source, PixelFormatID format, IBitmapImage** out);
// An image over a picture file's bytes (checked: the header must read). `heldPath` not empty:
// the file is held (HoldFile) and let go when the image ends; the hold is taken over even on failure.
HRESULT NewEncodedImage(std::vector<uint8_t>&& bytes, const std::u16string& heldPath, IImage** out);
HRESULT NewImageDecoder(std::vector<uint8_t>&& bytes, IImageDecoder** out);

// The Imaging API's view of a picture header.
ImageInfo InfoOfHeader(const PictureHeader& header);
// A thumbnail of exactly width x height of a source: a bitmap in 32-bit ARGB when the picture
// has alpha, else 32-bit RGB.
HRESULT ThumbnailOf(IPictureSource* source, UINT width, UINT height, IImage** thumbnail);
// IImage::Draw of a picture source.
HRESULT DrawPicture(IPictureSource* source, HDC hdc, const RECT* dstRect, const RECT* srcRect);
// Everything from the stream's position to its end (at most 256 MB).
HRESULT ReadWholeStream(IStream* stream, std::vector<uint8_t>* bytes);

// Images, bitmaps and decoders alive in this process (tests check that references are given back).
int LiveImagingObjects();
std::atomic<int>& LiveObjectCounter();

}  // namespace platform::imaging
