// Screen block creation, the orientation mapping and PNG snapshots.
#include "device/screen_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "device/png_file.h"

namespace device {

// Creates the file-backed shared block that holds the screen and turns its 16-bit pixels into RGB
// for viewing. Pixels are stored in native rows whatever the orientation; turning happens only
// when they are read or addressed, through the one mapping in NativeOf. Create has to succeed
// before there are pixels to read, and until then the sizes are 0. Live reads and snapshots share
// PixelsToRgb, so both are turned alike.
void PixelToRgb(uint16_t p, wire::PixelFormat pixelFormat, uint8_t rgb[3]) {
  if (pixelFormat == wire::PixelFormat::Rgb555) {
    uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    // Repeating the top bits in the low ones stretches 0..31 over the full 0..255: 31 gives 248 |
    // 7 = 255, and 16 gives 128 | 4 = 132.
    rgb[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  } else {
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    // Six bits of green need only two more: 63 gives 252 | 3 = 255.
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  }
}

ScreenMemory::~ScreenMemory() {
  if (header_) munmap(header_, size_);
}

bool ScreenMemory::Create(const std::string& path, int nativeWidth, int nativeHeight, wire::PixelFormat pixelFormat,
                          wire::Orientation orientation, std::string* error) {
  // Two bytes a pixel after the header area, so 240 x 320 takes 153600 bytes of pixels. The
  // destructor unmaps this same size.
  size_ = wire::kScreenPixelOffset + static_cast<size_t>(nativeWidth) * static_cast<size_t>(nativeHeight) * 2;
  // The block is built under a temporary name and renamed when complete, so opening the final path
  // never finds a half-filled header.
  std::string tmp = path + ".new";
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Growing the truncated file fills it with zeros, so the screen starts out black.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    if (fd >= 0) ::close(fd);
    *error = path + ": cannot create the screen memory";
    return false;
  }
  // MAP_SHARED makes writes visible to other processes mapping the file. The mapping outlives the
  // descriptor, which can be closed at once.
  void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    *error = path + ": cannot map the screen memory";
    return false;
  }
  // From here the destructor owns the mapping, even if the rename below fails.
  header_ = static_cast<wire::ScreenHeader*>(p);
  header_->nativeWidth = static_cast<uint32_t>(nativeWidth);
  header_->nativeHeight = static_cast<uint32_t>(nativeHeight);
  header_->pixelFormat = pixelFormat;
  header_->orientation = orientation;
  header_->displayPower = wire::DisplayPower::On;
  header_->presentCount = 0;
  header_->surfaceLost = 0;
  header_->recordFrames = 0;
  pixels_ = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(p) + wire::kScreenPixelOffset);
  // Set after the other fields, so the magic marks a header that is already filled in.
  header_->magic = wire::kScreenBlockMagic;
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    *error = path + ": cannot publish the screen memory";
    return false;
  }
  return true;
}

namespace {

// A quarter turn swaps width and height; a half turn keeps them.
bool Turned(wire::Orientation o) { return o == wire::Orientation::Turned90 || o == wire::Orientation::Turned270; }

// Native (column, row) of the viewed pixel (x, y) of a native wn x hn screen in orientation o.
void NativeOf(wire::Orientation o, int wn, int hn, int x, int y, int* col, int* row) {
  // On a native 240 x 320 screen, Turned90 is viewed as 320 x 240: viewed (0, 0) is column 0, row
  // 319, and viewed (319, 239) is column 239, row 0.
  switch (o) {
    case wire::Orientation::Turned90:
      *col = y;
      *row = hn - 1 - x;
      break;
    case wire::Orientation::Turned180:
      *col = wn - 1 - x;
      *row = hn - 1 - y;
      break;
    case wire::Orientation::Turned270:
      *col = wn - 1 - y;
      *row = x;
      break;
    default:
      *col = x;
      *row = y;
      break;
  }
}

// Native pixels as 8-bit RGB rows, turned as the viewer sees them unless `native`.
void PixelsToRgb(const uint16_t* pixels, int wn, int hn, wire::PixelFormat fmt, wire::Orientation o, bool native,
                 std::vector<uint8_t>* rgb, int* w, int* h) {
  *w = native || !Turned(o) ? wn : hn;
  *h = native || !Turned(o) ? hn : wn;
  // Sized and zeroed first, so a null source still yields a black picture of the right size.
  rgb->assign(static_cast<size_t>(*w) * *h * 3, 0);
  if (!pixels) return;
  for (int y = 0; y < *h; ++y)
    for (int x = 0; x < *w; ++x) {
      int col = x, row = y;
      if (!native) NativeOf(o, wn, hn, x, y, &col, &row);
      // The source steps by native rows of wn pixels and the target by rows of *w, which differ
      // after a quarter turn.
      PixelToRgb(pixels[static_cast<size_t>(row) * wn + col], fmt, &(*rgb)[(static_cast<size_t>(y) * *w + x) * 3]);
    }
}

}  // namespace

int ScreenMemory::width() const { return Turned(orientation()) ? nativeHeight() : nativeWidth(); }

int ScreenMemory::height() const { return Turned(orientation()) ? nativeWidth() : nativeHeight(); }

void ScreenMemory::ToNative(int x, int y, int* col, int* row) const {
  NativeOf(orientation(), nativeWidth(), nativeHeight(), x, y, col, row);
}

bool ScreenMemory::Pixel(int x, int y, uint8_t rgb[3]) const {
  // The bounds are the turned ones, because x and y are viewed coordinates; they must hold before
  // ToNative, which checks nothing.
  if (!header_ || x < 0 || y < 0 || x >= width() || y >= height()) return false;
  int col, row;
  ToNative(x, y, &col, &row);
  PixelToRgb(pixels_[static_cast<size_t>(row) * nativeWidth() + col], header_->pixelFormat, rgb);
  return true;
}

void ScreenMemory::Rgb(std::vector<uint8_t>* rgb, int* w, int* h, bool native) const {
  // Before Create the sizes are 0, so the format chosen here is never applied and the result is
  // empty.
  const wire::PixelFormat fmt = header_ ? header_->pixelFormat : wire::PixelFormat::Rgb565;
  PixelsToRgb(header_ ? pixels_ : nullptr, nativeWidth(), nativeHeight(), fmt, orientation(), native, rgb, w, h);
}

bool ScreenMemory::WritePng(const std::string& file, bool native, std::string* error) const {
  std::vector<uint8_t> rgb;
  int w, h;
  Rgb(&rgb, &w, &h, native);
  return WritePngFile(file, RgbPicture(w, h, rgb), error);
}

// The orientation and format are copied with the pixels, so a later turn of the screen does not
// change how the snapshot is shown. Without a block it stays at its defaults, with no pixels.
ScreenSnapshot ScreenMemory::Snapshot() const {
  ScreenSnapshot s;
  if (!header_) return s;
  s.nativeWidth = nativeWidth();
  s.nativeHeight = nativeHeight();
  s.pixelFormat = header_->pixelFormat;
  s.orientation = orientation();
  s.pixels.assign(pixels_, pixels_ + static_cast<size_t>(s.nativeWidth) * s.nativeHeight);
  return s;
}

bool WriteSnapshotPng(const ScreenSnapshot& snapshot, const std::string& file, std::string* error) {
  std::vector<uint8_t> rgb;
  int w, h;
  PixelsToRgb(snapshot.pixels.empty() ? nullptr : snapshot.pixels.data(), snapshot.nativeWidth,
              snapshot.nativeHeight, snapshot.pixelFormat, snapshot.orientation, false, &rgb, &w, &h);
  return WritePngFile(file, RgbPicture(w, h, rgb), error);
}

}  // namespace device
