// The fingerprint's forms: AES instructions 256 and 128 bits wide and the portable rounds
// give the same values, whatever the lengths of the runs and where they start.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "library/fingerprint.h"

namespace {

// Fingerprints of the runs `lengths` taken one after the other from `bytes` at `offset`.
uint64_t Of(const std::vector<uint8_t>& bytes, size_t offset, const std::vector<size_t>& lengths, uint64_t seed) {
  Fingerprint f(seed);
  size_t at = offset;
  for (size_t n : lengths) {
    f.Add(bytes.data() + at, n);
    at += n;
  }
  return f.Value();
}

struct RoundsRestored {
  ~RoundsRestored() { UseFingerprintRounds(BestFingerprintRounds()); }
};

TEST(Fingerprint, EveryFormOfTheRoundsGivesThePortableValues) {
  std::mt19937 rng(11);
  std::vector<uint8_t> bytes(20000);
  for (uint8_t& b : bytes) b = uint8_t(rng());
  // Runs shorter than a stripe, across the four-stripe blocks, long ones; starts off alignment.
  const std::vector<std::vector<size_t>> runs = {
      {}, {1}, {31}, {32}, {33}, {96}, {127}, {128}, {129}, {4103}, {5, 64, 3, 200}, {32, 32, 32, 32, 32},
      {1, 1, 1, 1, 1, 1, 1, 1, 1}, {640, 17, 4096, 31, 2048}, {19000},
  };
  RoundsRestored restore;
  ASSERT_TRUE(UseFingerprintRounds(FingerprintRounds::Portable));
  std::vector<uint64_t> portable;
  for (const auto& lengths : runs)
    for (size_t offset : {0, 3, 16})
      for (uint64_t seed : {0, 9}) portable.push_back(Of(bytes, offset, lengths, seed));
  // The portable values are fingerprints at all: runs of other bytes give other values.
  for (size_t i = 2 * 3; i < portable.size(); i += 2 * 3) EXPECT_NE(portable[i], portable[i - 2 * 3]) << i;
  for (FingerprintRounds rounds : {FingerprintRounds::Narrow, FingerprintRounds::Wide}) {
    if (!UseFingerprintRounds(rounds)) continue;  // this processor lacks them
    size_t i = 0;
    for (const auto& lengths : runs)
      for (size_t offset : {0, 3, 16})
        for (uint64_t seed : {0, 9})
          EXPECT_EQ(Of(bytes, offset, lengths, seed), portable[i++])
              << "rounds " << int(rounds) << ", " << lengths.size() << " runs from " << offset << ", seed " << seed;
  }
}

}  // namespace
