// The cropped wallpaper as a 24-bit BMP: a 54-byte header, then the rows bottom-up, blue,
// green, red, each row padded with zeros to a multiple of four bytes. The file is written
// under a temporary name and put in place only when complete.
#include <cstdlib>
#include <cstring>
#include <string>

#include "chooser/picture/picture_ops.h"
#include "library/replace_file.h"
#include "library/transform_source.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"

namespace {

void Put16(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v), at[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* at, uint32_t v) {
  Put16(at, v);
  Put16(at + 2, v >> 16);
}

bool WriteAll(HANDLE file, const void* bytes, DWORD count) {
  DWORD written = 0;
  return WriteFile(file, bytes, count, &written, nullptr) && written == count;
}

bool WriteBmpFile(HANDLE file, const Surface* surface, const Display* display) {
  uint8_t header[54] = {'B', 'M'};
  Put32(header + 10, 54);
  Put32(header + 14, 40);
  Put32(header + 18, uint32_t(surface->width));
  Put32(header + 22, uint32_t(surface->height));
  Put16(header + 26, 1);
  Put16(header + 28, 24);
  if (!WriteAll(file, header, sizeof header)) return false;
  const size_t rowBytes = (size_t(surface->width) * 3 + 3) & ~size_t(3);
  auto* row = static_cast<uint8_t*>(std::calloc(rowBytes, 1));
  if (!row) return false;
  bool ok = true;
  for (int32_t y = surface->height - 1; ok && y >= 0; --y) {
    const uint16_t* in = surface->pixels + size_t(y) * size_t(surface->width);
    for (int32_t x = 0; x < surface->width; ++x) PixelToBgr(display, in[x], row + size_t(x) * 3);
    ok = WriteAll(file, row, DWORD(rowBytes));
  }
  std::free(row);
  return ok && FlushFileBuffers(file);
}

}  // namespace

void PixelToBgr(const Display* display, uint16_t p, uint8_t* bgr) {
  // Five bits of red at redShift (11 or 10), green of 6 or 5 bits at 5, five bits of blue.
  const uint32_t greenBits = 8 - display->greenDrop;
  bgr[0] = uint8_t((p & 0x1F) << 3);
  bgr[1] = uint8_t(((p >> 5) & ((1u << greenBits) - 1)) << display->greenDrop);
  bgr[2] = uint8_t(((p >> display->redShift) & 0x1F) << 3);
}

bool SaveSurfaceBmp(const Surface* surface, const Display* display, const WCHAR* path) {
  if (!TransformReadable(surface) || !path) return false;
  const std::u16string temporary = std::u16string(path) + u".new";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteBmpFile(file, surface, display);
  const bool closed = CloseHandle(file);
  if (!written || !closed) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  // The old picture is set aside only once the new one is complete, and comes back when
  // the new one cannot take its place.
  return ReplaceFileWith(temporary.c_str(), path);
}
