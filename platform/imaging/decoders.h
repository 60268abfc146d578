// The picture decoders under the Imaging API: PNG over libpng, JPEG over
// libjpeg-turbo, GIF over giflib and BMP read by hand. Each works on the whole
// file in memory, checks the picture's size against the pixel limit before it
// allocates pixels, and fails (never crashes) on damaged data.
#pragma once

#include <functional>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/imaging/picture.h"

namespace platform::imaging {

enum class PictureKind : uint8_t { Unknown, Png, Jpeg, Gif, Bmp };

struct PictureHeader {
  PictureKind kind = PictureKind::Unknown;
  uint32_t width = 0;
  uint32_t height = 0;
  bool hasAlpha = false;  // PNG with an alpha channel or a transparent colour
  bool gray = false;
};

// The kind by the file's first bytes.
PictureKind SniffPicture(const uint8_t* data, size_t size);
// Size and kind without decoding pixels; E_FAIL for data that is no picture or a damaged header.
HRESULT ReadPictureHeader(const uint8_t* data, size_t size, PictureHeader* header);
// The whole picture (a GIF: its first frame over black). A JPEG may come out reduced by a power
// of two as long as it stays at least atLeastWidth x atLeastHeight (0, 0: full size).
HRESULT DecodePicture(const uint8_t* data, size_t size, uint32_t atLeastWidth, uint32_t atLeastHeight,
                      Picture* out);

// ---- per format ----
HRESULT ReadPngHeader(const uint8_t* data, size_t size, PictureHeader* header);
HRESULT DecodePng(const uint8_t* data, size_t size, Picture* out);
HRESULT ReadJpegHeader(const uint8_t* data, size_t size, PictureHeader* header);
// denominator 1, 2, 4 or 8: the picture decoded at 1/denominator of its size (rounded up).
HRESULT DecodeJpeg(const uint8_t* data, size_t size, uint32_t denominator, Picture* out);
// Where row y (from 0) of a picture is to be decoded: room for its pixels in the format asked
// (24-bit blue, green, red bytes, or 16-bit RGB565 or RGB555 pixels).
using PictureRowTarget = std::function<uint8_t*(uint32_t y)>;
// Whether pictures decode straight into rows of `format`: PixelFormat24bppRGB, 16bppRGB565 and
// 16bppRGB555 (narrowing truncates each channel, as PixelsToFormat does).
bool RowFormat(PixelFormatID format);
// The JPEG at its own size decoded into the rows that `target` gives, in `format` (a RowFormat),
// each row as it comes: 24-bit rows straight from the decoder, 16-bit ones packed from a 24-bit
// row of the decoder's own. E_NOTIMPL, before any row, for a CMYK picture (its colours need
// working out) or another format; a picture that ends early fails after the rows it gave.
HRESULT DecodeJpegIntoRows(const uint8_t* data, size_t size, PixelFormatID format, const PictureRowTarget& target);
HRESULT ReadBmpHeader(const uint8_t* data, size_t size, PictureHeader* header);
HRESULT DecodeBmp(const uint8_t* data, size_t size, Picture* out);

// The frames of a GIF: read once for the frame count and delays, then composed one after the
// other on a canvas of the logical screen that starts black, each frame laid over the canvas
// with its transparent colour left out, and the canvas disposed of after the frame as the frame
// asks (kept, its area back to black, or back to the canvas before it).
class GifFrames {
 public:
  struct Reader;  // giflib's reading state (gif_decoder.cpp)
  GifFrames();
  GifFrames(const GifFrames&) = delete;
  GifFrames& operator=(const GifFrames&) = delete;
  ~GifFrames();

  // Reads the structure of the whole file (no pixels kept). `data` must outlive the object.
  HRESULT Open(const uint8_t* data, size_t size);
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t frameCount() const { return static_cast<uint32_t>(delays_.size()); }
  // True when some frame carries a graphic control block: the picture has frame delays.
  bool hasDelays() const { return hasDelays_; }
  // Delay of each frame in hundredths of a second (0 for frames without a control block).
  const std::vector<uint32_t>& delays() const { return delays_; }
  // The canvas after frame `index` (from 0). Frames are composed in order; going back starts over.
  HRESULT ComposeFrame(uint32_t index, Picture* out);

 private:
  HRESULT Restart();
  HRESULT ComposeNext();

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  bool hasDelays_ = false;
  std::vector<uint32_t> delays_;
  std::unique_ptr<Reader> reader_;  // the composition in progress
  Picture canvas_;
  uint32_t composed_ = 0;  // frames laid on the canvas so far
};

}  // namespace platform::imaging
