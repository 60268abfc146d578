// Screen block creation, the orientation mapping and PNG snapshots.
#include "device/screen_memory.h"

#include <fcntl.h>
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace device {

void PixelToRgb(uint16_t p, int pixelFormat, uint8_t rgb[3]) {
  if (pixelFormat == 2) {
    uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  } else {
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  }
}

ScreenMemory::~ScreenMemory() {
  if (header_) munmap(header_, size_);
}

bool ScreenMemory::Create(const std::string& path, int nativeWidth, int nativeHeight, int pixelFormat,
                          int orientation, std::string* error) {
  size_ = wire::kScreenPixelOffset + static_cast<size_t>(nativeWidth) * static_cast<size_t>(nativeHeight) * 2;
  std::string tmp = path + ".new";
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    if (fd >= 0) ::close(fd);
    *error = path + ": cannot create the screen memory";
    return false;
  }
  void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    *error = path + ": cannot map the screen memory";
    return false;
  }
  header_ = static_cast<wire::ScreenHeader*>(p);
  header_->nativeWidth = static_cast<uint32_t>(nativeWidth);
  header_->nativeHeight = static_cast<uint32_t>(nativeHeight);
  header_->pixelFormat = static_cast<uint32_t>(pixelFormat);
  header_->orientation = static_cast<uint32_t>(orientation);
  header_->displayPower = 1;
  header_->presentCount = 0;
  header_->surfaceLost = 0;
  pixels_ = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(p) + wire::kScreenPixelOffset);
  header_->magic = wire::kScreenBlockMagic;
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    *error = path + ": cannot publish the screen memory";
    return false;
  }
  return true;
}

int ScreenMemory::width() const {
  int o = orientation();
  return (o == 1 || o == 4) ? nativeHeight() : nativeWidth();
}

int ScreenMemory::height() const {
  int o = orientation();
  return (o == 1 || o == 4) ? nativeWidth() : nativeHeight();
}

void ScreenMemory::ToNative(int x, int y, int* col, int* row) const {
  int wn = nativeWidth(), hn = nativeHeight();
  switch (orientation()) {
    case 1:
      *col = y;
      *row = hn - 1 - x;
      break;
    case 2:
      *col = wn - 1 - x;
      *row = hn - 1 - y;
      break;
    case 4:
      *col = wn - 1 - y;
      *row = x;
      break;
    default:
      *col = x;
      *row = y;
      break;
  }
}

bool ScreenMemory::Pixel(int x, int y, uint8_t rgb[3]) const {
  if (!header_ || x < 0 || y < 0 || x >= width() || y >= height()) return false;
  int col, row;
  ToNative(x, y, &col, &row);
  PixelToRgb(pixels_[static_cast<size_t>(row) * nativeWidth() + col], static_cast<int>(header_->pixelFormat), rgb);
  return true;
}

void ScreenMemory::Rgb(std::vector<uint8_t>* rgb, int* w, int* h, bool native) const {
  *w = native ? nativeWidth() : width();
  *h = native ? nativeHeight() : height();
  rgb->assign(static_cast<size_t>(*w) * *h * 3, 0);
  if (!header_) return;
  int fmt = static_cast<int>(header_->pixelFormat);
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x) {
      int col = x, row = y;
      if (!native) ToNative(x, y, &col, &row);
      PixelToRgb(pixels_[static_cast<size_t>(row) * nativeWidth() + col], fmt,
                 &(*rgb)[(static_cast<size_t>(y) * *w + x) * 3]);
    }
}

bool ScreenMemory::WritePng(const std::string& file, bool native, std::string* error) const {
  std::vector<uint8_t> rgb;
  int w, h;
  Rgb(&rgb, &w, &h, native);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    *error = file + ": cannot be written";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    *error = file + ": PNG encoding failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * w * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) {
    *error = file + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace device
