// The device's limits of the Imaging API: the largest picture it decodes and how
// often a frame decode asks to be called again (E_PENDING) before it delivers.
//
// Both are profile values of the phone. Until the device's profile carries them, the defaults
// below hold and tests set their own with the setters (the values are process-wide).
#pragma once

#include <cstdint>

namespace platform::imaging {

// Pictures of more pixels than this (width x height of the picture itself) fail with
// E_OUTOFMEMORY before any pixel memory is allocated. 16 megapixels: a camera picture of the
// phone's time decodes, a picture whose pixels would not fit the phone's memory does not.
constexpr uint64_t kDefaultPixelLimit = uint64_t{16} << 20;

uint64_t PixelLimit();
void SetPixelLimit(uint64_t pixels);
// True when a picture of width x height is within the limit (64-bit arithmetic).
bool WithinPixelLimit(uint64_t width, uint64_t height);

// IImageDecoder::Decode returns E_PENDING this many times for each frame before it delivers.
uint32_t DecodePendingCount();
void SetDecodePendingCount(uint32_t count);

}  // namespace platform::imaging
