// PNG encoding through libpng into memory, and PNG files written whole.
#include "device/png_file.h"

#include <png.h>

#include <cstdio>

namespace device {
namespace {

// Encodes a picture with libpng into a byte string and writes that string to a file. RgbPicture
// cuts plain RGB bytes into rows, EncodePng has libpng hand its output to Append, which adds it to
// the caller's string, and WritePngFile stores the result. Encoding ends before the file is
// opened, so a refused picture leaves an existing file alone.
void Append(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

}  // namespace

PngPicture RgbPicture(int width, int height, const std::vector<uint8_t>& rgb) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.colourType = PNG_COLOR_TYPE_RGB;
  // For width 2 the stride is 6, so row 1 is bytes 6 to 11; rgb has to hold width * height * 3
  // bytes.
  size_t stride = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    p.rows.emplace_back(rgb.begin() + static_cast<long>(y * stride), rgb.begin() + static_cast<long>((y + 1) * stride));
  return p;
}

bool EncodePng(const PngPicture& picture, std::string* bytes) {
  bytes->clear();
  if (picture.width <= 0 || picture.height <= 0 || picture.rows.size() != static_cast<size_t>(picture.height))
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Rows and palette are copied before libpng may jump back here.
  std::vector<std::vector<uint8_t>> rows = picture.rows;
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  // libpng reports an error by jumping back here with a non-zero setjmp result, so one branch
  // serves both failed creation and failed encoding, and drops the bytes already appended.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    bytes->clear();
    return false;
  }
  png_set_write_fn(png, bytes, Append, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               picture.depth, picture.colourType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.colourType == PNG_COLOR_TYPE_PALETTE) {
    bool anyAlpha = false;
    for (const auto& e : picture.palette) {
      colours.push_back(png_color{e.r, e.g, e.b});
      alphas.push_back(e.a);
      anyAlpha |= e.a != 255;
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (anyAlpha) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // Makes all the Adam7 passes itself for an interlaced picture, so the rows are handed over once.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePngFile(const std::string& file, const PngPicture& picture, std::string* error) {
  std::string bytes;
  if (!EncodePng(picture, &bytes)) {
    *error = file + ": PNG encoding failed";
    return false;
  }
  FILE* f = std::fopen(file.c_str(), "wb");
  bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may be written out only by fclose, so its failure counts as a failed write.
  if (f && std::fclose(f) != 0) written = false;
  if (!written) *error = file + ": cannot be written";
  return written;
}

}  // namespace device
