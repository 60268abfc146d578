// How the hot pixel loops are built: per-CPU clones and always-inlined helpers.
#pragma once

// Multiversioning with GCC on x86-64, the compiler of the programs. Left out under
// AddressSanitizer and ThreadSanitizer (the clones' resolvers run at load time, before their
// runtimes are set up)
// and with clang, whose version here leaves the clones of C++ functions unresolved at link
// time (the fuzzers are built with it).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__has_attribute)
#if __has_attribute(target_clones) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KELO_HOT_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "sse4.2", "default")))
#endif
#endif
#ifndef KELO_HOT_LOOP
#define KELO_HOT_LOOP
#endif

// The helpers and lambdas of the hot loops are always inlined: a body left out of line would
// be built for the baseline only, not for the vector extensions of the clone that calls it.
#if defined(__GNUC__)
#define KELO_INLINE __attribute__((always_inline)) inline
#define KELO_INLINE_LAMBDA __attribute__((always_inline))
#else
#define KELO_INLINE inline
#define KELO_INLINE_LAMBDA
#endif
