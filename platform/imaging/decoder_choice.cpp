// Choosing the decoder by a file's first bytes.
#include <cstring>

#include "platform/imaging/decoders.h"

namespace platform::imaging {

// Picks a decoder by a file's leading bytes and hands the data on to it. The header read and the
// full decode both start from the same signature test, so they agree on the format, and bytes that
// match no signature end in E_FAIL. Each signature is compared only once the size covers it. A GIF
// goes through a GifFrames that lives for one call; the other formats have functions of their own.
PictureKind SniffPicture(const uint8_t* data, size_t size) {
  if (!data) return PictureKind::Unknown;
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0) return PictureKind::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureKind::Jpeg;
  if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) return PictureKind::Gif;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return PictureKind::Bmp;
  return PictureKind::Unknown;
}

HRESULT ReadPictureHeader(const uint8_t* data, size_t size, PictureHeader* header) {
  *header = PictureHeader{};
  switch (SniffPicture(data, size)) {
    case PictureKind::Png: return ReadPngHeader(data, size, header);
    case PictureKind::Jpeg: return ReadJpegHeader(data, size, header);
    case PictureKind::Bmp: return ReadBmpHeader(data, size, header);
    case PictureKind::Gif: {
      GifFrames frames;
      // Open walks the records of the whole file, so a GIF damaged after its header fails here
      // too, though only its size is wanted.
      HRESULT hr = frames.Open(data, size);
      if (FAILED(hr)) return hr;
      header->kind = PictureKind::Gif;
      header->width = frames.width();
      header->height = frames.height();
      return S_OK;
    }
    case PictureKind::Unknown: break;
  }
  return E_FAIL;
}

HRESULT DecodePicture(const uint8_t* data, size_t size, uint32_t atLeastWidth, uint32_t atLeastHeight,
                      Picture* out) {
  switch (SniffPicture(data, size)) {
    case PictureKind::Png: return DecodePng(data, size, out);
    case PictureKind::Bmp: return DecodeBmp(data, size, out);
    case PictureKind::Jpeg: {
      uint32_t denominator = 1;
      // A 0 on either side means full size, and the JPEG header is then not read first.
      if (atLeastWidth && atLeastHeight) {
        PictureHeader h;
        HRESULT hr = ReadJpegHeader(data, size, &h);
        if (FAILED(hr)) return hr;
        // The largest reduction that keeps both sides at least as large as asked.
        for (uint32_t d : {8u, 4u, 2u}) {
          // Sides round up, as DecodeJpeg's do. For a width of 1001 and at least 300 asked, 8
          // gives 126, 4 gives 251 and 2 gives 501, so 2 is taken if the height agrees; when none
          // fits, the denominator stays 1.
          if ((h.width + d - 1) / d >= atLeastWidth && (h.height + d - 1) / d >= atLeastHeight) {
            denominator = d;
            break;
          }
        }
      }
      return DecodeJpeg(data, size, denominator, out);
    }
    case PictureKind::Gif: {
      GifFrames frames;
      HRESULT hr = frames.Open(data, size);
      if (FAILED(hr)) return hr;
      return frames.ComposeFrame(0, out);
    }
    case PictureKind::Unknown: break;
  }
  return E_FAIL;
}

}  // namespace platform::imaging
