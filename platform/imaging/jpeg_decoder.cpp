// JPEG pictures over libjpeg-turbo: baseline and progressive, colour, grey and
// CMYK, decoded straight into blue, green, red, alpha bytes, optionally reduced
// by 2, 4 or 8 in the decoder itself, or at their own size into rows of 24-bit
// or 16-bit pixels. Orientation tags are not read: pictures
// come out as they are stored. A file that ends early is refused.
#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/pixels/pixel_packing.h"
#include "platform/imaging/decoders.h"
#include "platform/imaging/limits.h"

namespace platform::imaging {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  bool truncated;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
// Warnings are not printed; the one about data ending early marks the picture as damaged.
void OnMessage(j_common_ptr info, int level) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  if (level < 0 && e->base.msg_code == JWRN_JPEG_EOF) e->truncated = true;
}
void OnOutput(j_common_ptr) {}

// Red position and green bits dropped of a 16-bit row format (0, 0: 24-bit rows).
struct RowPacking {
  uint32_t redShift = 0;
  uint32_t greenDrop = 0;
};
RowPacking PackingOf(PixelFormatID format) {
  if (format == PixelFormat16bppRGB565) return RowPacking{11, 2};
  if (format == PixelFormat16bppRGB555) return RowPacking{10, 3};
  return RowPacking{};
}

// Where a row that is read back at once (to pack it into 16 bits, or to turn CMYK values into
// colours) starts in its allocation of width x 4 + 16 bytes: 8 bytes past a 16-byte boundary.
// libjpeg-turbo's SIMD colour conversion writes a row that starts on a 16- or 32-byte boundary
// with non-temporal stores, which send it past the cache to memory, so that reading it back
// fetches every row from memory again: nearly twice the decode's time, and whether it happened
// depended on where the allocator placed the row. Off those boundaries it uses ordinary stores.
uint8_t* CachedRowStart(uint8_t* allocation) {
  return allocation + ((24 - (reinterpret_cast<uintptr_t>(allocation) & 15)) & 15);
}

// Only trivially destructible locals: errors leave by longjmp. Neither out nor target: the
// header alone; a target takes the rows in `format` (a RowFormat) instead of a picture.
HRESULT Read(const uint8_t* data, size_t size, uint32_t denominator, PictureHeader* header, Picture* out,
             const PictureRowTarget* target = nullptr, PixelFormatID format = PixelFormat24bppRGB) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) return E_FAIL;
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof info);
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  errors.base.output_message = OnOutput;
  errors.truncated = false;
  uint8_t* volatile row = nullptr;
  volatile HRESULT result = E_FAIL;
  if (setjmp(errors.jump)) {
    std::free(row);
    jpeg_destroy_decompress(&info);
    if (out) {
      out->pixels.reset();
      out->width = out->height = 0;
    }
    return result;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  header->kind = PictureKind::Jpeg;
  header->width = info.image_width;
  header->height = info.image_height;
  header->gray = info.jpeg_color_space == JCS_GRAYSCALE;
  if (!out && !target) {
    jpeg_destroy_decompress(&info);
    return S_OK;
  }
  if (!WithinPixelLimit(info.image_width, info.image_height)) {
    result = E_OUTOFMEMORY;
    std::longjmp(errors.jump, 1);
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (cmyk && target) {
    result = E_NOTIMPL;
    std::longjmp(errors.jump, 1);
  }
  info.out_color_space = cmyk ? JCS_CMYK : target ? JCS_EXT_BGR : JCS_EXT_BGRA;
  info.scale_num = 1;
  info.scale_denom = denominator;
  jpeg_start_decompress(&info);
  if (out) {
    result = AllocatePicture(out, info.output_width, info.output_height);
    if (FAILED(result)) std::longjmp(errors.jump, 1);
  }
  result = E_FAIL;
  // 16-bit rows: each decoded into a 24-bit row here first and packed from it while in the cache.
  const RowPacking packing = target ? PackingOf(format) : RowPacking{};
  uint8_t* rowStart = nullptr;
  if (cmyk || packing.redShift) {
    row = static_cast<uint8_t*>(std::malloc(size_t{info.output_width} * 4 + 16));
    if (!row) {
      result = E_OUTOFMEMORY;
      std::longjmp(errors.jump, 1);
    }
    rowStart = CachedRowStart(row);
  }
  while (info.output_scanline < info.output_height) {
    uint32_t y = info.output_scanline;
    uint32_t* pixels = target ? nullptr : out->Row(y);
    JSAMPROW into = rowStart ? rowStart : target ? (*target)(y) : reinterpret_cast<JSAMPROW>(pixels);
    if (jpeg_read_scanlines(&info, &into, 1) != 1) std::longjmp(errors.jump, 1);
    if (packing.redShift)
      base::PackBgrRow(reinterpret_cast<uint16_t*>((*target)(y)), rowStart, info.output_width, packing.redShift,
                       packing.greenDrop);
    if (cmyk) {
      // Stored inverted, as the usual writers of CMYK JPEG do: colour = value x black / 255.
      uint32_t* o = pixels;
      for (uint32_t x = 0; x < info.output_width; ++x) {
        const uint8_t* p = rowStart + x * 4;
        uint32_t k = p[3];
        uint32_t r = p[0] * k / 255, g = p[1] * k / 255, b = p[2] * k / 255;
        o[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      }
    }
    if (errors.truncated) std::longjmp(errors.jump, 1);
  }
  jpeg_finish_decompress(&info);
  if (errors.truncated) std::longjmp(errors.jump, 1);
  std::free(row);
  jpeg_destroy_decompress(&info);
  if (out) out->hasAlpha = false;
  return S_OK;
}

}  // namespace

HRESULT ReadJpegHeader(const uint8_t* data, size_t size, PictureHeader* header) {
  *header = PictureHeader{};
  return Read(data, size, 1, header, nullptr);
}

bool RowFormat(PixelFormatID format) {
  return format == PixelFormat24bppRGB || PackingOf(format).redShift != 0;
}

HRESULT DecodeJpegIntoRows(const uint8_t* data, size_t size, PixelFormatID format, const PictureRowTarget& target) {
  if (!RowFormat(format)) return E_NOTIMPL;
  PictureHeader header;
  return Read(data, size, 1, &header, nullptr, &target, format);
}

HRESULT DecodeJpeg(const uint8_t* data, size_t size, uint32_t denominator, Picture* out) {
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) return E_INVALIDARG;
  PictureHeader header;
  return Read(data, size, denominator, &header, out);
}

}  // namespace platform::imaging
