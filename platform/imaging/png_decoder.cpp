// PNG pictures over libpng: every colour type and depth comes out as 8-bit
// blue, green, red, alpha; palette transparency and a transparent colour become
// alpha, 16-bit channels are scaled to 8 bits, interlaced files are assembled.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/imaging/decoders.h"
#include "platform/imaging/limits.h"

namespace platform::imaging {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > r->size - r->position) png_error(png, "truncated");
  std::memcpy(out, r->data + r->position, length);
  r->position += length;
}

// Errors jump back to the decode call; warnings are dropped (nothing is printed).
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The decode itself: only trivially destructible locals, since errors leave by longjmp.
// out == nullptr: the header alone. The picture is owned by the caller's frame, so a jump
// skips no destructor.
HRESULT Read(const uint8_t* data, size_t size, PictureHeader* header, Picture* out) {
  if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0) return E_FAIL;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return E_OUTOFMEMORY;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return E_OUTOFMEMORY;
  }
  MemoryReader reader{data, size, 0};
  png_bytep* volatile rows = nullptr;
  volatile HRESULT result = E_FAIL;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    if (out) {
      out->pixels.reset();
      out->width = out->height = 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
  header->kind = PictureKind::Png;
  header->width = width;
  header->height = height;
  header->hasAlpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  header->gray = (colour & PNG_COLOR_MASK_COLOR) == 0;
  if (!out) {
    png_destroy_read_struct(&png, &info, nullptr);
    return S_OK;
  }
  result = AllocatePicture(out, width, height);  // the pixel limit is checked here
  if (FAILED(result)) png_longjmp(png, 1);
  result = E_FAIL;
  out->hasAlpha = header->hasAlpha;
  png_set_scale_16(png);
  png_set_packing(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (header->gray && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (header->gray) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{width} * 4) png_longjmp(png, 1);
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!rows) {
    result = E_OUTOFMEMORY;
    png_longjmp(png, 1);
  }
  // Bytes blue, green, red, alpha are the pixel 0xAARRGGBB in memory order.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(out->Row(y));
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return S_OK;
}

}  // namespace

HRESULT ReadPngHeader(const uint8_t* data, size_t size, PictureHeader* header) {
  *header = PictureHeader{};
  return Read(data, size, header, nullptr);
}

HRESULT DecodePng(const uint8_t* data, size_t size, Picture* out) {
  PictureHeader header;
  return Read(data, size, &header, out);
}

}  // namespace platform::imaging
