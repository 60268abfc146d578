// MulDiv's rounding and overflow, and the phone's pseudo-random generator.
#include "platform/kernel/arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One row of the table: MulDiv(a, b, c) must give want. A want of -1 is ambiguous, since it marks
// a refused call but is also a true quotient: -1 * 1 / 2 is -0.5, which rounds away from zero to
// -1.
struct MulDivCase {
  int a, b, c, want;
};

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesOverflow) {
  const MulDivCase cases[] = {
      {10, 3, 4, 8},     // 7.5
      {-10, 3, 4, -8},   // -7.5
      {10, -3, 4, -8},
      {-10, -3, 4, 8},
      {10, 3, -4, -8},
      {-10, 3, -4, 8},
      {5, 1, 2, 3},      // 2.5
      {7, 1, 3, 2},      // 2.33
      {8, 1, 3, 3},      // 2.67
      {-8, 1, 3, -3},
      {1, 1, 3, 0},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {0, 5, 7, 0},
      {100, 240, 100, 240},
      {480, 100, 240, 200},
      {65536, 65536, 65536, 65536},          // the product needs 64 bits
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MIN, 1, 1, INT32_MIN},
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {7, 3, 0, -1},                         // a zero divisor
      {0, 0, 0, -1},
      {INT32_MAX, 2, 1, -1},                 // too large for 32 bits
      {INT32_MIN, -1, 1, -1},
      {100000, 100000, 3, -1},
      {INT32_MAX, 2, 2, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want);
  }
}

TEST(Rand, FirstValuesAfterSrandOne) {
  srand(1);
  const int want[] = {41, 18467, 6334, 26500, 19169, 15724};
  for (int w : want) EXPECT_EQ(rand(), w);
}

TEST(Rand, FollowsTheLinearGeneratorForAnySeed) {
  for (uint32_t seed : {0u, 12345u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    srand(seed);
    uint32_t state = seed;
    for (int i = 0; i < 1000; ++i) {
      // A second copy of the generator runs beside the real one. The unsigned type matters,
      // because the product must wrap modulo 2^32. From seed 0 the state becomes 2531011, and its
      // bits 16 to 30 give 38, the first value expected below.
      state = state * 214013u + 2531011u;
      int want = static_cast<int>((state >> 16) & 0x7FFF);
      ASSERT_EQ(rand(), want) << "value " << i;
    }
  }
  srand(0);
  EXPECT_EQ(rand(), 38);
  EXPECT_EQ(rand(), 7719);
}

TEST(Rand, MacrosNameThePlatformGenerator) {
  // rand and srand are the platform's, one state for the process.
  platform::SRand(7);
  // Seeding through one name and drawing through the other gives equal values only if both names
  // reach the same state.
  int first = rand();
  srand(7);
  EXPECT_EQ(platform::Rand(), first);
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 0x7FFF);
}

}  // namespace
