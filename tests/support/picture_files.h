// Picture files made by the tests themselves: PNG through the device's PNG writer, JPEG
// through libjpeg-turbo, GIF through giflib and BMP by hand, from a pixel rule, in
// memory. Pixels are 0xAARRGGBB.
#pragma once

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/png_file.h"

namespace picture_files {

using Bytes = std::string;
using PixelRule = std::function<uint32_t(int x, int y)>;

// A smooth, colourful picture: every channel changes along x or y.
inline uint32_t Gradient(int x, int y, int w, int h) {
  // The last column divides out to exactly 255: for w = 5 the values are 0, 63, 127, 191 and 255.
  // A width of 1 divides by 1 instead of 0.
  uint32_t r = static_cast<uint32_t>(x * 255 / (w > 1 ? w - 1 : 1));
  uint32_t g = static_cast<uint32_t>(y * 255 / (h > 1 ? h - 1 : 1));
  // Blue follows the diagonal; x + y is at most w + h - 2, so it reaches 255 in the bottom right
  // corner.
  uint32_t b = static_cast<uint32_t>((x + y) * 255 / (w + h > 2 ? w + h - 2 : 1));
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

inline uint8_t R(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
inline uint8_t G(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
inline uint8_t B(uint32_t c) { return static_cast<uint8_t>(c); }
inline uint8_t A(uint32_t c) { return static_cast<uint8_t>(c >> 24); }

// ---- PNG ----
struct PngSpec {
  int width = 4;
  int height = 3;
  int colourType = PNG_COLOR_TYPE_RGB;  // also _RGBA, _GRAY, _GRAY_ALPHA, _PALETTE
  int depth = 8;                        // 16 for RGB(A) and grey; 1, 2, 4, 8 for palette and grey
  bool interlaced = false;
  // Palette pictures: entries taken from the pixels in order of first use (at most 256); alpha
  // below 255 gives a tRNS chunk. Grey pictures take the green channel.
};

// Packs the pixels into rows as the colour type and depth lay them out, then has the device's
// writer encode them. An empty result means that the encoder failed.
inline Bytes MakePng(const PngSpec& spec, const PixelRule& pixel) {
  device::PngPicture picture;
  picture.width = spec.width;
  picture.height = spec.height;
  picture.colourType = spec.colourType;
  picture.depth = spec.depth;
  picture.interlaced = spec.interlaced;
  std::vector<uint32_t> palette;
  // Returns the index of a known colour or appends a new one. The whole value is compared, so two
  // colours that differ only in alpha get separate entries.
  auto indexOf = [&palette](uint32_t c) {
    for (size_t i = 0; i < palette.size(); ++i)
      if (palette[i] == c) return static_cast<int>(i);
    palette.push_back(c);
    return static_cast<int>(palette.size() - 1);
  };
  const int channels = spec.colourType == PNG_COLOR_TYPE_RGB         ? 3
                       : spec.colourType == PNG_COLOR_TYPE_RGBA      ? 4
                       : spec.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                      : 1;
  const int bytesPer = spec.depth == 16 ? 2 : 1;
  // The rows must start as zeros, because pixels of less than a byte are added with OR below.
  picture.rows.assign(spec.height, std::vector<uint8_t>(spec.width * channels * bytesPer + 8, 0));
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) {
      uint32_t c = pixel(x, y);
      uint8_t* row = picture.rows[y].data();
      if (spec.colourType == PNG_COLOR_TYPE_PALETTE || (spec.colourType == PNG_COLOR_TYPE_GRAY && spec.depth < 8)) {
        // Grey keeps the top bits of the green channel: at depth 4 a green of 200 becomes 200 >> 4
        // = 12.
        int v = spec.colourType == PNG_COLOR_TYPE_PALETTE ? indexOf(c) : (G(c) >> (8 - spec.depth));
        int bitPos = x * spec.depth;
        // The leftmost pixel takes the highest bits of a byte. At depth 2, x = 5 starts at bit 10,
        // so it goes into byte 1, shifted left by 8 - 2 - 2 = 4.
        row[bitPos / 8] |= static_cast<uint8_t>(v << (8 - spec.depth - bitPos % 8));
        continue;
      }
      uint8_t values[4];
      int n = 0;
      if (channels >= 3) {
        values[n++] = R(c), values[n++] = G(c), values[n++] = B(c);
      } else {
        values[n++] = G(c);
      }
      if (channels == 4 || channels == 2) values[n++] = A(c);
      for (int k = 0; k < n; ++k) {
        if (bytesPer == 2) {
          row[(x * channels + k) * 2] = values[k];
          // The same byte twice stretches 0..255 over the full 16 bits: 128 becomes 0x8080 and 255
          // becomes 0xFFFF. Taking the high byte gives the 8-bit value back.
          row[(x * channels + k) * 2 + 1] = values[k];  // v * 257
        } else {
          row[x * channels + k] = values[k];
        }
      }
    }
  // The palette is complete only now, since indexOf collects it while the pixels are walked. For
  // the other colour types it is empty.
  for (uint32_t c : palette) picture.palette.push_back({R(c), G(c), B(c), A(c)});
  Bytes out;
  return device::EncodePng(picture, &out) ? out : Bytes();
}

// ---- JPEG ----
struct JpegSpec {
  int width = 16;
  int height = 16;
  bool progressive = false;
  bool grey = false;
  int quality = 95;
  int exifOrientation = 0;  // not 0: an APP1 Exif block with this orientation tag
  // CMYK inks stored inverted (as the usual writers do): the rule's red, green and blue as the
  // C, M and Y bytes and its alpha as the K byte, so that colour = byte x K / 255.
  bool cmyk = false;
};

// The calls keep libjpeg's order: error manager before create, input colour space before the
// defaults, quality and progression after them. The standard error manager ends the process on a
// fatal error, so there is no failure result.
inline Bytes MakeJpeg(const JpegSpec& spec, const PixelRule& pixel) {
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  // With a null buffer and size 0 the library allocates the memory itself, and the caller has to
  // free it.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = spec.width;
  c.image_height = spec.height;
  // Grey wins when both grey and cmyk are set, here and in the row loop below.
  c.input_components = spec.grey ? 1 : spec.cmyk ? 4 : 3;
  c.in_color_space = spec.grey ? JCS_GRAYSCALE : spec.cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults also choose the colour space of the file from the input: RGB is stored as YCbCr,
  // while CMYK stays CMYK.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, spec.quality, TRUE);
  if (spec.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  if (spec.exifOrientation) {
    // "Exif\0\0", a little-endian TIFF header and one IFD entry: tag 0x0112 (orientation), SHORT.
    const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
                            static_cast<uint8_t>(spec.exifOrientation), 0, 0, 0, 0, 0, 0, 0};
    // A marker may only be written between the start of compression and the first scan line. The
    // directory offset 8 in the block counts from the "II", not from "Exif".
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
  }
  // Four bytes a pixel is room for the widest case, CMYK; grey and RGB rows use only the front
  // part.
  std::vector<uint8_t> row(spec.width * 4);
  while (c.next_scanline < c.image_height) {
    int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < spec.width; ++x) {
      uint32_t p = pixel(x, y);
      if (spec.grey) {
        row[x] = G(p);
      } else if (spec.cmyk) {
        row[x * 4] = R(p), row[x * 4 + 1] = G(p), row[x * 4 + 2] = B(p), row[x * 4 + 3] = A(p);
      } else {
        row[x * 3] = R(p), row[x * 3 + 1] = G(p), row[x * 3 + 2] = B(p);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Finishing has set buffer and size to their final values, and destroying the compressor does
  // not free the buffer. The bytes are copied out before free.
  Bytes out(reinterpret_cast<const char*>(buffer), size);
  free(buffer);
  return out;
}

// The JPEG as libjpeg-turbo decodes it (0xFFRRGGBB), scaled by 1/denominator.
inline std::vector<uint32_t> DecodeJpegDirectly(const Bytes& file, int* width, int* height, int denominator = 1) {
  jpeg_decompress_struct d;
  jpeg_error_mgr errors;
  d.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&d, TRUE);
  // The bytes B, G, R, A read as a little-endian 32-bit number give 0xAARRGGBB, with alpha filled
  // as 255. This is set after the header is read, because reading it sets the defaults.
  d.out_color_space = JCS_EXT_BGRA;
  d.scale_num = 1;
  // The library rounds scaled sizes up: a width of 17 with denominator 2 gives 9. The output size
  // is therefore read only after the start call.
  d.scale_denom = denominator;
  jpeg_start_decompress(&d);
  *width = static_cast<int>(d.output_width);
  *height = static_cast<int>(d.output_height);
  std::vector<uint32_t> out(size_t(*width) * *height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = reinterpret_cast<JSAMPROW>(out.data() + size_t(d.output_scanline) * *width);
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

// ---- GIF ----
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indices;  // width x height
  // With -1, disposal and transparent are not written either, as they travel in the same block.
  int delay = -1;                // hundredths; -1: no graphic control block
  int disposal = 0;
  int transparent = -1;
  bool interlaced = false;
};

// giflib takes a count other than the requested length as a failed write, so the full length is
// returned.
inline int GifWrite(GifFileType* file, const GifByteType* data, int length) {
  static_cast<Bytes*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// A GIF of a width x height screen with a global palette of colours 0xRRGGBB.
inline Bytes MakeGif(int width, int height, const std::vector<uint32_t>& palette, const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* file = EGifOpen(&out, GifWrite, &error);
  if (!file) return {};
  // A GIF colour table holds a power of two of entries, and GifMakeMapObject refuses other counts.
  // Five colours give a table of 8, with the last three black.
  int size = 2;
  while (size < static_cast<int>(palette.size())) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  for (int i = 0; i < size; ++i) {
    uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    map->Colors[i] = GifColorType{R(c), G(c), B(c)};
  }
  // Selects GIF89a, the version that has graphic control blocks. It has to precede the screen
  // descriptor, which writes the version into the file.
  EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, width, height, 8, 0, map);
  for (const GifFrame& f : frames) {
    if (f.delay >= 0) {
      GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      // A graphic control block applies to the image that follows it, so it is written before the
      // image descriptor.
      EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(file, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
    std::vector<int> order;
    if (f.interlaced) {
      // The library writes lines in the order they are handed over, so interlaced rows must be
      // sorted here. A height of 5 gives the rows 0, 4, 2, 1, 3.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < f.height; y += step[p]) order.push_back(y);
    } else {
      for (int y = 0; y < f.height; ++y) order.push_back(y);
    }
    for (int y : order) {
      // EGifPutLine needs a writable line and may mask its values in place, so it gets a copy. The
      // frame must hold width x height indices.
      std::vector<GifPixelType> line(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
      EGifPutLine(file, line.data(), f.width);
    }
  }
  // Closing writes the last bytes through GifWrite, so out is complete only after it. The screen
  // descriptor took its own copy of the map, which is why this one is freed separately.
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return out;
}

// ---- BMP ----
struct BmpSpec {
  int width = 3;
  int height = 2;
  int bits = 24;          // 16, 24, 32
  bool topDown = false;
  bool zeroSizes = false;  // bfSize and biSizeImage 0
  bool zeroOffset = false; // bfOffBits 0
  uint32_t masks[4] = {0, 0, 0, 0};  // bit fields (BI_BITFIELDS when red is not 0); alpha in [3]
};

inline void Put16(Bytes* b, uint32_t v) { b->push_back(char(v & 255)), b->push_back(char((v >> 8) & 255)); }
inline void Put32(Bytes* b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// Pixels go through the masks (or 555 / 888) with truncation.
inline Bytes MakeBmp(const BmpSpec& s, const PixelRule& pixel) {
  const bool fields = s.masks[0] != 0;
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  const uint32_t stride = (uint32_t(s.width) * s.bits + 31) / 32 * 4;
  // All four masks are written even when the alpha mask is 0, so the pixels start at 54 without
  // masks and at 70 with them.
  const uint32_t masksBytes = fields ? 16 : 0;
  const uint32_t offset = 14 + 40 + masksBytes;
  Bytes b = "BM";
  Put32(&b, s.zeroSizes ? 0 : offset + stride * s.height);
  Put32(&b, 0);
  Put32(&b, s.zeroOffset ? 0 : offset);
  Put32(&b, 40);
  Put32(&b, uint32_t(s.width));
  // A negative height marks rows stored from the top down; the row loop below follows the same
  // flag.
  Put32(&b, uint32_t(s.topDown ? -s.height : s.height));
  Put16(&b, 1);
  Put16(&b, uint32_t(s.bits));
  Put32(&b, fields ? (s.masks[3] ? 6 : 3) : 0);
  Put32(&b, s.zeroSizes ? 0 : stride * s.height);
  Put32(&b, 2835), Put32(&b, 2835), Put32(&b, 0), Put32(&b, 0);
  if (fields)
    for (uint32_t m : s.masks) Put32(&b, m);
  // Fits an 8-bit value into a mask. For 0xF800 the shift is 11 and the width 5 bits, so 200
  // becomes 25 and then 0xC800. A zero mask returns early, because counting its trailing zeros is
  // undefined.
  auto through = [](uint32_t value8, uint32_t mask) {
    if (!mask) return 0u;
    uint32_t shift = __builtin_ctz(mask), bits = __builtin_popcount(mask);
    uint32_t v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (v << shift) & mask;
  };
  for (int r = 0; r < s.height; ++r) {
    // Without topDown the first row in the file is the bottom one of the picture.
    int y = s.topDown ? r : s.height - 1 - r;
    Bytes row;
    for (int x = 0; x < s.width; ++x) {
      uint32_t c = pixel(x, y);
      if (s.bits == 24) {
        row.push_back(char(B(c))), row.push_back(char(G(c))), row.push_back(char(R(c)));
        continue;
      }
      uint32_t p;
      if (fields)
        p = through(R(c), s.masks[0]) | through(G(c), s.masks[1]) | through(B(c), s.masks[2]) | through(A(c), s.masks[3]);
      else if (s.bits == 16)
        p = (uint32_t(R(c) >> 3) << 10) | (uint32_t(G(c) >> 3) << 5) | (B(c) >> 3);
      else
        p = c & 0xFFFFFF;
      if (s.bits == 16)
        Put16(&row, p);
      else
        Put32(&row, p);
    }
    // Fills the row up to the stride with zeros: 3 pixels of 16 bits are 6 bytes and become 8.
    row.resize(stride, 0);
    b += row;
  }
  return b;
}

}  // namespace picture_files
