// The fingerprint of runs of bytes in AES rounds (fingerprint.h).
#include "library/fingerprint.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define KELO_FINGERPRINT_AES 1
#endif

namespace {

using Block = std::array<uint8_t, 16>;

// ---- the round without AES instructions ----

constexpr uint8_t RotateLeft(uint8_t v, int n) { return uint8_t((v << n) | (v >> (8 - n))); }

// The AES S-box: the inverse in GF(2^8) (modulo x^8 + x^4 + x^3 + x + 1), then the affine map.
// p runs through the field's non-zero elements by multiplying by 3, q through their inverses
// by dividing by 3.
constexpr std::array<uint8_t, 256> MakeSubBytes() {
  std::array<uint8_t, 256> box{};
  uint8_t p = 1, q = 1;
  do {
    p = uint8_t(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
    q = uint8_t(q ^ (q << 1));
    q = uint8_t(q ^ (q << 2));
    q = uint8_t(q ^ (q << 4));
    if (q & 0x80) q ^= 0x09;
    box[p] = uint8_t(q ^ RotateLeft(q, 1) ^ RotateLeft(q, 2) ^ RotateLeft(q, 3) ^ RotateLeft(q, 4) ^ 0x63);
  } while (p != 1);
  box[0] = 0x63;
  return box;
}
constexpr std::array<uint8_t, 256> kSubBytes = MakeSubBytes();

constexpr uint8_t Times2(uint8_t v) { return uint8_t((v << 1) ^ ((v & 0x80) ? 0x1B : 0)); }

// One AES encryption round of `state` with `key`, bytes in the order of the AES instructions'
// registers (byte r + 4c is row r of column c).
Block PortableRound(const Block& state, const Block& key) {
  Block shifted;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) shifted[size_t(r + 4 * c)] = kSubBytes[state[size_t(r + 4 * ((c + r) % 4))]];
  Block out;
  for (int c = 0; c < 4; ++c) {
    const uint8_t* a = &shifted[size_t(4 * c)];
    const uint8_t all = uint8_t(a[0] ^ a[1] ^ a[2] ^ a[3]);
    for (int r = 0; r < 4; ++r)
      out[size_t(4 * c + r)] = uint8_t(a[r] ^ all ^ Times2(uint8_t(a[r] ^ a[(r + 1) % 4])) ^ key[size_t(4 * c + r)]);
  }
  return out;
}

// The stripes of n bytes (the last one padded with zeros) into the lanes, the first being stripe
// `index` of the fingerprint.
void AccumulatePortable(uint8_t (*lanes)[16], const uint8_t* p, size_t n, uint64_t index) {
  for (size_t at = 0; at < n; at += 32, ++index) {
    alignas(32) uint8_t stripe[32] = {};
    std::memcpy(stripe, p + at, std::min<size_t>(32, n - at));
    for (size_t half = 0; half < 2; ++half) {
      uint8_t* lane = lanes[2 * (index % 4) + half];
      Block state, key;
      std::memcpy(state.data(), lane, 16);
      std::memcpy(key.data(), stripe + half * 16, 16);
      const Block next = PortableRound(state, key);
      std::memcpy(lane, next.data(), 16);
    }
  }
}

// ---- the rounds in AES instructions ----

#ifdef KELO_FINGERPRINT_AES
// The registers are taken in the order of the stripes, from the pair of lanes of stripe
// `index`, so that no register is picked by a computed number (which would keep them all in
// memory). The stripes left after the blocks of four, padded last one included, go to the
// first registers in turn.
__attribute__((target("aes,sse4.1"))) inline void TakeNarrow(__m128i* low, __m128i* high, const uint8_t* at) {
  *low = _mm_aesenc_si128(*low, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
  *high = _mm_aesenc_si128(*high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)));
}

__attribute__((target("aes,sse4.1"))) void AccumulateNarrow(uint8_t (*lanes)[16], const uint8_t* p, size_t n,
                                                            uint64_t index) {
  uint8_t* pair[4];
  for (size_t k = 0; k < 4; ++k) pair[k] = lanes[2 * ((index + k) % 4)];
  const auto load = [](const uint8_t* at) { return _mm_load_si128(reinterpret_cast<const __m128i*>(at)); };
  __m128i a0 = load(pair[0]), b0 = load(pair[0] + 16), a1 = load(pair[1]), b1 = load(pair[1] + 16);
  __m128i a2 = load(pair[2]), b2 = load(pair[2] + 16), a3 = load(pair[3]), b3 = load(pair[3] + 16);
  const size_t whole = n / 32;
  size_t s = 0;
  for (; s + 4 <= whole; s += 4) {
    TakeNarrow(&a0, &b0, p + s * 32);
    TakeNarrow(&a1, &b1, p + s * 32 + 32);
    TakeNarrow(&a2, &b2, p + s * 32 + 64);
    TakeNarrow(&a3, &b3, p + s * 32 + 96);
  }
  alignas(32) uint8_t last[32] = {};
  if (n % 32) std::memcpy(last, p + whole * 32, n % 32);
  const size_t left = whole - s + (n % 32 != 0 ? 1 : 0);
  const auto stripe = [&](size_t k) { return s + k < whole ? p + (s + k) * 32 : last; };
  if (left > 0) TakeNarrow(&a0, &b0, stripe(0));
  if (left > 1) TakeNarrow(&a1, &b1, stripe(1));
  if (left > 2) TakeNarrow(&a2, &b2, stripe(2));
  if (left > 3) TakeNarrow(&a3, &b3, stripe(3));
  const auto store = [](uint8_t* at, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(at), v); };
  store(pair[0], a0), store(pair[0] + 16, b0), store(pair[1], a1), store(pair[1] + 16, b1);
  store(pair[2], a2), store(pair[2] + 16, b2), store(pair[3], a3), store(pair[3] + 16, b3);
}

__attribute__((target("avx2,vaes"))) inline void TakeWide(__m256i* pair, const uint8_t* at) {
  *pair = _mm256_aesenc_epi128(*pair, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// Two lanes a register: a stripe is one register's pair of lanes whole.
__attribute__((target("avx2,vaes"))) void AccumulateWide(uint8_t (*lanes)[16], const uint8_t* p, size_t n,
                                                         uint64_t index) {
  __m256i* pair[4];
  for (size_t k = 0; k < 4; ++k) pair[k] = reinterpret_cast<__m256i*>(lanes[2 * ((index + k) % 4)]);
  __m256i a0 = _mm256_load_si256(pair[0]), a1 = _mm256_load_si256(pair[1]);
  __m256i a2 = _mm256_load_si256(pair[2]), a3 = _mm256_load_si256(pair[3]);
  const size_t whole = n / 32;
  size_t s = 0;
  for (; s + 4 <= whole; s += 4) {
    TakeWide(&a0, p + s * 32);
    TakeWide(&a1, p + s * 32 + 32);
    TakeWide(&a2, p + s * 32 + 64);
    TakeWide(&a3, p + s * 32 + 96);
  }
  alignas(32) uint8_t last[32] = {};
  if (n % 32) std::memcpy(last, p + whole * 32, n % 32);
  const size_t left = whole - s + (n % 32 != 0 ? 1 : 0);
  const auto stripe = [&](size_t k) { return s + k < whole ? p + (s + k) * 32 : last; };
  if (left > 0) TakeWide(&a0, stripe(0));
  if (left > 1) TakeWide(&a1, stripe(1));
  if (left > 2) TakeWide(&a2, stripe(2));
  if (left > 3) TakeWide(&a3, stripe(3));
  _mm256_store_si256(pair[0], a0), _mm256_store_si256(pair[1], a1);
  _mm256_store_si256(pair[2], a2), _mm256_store_si256(pair[3], a3);
}

// The lanes folded (see FoldPortable) in AES instructions.
__attribute__((target("aes,sse4.1"))) uint64_t FoldNarrow(const uint8_t (*lanes)[16], const uint64_t (*keys)[2],
                                                          uint64_t bytes, uint64_t stripes) {
  const auto key = [](uint64_t low, uint64_t high) { return _mm_set_epi64x(int64_t(high), int64_t(low)); };
  __m128i h = _mm_setzero_si128();
  for (size_t l = 0; l < kFingerprintLanes; ++l) {
    const __m128i lane = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[l]));
    h = _mm_xor_si128(h, _mm_aesenc_si128(_mm_aesenc_si128(lane, key(keys[l][0], keys[l][1])), _mm_setzero_si128()));
  }
  h = _mm_aesenc_si128(h, key(bytes, stripes));
  h = _mm_aesenc_si128(h, key(keys[kFingerprintLanes][0], keys[kFingerprintLanes][1]));
  h = _mm_aesenc_si128(h, key(keys[kFingerprintLanes + 1][0], keys[kFingerprintLanes + 1][1]));
  return uint64_t(_mm_cvtsi128_si64(h)) ^ uint64_t(_mm_extract_epi64(h, 1));
}
#endif

bool Supported(FingerprintRounds rounds) {
  switch (rounds) {
    case FingerprintRounds::Portable: return true;
#ifdef KELO_FINGERPRINT_AES
    case FingerprintRounds::Narrow: return __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    case FingerprintRounds::Wide: {
      // VAES: bit 9 of ECX of leaf 7 (not every compiler's feature test knows it by name).
      unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
      const bool vaes = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 9)) != 0;
      return vaes && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes");
    }
#endif
    default: return false;
  }
}

FingerprintRounds FindBest() {
  for (FingerprintRounds r : {FingerprintRounds::Wide, FingerprintRounds::Narrow})
    if (Supported(r)) return r;
  return FingerprintRounds::Portable;
}

std::atomic<FingerprintRounds>& Chosen() {
  static std::atomic<FingerprintRounds> chosen{FindBest()};
  return chosen;
}

void Accumulate(uint8_t (*lanes)[16], const uint8_t* p, size_t n, uint64_t index) {
  switch (Chosen().load(std::memory_order_relaxed)) {
#ifdef KELO_FINGERPRINT_AES
    case FingerprintRounds::Wide: return AccumulateWide(lanes, p, n, index);
    case FingerprintRounds::Narrow: return AccumulateNarrow(lanes, p, n, index);
#endif
    default: return AccumulatePortable(lanes, p, n, index);
  }
}

// Fixed 64-bit values of a mixing sequence: the lanes' starts and the keys of the folding rounds.
constexpr uint64_t Constant(uint64_t i) {
  uint64_t v = 0x9E3779B97F4A7C15ull * (i + 1);
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

// The lanes' starts (before the seed) and the keys of the rounds that fold them.
struct Constants {
  uint64_t start[kFingerprintLanes][2];
  uint64_t keys[kFingerprintLanes + 2][2];
};
constexpr Constants MakeConstants() {
  Constants c{};
  uint64_t i = 0;
  for (auto& lane : c.start)
    for (uint64_t& v : lane) v = Constant(i++);
  for (auto& key : c.keys)
    for (uint64_t& v : key) v = Constant(i++);
  return c;
}
constexpr Constants kConstants = MakeConstants();

Block Pair(uint64_t low, uint64_t high) {
  Block b;
  std::memcpy(b.data(), &low, 8);
  std::memcpy(b.data() + 8, &high, 8);
  return b;
}

// Each lane through two rounds, the first keyed by the lane's own key (so that the lanes count
// apart), the results added (xor), then a round keyed by the counts and two more.
uint64_t FoldPortable(const uint8_t (*lanes)[16], const uint64_t (*keys)[2], uint64_t bytes, uint64_t stripes) {
  Block h{};
  for (size_t l = 0; l < kFingerprintLanes; ++l) {
    Block lane;
    std::memcpy(lane.data(), lanes[l], 16);
    const Block t = PortableRound(PortableRound(lane, Pair(keys[l][0], keys[l][1])), Block{});
    for (size_t i = 0; i < 16; ++i) h[i] ^= t[i];
  }
  h = PortableRound(h, Pair(bytes, stripes));
  h = PortableRound(h, Pair(keys[kFingerprintLanes][0], keys[kFingerprintLanes][1]));
  h = PortableRound(h, Pair(keys[kFingerprintLanes + 1][0], keys[kFingerprintLanes + 1][1]));
  uint64_t low, high;
  std::memcpy(&low, h.data(), 8);
  std::memcpy(&high, h.data() + 8, 8);
  return low ^ high;
}

}  // namespace

Fingerprint::Fingerprint(uint64_t seed) {
  for (size_t l = 0; l < kFingerprintLanes; ++l) {
    const uint64_t start[2] = {seed ^ kConstants.start[l][0], kConstants.start[l][1]};
    std::memcpy(lanes[l], start, 16);
  }
}

void Fingerprint::Add(const void* data, size_t n) {
  if (n == 0) return;
  Accumulate(lanes, static_cast<const uint8_t*>(data), n, stripes);
  stripes += (n + 31) / 32;
  bytes += n;
}

uint64_t Fingerprint::Value() const {
#ifdef KELO_FINGERPRINT_AES
  if (Chosen().load(std::memory_order_relaxed) != FingerprintRounds::Portable)
    return FoldNarrow(lanes, kConstants.keys, bytes, stripes);
#endif
  return FoldPortable(lanes, kConstants.keys, bytes, stripes);
}

FingerprintRounds BestFingerprintRounds() { return FindBest(); }

bool UseFingerprintRounds(FingerprintRounds rounds) {
  if (!Supported(rounds)) return false;
  Chosen().store(rounds, std::memory_order_relaxed);
  return true;
}
