// BMP pictures read by hand: 16 bits (RGB555, or any masks with bit fields),
// 24 bits, 32 bits (blue, green, red, unused; or masks, alpha among them), and
// 1, 4 and 8 bits with a palette; bottom-up and top-down rows. The file size and
// image size fields may be 0 (writers leave them so); everything else must agree
// with the data, which must be all there.
#include <cstring>

#include "platform/imaging/decoders.h"
#include "platform/imaging/limits.h"

namespace platform::imaging {
namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

uint32_t U16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

struct BmpLayout {
  uint32_t width;
  uint32_t height;
  bool topDown;
  uint32_t bits;
  uint32_t masks[4];  // red, green, blue, alpha (0: none)
  bool useMasks;
  uint32_t paletteOffset;
  uint32_t paletteCount;
  uint32_t paletteEntryBytes;
  uint64_t pixelOffset;
  uint64_t stride;
};

HRESULT ParseLayout(const uint8_t* data, size_t size, BmpLayout* l) {
  if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return E_FAIL;
  const uint32_t offBits = U32(data + 10);
  const uint8_t* info = data + kFileHeader;
  const uint32_t infoSize = U32(info);
  if (infoSize < 12 || kFileHeader + uint64_t{infoSize} > size) return E_FAIL;
  int64_t width, height;
  uint32_t planes, compression = kBiRgb, colours = 0;
  std::memset(l, 0, sizeof *l);
  if (infoSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    width = U16(info + 4);
    height = static_cast<int16_t>(U16(info + 6));
    planes = U16(info + 8);
    l->bits = U16(info + 10);
    l->paletteEntryBytes = 3;
  } else {
    if (infoSize < 40) return E_FAIL;
    width = static_cast<int32_t>(U32(info + 4));
    height = static_cast<int32_t>(U32(info + 8));
    planes = U16(info + 12);
    l->bits = U16(info + 14);
    compression = U32(info + 16);
    colours = U32(info + 32);
    l->paletteEntryBytes = 4;
  }
  if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN) return E_FAIL;
  l->width = static_cast<uint32_t>(width);
  l->topDown = height < 0;
  l->height = static_cast<uint32_t>(height < 0 ? -height : height);
  uint64_t afterInfo = kFileHeader + uint64_t{infoSize};
  switch (l->bits) {
    case 1:
    case 4:
    case 8:
      if (compression != kBiRgb) return E_FAIL;  // run-length coded files are not read
      l->paletteCount = colours ? colours : (1u << l->bits);
      if (l->paletteCount > 256) return E_FAIL;
      l->paletteOffset = static_cast<uint32_t>(afterInfo);
      if (afterInfo + uint64_t{l->paletteCount} * l->paletteEntryBytes > size) return E_FAIL;
      break;
    case 16:
    case 24:
    case 32:
      if (compression == kBiRgb) {
        if (l->bits == 16) {
          l->masks[0] = 0x7C00, l->masks[1] = 0x03E0, l->masks[2] = 0x001F;
          l->useMasks = true;
        }
      } else if ((compression == kBiBitfields || compression == kBiAlphaBitfields) && l->bits != 24) {
        // Masks inside a larger header, or right after a 40-byte one.
        const uint32_t count = compression == kBiAlphaBitfields ? 4 : 3;
        const uint8_t* m;
        if (infoSize >= 40 + 4 * count) {
          m = info + 40;
        } else {
          if (afterInfo + 4 * count > size) return E_FAIL;
          m = data + afterInfo;
          afterInfo += 4 * count;
        }
        for (uint32_t i = 0; i < count; ++i) l->masks[i] = U32(m + 4 * i);
        if (infoSize >= 56 && count == 3) l->masks[3] = U32(info + 52);
        l->useMasks = true;
      } else {
        return E_FAIL;
      }
      break;
    default: return E_FAIL;
  }
  l->stride = (uint64_t{l->width} * l->bits + 31) / 32 * 4;
  const uint64_t paletteEnd = l->paletteOffset + uint64_t{l->paletteCount} * l->paletteEntryBytes;
  // An offset of 0 (or one inside the headers) means the pixels follow the headers and palette.
  const uint64_t headersEnd = l->paletteCount ? paletteEnd : afterInfo;
  l->pixelOffset = offBits >= headersEnd ? offBits : headersEnd;
  return S_OK;
}

// The value of `mask`'s bits in p widened to 8 bits (0 for an empty mask).
inline uint32_t Channel(uint32_t p, uint32_t mask) {
  if (!mask) return 0;
  uint32_t shift = static_cast<uint32_t>(__builtin_ctz(mask));
  uint32_t bits = static_cast<uint32_t>(__builtin_popcount(mask));
  uint32_t v = (p & mask) >> shift;
  if (bits >= 8) return v >> (bits - 8);
  // Replicate the top bits into the low ones.
  uint32_t out = 0;
  int filled = 0;
  while (filled < 8) {
    int take = static_cast<int>(bits);
    out = (out << take) | v;
    filled += take;
  }
  return out >> (filled - 8);
}

}  // namespace

HRESULT ReadBmpHeader(const uint8_t* data, size_t size, PictureHeader* header) {
  *header = PictureHeader{};
  BmpLayout l;
  HRESULT hr = ParseLayout(data, size, &l);
  if (FAILED(hr)) return hr;
  header->kind = PictureKind::Bmp;
  header->width = l.width;
  header->height = l.height;
  header->hasAlpha = false;
  return S_OK;
}

HRESULT DecodeBmp(const uint8_t* data, size_t size, Picture* out) {
  BmpLayout l;
  HRESULT hr = ParseLayout(data, size, &l);
  if (FAILED(hr)) return hr;
  if (!WithinPixelLimit(l.width, l.height)) return E_OUTOFMEMORY;
  // The pixels must all be there; the last row need not carry its padding.
  const uint64_t needed = l.stride * (l.height - 1) + (uint64_t{l.width} * l.bits + 7) / 8;
  if (l.pixelOffset > size || size - l.pixelOffset < needed) return E_FAIL;
  hr = AllocatePicture(out, l.width, l.height);
  if (FAILED(hr)) return hr;
  uint32_t palette[256];
  for (uint32_t& c : palette) c = 0xFF000000u;  // indices past the palette are black
  for (uint32_t i = 0; i < l.paletteCount; ++i) {
    const uint8_t* e = data + l.paletteOffset + i * l.paletteEntryBytes;
    palette[i] = 0xFF000000u | (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
  }
  const bool alpha = l.useMasks && l.masks[3] != 0;
  bool anyTranslucent = false;
  for (uint32_t y = 0; y < l.height; ++y) {
    const uint32_t fileRow = l.topDown ? y : l.height - 1 - y;
    const uint8_t* row = data + l.pixelOffset + fileRow * l.stride;
    uint32_t* o = out->Row(y);
    for (uint32_t x = 0; x < l.width; ++x) {
      uint32_t c;
      switch (l.bits) {
        case 1: c = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: c = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
        case 8: c = palette[row[x]]; break;
        case 24: c = 0xFF000000u | (uint32_t{row[x * 3 + 2]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3]; break;
        default: {
          uint32_t p = l.bits == 16 ? U16(row + x * 2) : U32(row + x * 4);
          if (!l.useMasks) {
            c = 0xFF000000u | (p & 0x00FFFFFFu);
          } else {
            uint32_t a = alpha ? Channel(p, l.masks[3]) : 255;
            anyTranslucent |= a != 255;
            c = (a << 24) | (Channel(p, l.masks[0]) << 16) | (Channel(p, l.masks[1]) << 8) | Channel(p, l.masks[2]);
          }
        }
      }
      o[x] = c;
    }
  }
  out->hasAlpha = anyTranslucent;
  return S_OK;
}

}  // namespace platform::imaging
