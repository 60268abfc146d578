// MulDiv and the phone's pseudo-random generator.
#include "platform/kernel/arithmetic.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<uint32_t> g_randState{1};  // as after srand(1)
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  int64_t quotient = product / c;
  int64_t remainder = product % c;
  // Half away from zero: twice the remainder reaching the divisor moves one step outwards.
  int64_t twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
  int64_t divisor = c < 0 ? -static_cast<int64_t>(c) : c;
  if (twiceRemainder >= divisor) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
  if (quotient > INT32_MAX || quotient < INT32_MIN) return -1;
  return static_cast<int>(quotient);
}

namespace platform {

int Rand() {
  uint32_t state = g_randState.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = state * 214013u + 2531011u;
  } while (!g_randState.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

void SRand(unsigned int seed) { g_randState.store(seed, std::memory_order_relaxed); }

}  // namespace platform
