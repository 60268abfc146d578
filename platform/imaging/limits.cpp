// The Imaging API's pixel limit and E_PENDING count.
#include "platform/imaging/limits.h"

#include <atomic>

namespace platform::imaging {
namespace {

// Two process-wide atomics, each read and written on its own, so a limit changed while pictures
// are being decoded applies from the next check on.
std::atomic<uint64_t> g_pixelLimit{kDefaultPixelLimit};
std::atomic<uint32_t> g_pendingCount{0};

}  // namespace

uint64_t PixelLimit() { return g_pixelLimit.load(); }
void SetPixelLimit(uint64_t pixels) { g_pixelLimit.store(pixels); }

bool WithinPixelLimit(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0) return true;
  // With both sides at most 2^32 - 1, the product below fits 64 bits.
  if (width > UINT32_MAX || height > UINT32_MAX) return false;
  return width * height <= PixelLimit();
}

uint32_t DecodePendingCount() { return g_pendingCount.load(); }
void SetDecodePendingCount(uint32_t count) { g_pendingCount.store(count); }

}  // namespace platform::imaging
