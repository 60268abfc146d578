// A 64-bit fingerprint of runs of bytes: which bytes, in which order, in which runs. Frames
// that are kept tell their draws apart by it (frame_recording.h), so it reads the pixels of
// every draw of every frame and has to go at the speed of reading them.
//
// The bytes are taken 32 at a time (a stripe; the last bytes of a run are padded with zeros
// and the count of bytes tells them apart). Stripe i goes into two of eight 128-bit lanes
// (2 (i mod 4) and the one after), each of which takes one AES round keyed with its 16 bytes:
// lane = MixColumns(ShiftRows(SubBytes(lane))) ^ bytes. The round is a permutation of the lane,
// so a changed byte changes the lane, and the rounds that follow spread it, so that what comes
// after cannot cancel it but by chance. The value folds the lanes, the count of stripes and of
// bytes through further rounds. A changed input gives the same value with a chance of about
// 2^-64.
//
// The rounds are the processor's AES instructions where it has them (256 bits wide, or 128),
// or the same rounds computed portably: all give the same values.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kFingerprintLanes = 8;

struct Fingerprint {
  explicit Fingerprint(uint64_t seed);
  void Add(const void* data, size_t n);
  uint64_t Value() const;

  alignas(32) uint8_t lanes[kFingerprintLanes][16];
  uint64_t stripes = 0;  // stripes taken so far
  uint64_t bytes = 0;
};

// How the AES rounds are computed: 256-bit instructions, 128-bit instructions, or without them.
enum class FingerprintRounds : uint8_t { Wide, Narrow, Portable };

// The fastest rounds this processor has; fingerprints use them unless told otherwise.
FingerprintRounds BestFingerprintRounds();
// Fingerprints use `rounds` from now on (to compare the forms); false, and nothing changed, when
// this processor cannot compute them.
bool UseFingerprintRounds(FingerprintRounds rounds);
