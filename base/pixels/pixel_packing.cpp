// The packing loop, vectorised (GCC vectorises only at -O3) and built per CPU.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

#include "base/pixels/pixel_packing.h"

#include <type_traits>

#include "base/pixels/hot_loops.h"

namespace base {

// The shifts as constants for the two formats, so that the loop vectorises; any other pair
// (no display has one) in the same formula.
KELO_HOT_LOOP void PackBgrRow(uint16_t* __restrict d, const uint8_t* __restrict bgr, size_t n, uint32_t redShift,
                              uint32_t greenDrop) {
  const auto pack = [&](auto red, auto drop) KELO_INLINE_LAMBDA {
    for (size_t x = 0; x < n; ++x)
      d[x] = static_cast<uint16_t>(((uint32_t(bgr[3 * x + 2] >> 3) & 0xFF) << red) |
                                   ((uint32_t(bgr[3 * x + 1] >> drop) & 0xFF) << 5) | (uint32_t(bgr[3 * x] >> 3) & 0xFF));
  };
  if (redShift == 11 && greenDrop == 2)
    pack(std::integral_constant<uint32_t, 11>{}, std::integral_constant<uint32_t, 2>{});
  else if (redShift == 10 && greenDrop == 3)
    pack(std::integral_constant<uint32_t, 10>{}, std::integral_constant<uint32_t, 3>{});
  else
    pack(redShift, greenDrop);
}

}  // namespace base
