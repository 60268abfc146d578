// MulDiv and the phone's pseudo-random generator.
//
// rand/srand: the phone's C library generator (state = state * 214013 + 2531011,
// result = bits 16..30 of the state), one state for the whole process, starting as
// after srand(1). The host's C library has its own rand and srand, so ours are
// platform::Rand and platform::SRand, and the macros below let the system's code call
// rand() and srand() as it does on the phone. The standard headers that mention rand
// are included first, so that the macros never rewrite their declarations.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <stdlib.h>

#include "platform/kernel/types.h"

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is 0 or the
// result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

namespace platform {

int Rand();
void SRand(unsigned int seed);

}  // namespace platform

#define rand platform::Rand
#define srand platform::SRand
