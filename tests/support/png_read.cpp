// PNG reading with libpng's simplified interface.
#include "tests/support/png_read.h"

#include <png.h>

#include <cstring>

namespace testing_support {

namespace {

// The file in `format` (PNG_FORMAT_RGB or PNG_FORMAT_RGBA) into `pixels`.
bool ReadPngAs(const std::string& file, uint32_t format, int* width, int* height, std::vector<uint8_t>* pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng expects a zeroed structure with the version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = format;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  pixels->assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows without padding, as the At functions expect.
  if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

bool ReadPng(const std::string& file, RgbImage* out) {
  return ReadPngAs(file, PNG_FORMAT_RGB, &out->width, &out->height, &out->rgb);
}

bool ReadPngRgba(const std::string& file, RgbaImage* out) {
  return ReadPngAs(file, PNG_FORMAT_RGBA, &out->width, &out->height, &out->rgba);
}

// Decodes the whole picture, so a file with a good header but broken pixel data also gives 0 × 0.
ImageSize PngSize(const std::string& file) {
  RgbImage image;
  ImageSize size;
  if (ReadPng(file, &image)) size = {image.width, image.height};
  return size;
}

}  // namespace testing_support
