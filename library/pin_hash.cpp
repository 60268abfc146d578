// The PIN's protected form over libsodium's password hashing (Argon2id).
#include "library/pin_hash.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

static_assert(kStoredPinMaxBytes + 1 == crypto_pwhash_STRBYTES, "room for libsodium's hash text");

namespace {

constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr size_t kHashDigits = 43;  // base64 of crypto_pwhash's 32-byte output

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;  // thread-safe, and sodium_init is idempotent
  return ready;
}

// The stored bytes as a terminated text, when they can be one at all.
bool CopyHashText(const BYTE* data, size_t size, char (&text)[crypto_pwhash_STRBYTES]) {
  if (!data || size == 0 || size > kStoredPinMaxBytes) return false;
  for (size_t i = 0; i < size; ++i)
    if (data[i] < 0x21 || data[i] > 0x7E) return false;  // printable ASCII, no NUL, no blank
  std::memcpy(text, data, size);
  text[size] = '\0';
  return true;
}

// The limits a hash text carries ("...$m=KIB,t=OPS,p=LANES$..."), read after its prefix.
bool ReadHashLimits(const char* text, unsigned long long* opsLimit, unsigned long long* memKib) {
  const char* m = std::strstr(text, "$m=");
  const char* t = std::strstr(text, ",t=");
  if (!m || !t || t < m) return false;
  char* end = nullptr;
  *memKib = std::strtoull(m + 3, &end, 10);
  if (end != t) return false;
  *opsLimit = std::strtoull(t + 3, &end, 10);
  return end && *end == ',';
}

// A hash text of libsodium's string form: either of its algorithms, any limits up to that
// algorithm's moderate ones. Larger limits would stall the unlock for seconds or take more
// memory than the phone has, so such a text counts as damaged.
bool IsHashText(const char* text) {
  struct Algorithm {
    const char* prefix;
    unsigned long long maxOps;
    unsigned long long maxMemBytes;
  };
  static constexpr Algorithm kAlgorithms[] = {
      {crypto_pwhash_argon2id_STRPREFIX, crypto_pwhash_argon2id_OPSLIMIT_MODERATE,
       crypto_pwhash_argon2id_MEMLIMIT_MODERATE},
      {crypto_pwhash_argon2i_STRPREFIX, crypto_pwhash_argon2i_OPSLIMIT_MODERATE,
       crypto_pwhash_argon2i_MEMLIMIT_MODERATE},
  };
  const Algorithm* algorithm = nullptr;
  for (const Algorithm& a : kAlgorithms)
    if (std::strncmp(text, a.prefix, std::strlen(a.prefix)) == 0) algorithm = &a;
  if (!algorithm) return false;
  // The hash part is exactly the one libsodium writes: 32 bytes, 43 base64 digits without
  // padding. libsodium also accepts shorter hashes, so a cut text would pass.
  const char* hashPart = std::strrchr(text, '$');
  if (!hashPart || std::strlen(hashPart + 1) != kHashDigits) return false;
  unsigned long long ops = 0, memKib = 0;
  if (!ReadHashLimits(text, &ops, &memKib)) return false;
  if (ops > algorithm->maxOps || memKib > algorithm->maxMemBytes / 1024) return false;
  // 0: a well-formed text with exactly these limits (and one lane, as libsodium writes it);
  // -1 malformed, 1 other parameters than the text seemed to say.
  return crypto_pwhash_str_needs_rehash(text, ops, static_cast<size_t>(memKib * 1024)) == 0;
}

}  // namespace

bool IsPinDigits(const char* digits, size_t count) {
  if (!digits || count != kPinDigits) return false;
  for (size_t i = 0; i < count; ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  return true;
}

StoredPinForm StoredPinFormOf(const BYTE* data, size_t size) {
  if (data && IsPinDigits(reinterpret_cast<const char*>(data), size)) return StoredPinForm::Digits;
  char text[crypto_pwhash_STRBYTES];
  if (!CopyHashText(data, size, text) || !SodiumReady()) return StoredPinForm::None;
  return IsHashText(text) ? StoredPinForm::Hash : StoredPinForm::None;
}

bool HashPin(const char* digits, BYTE* out, size_t* size) {
  if (!out || !size || !IsPinDigits(digits, kPinDigits) || !SodiumReady()) return false;
  char text[crypto_pwhash_STRBYTES] = {};
  char pin[kPinDigits];
  std::memcpy(pin, digits, kPinDigits);
  int result = crypto_pwhash_str(text, pin, kPinDigits, kOpsLimit, kMemLimit);
  sodium_memzero(pin, sizeof pin);
  if (result != 0) return false;
  size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  *size = length;
  return true;
}

bool VerifyPin(const BYTE* stored, size_t size, const char* entered) {
  if (!IsPinDigits(entered, kPinDigits)) return false;
  switch (StoredPinFormOf(stored, size)) {
    case StoredPinForm::Digits:
      // Every digit is compared, in order, whatever the first difference.
      return sodium_memcmp(stored, entered, kPinDigits) == 0;
    case StoredPinForm::Hash: {
      char text[crypto_pwhash_STRBYTES];
      if (!CopyHashText(stored, size, text)) return false;
      char pin[kPinDigits];
      std::memcpy(pin, entered, kPinDigits);
      bool match = crypto_pwhash_str_verify(text, pin, kPinDigits) == 0;
      sodium_memzero(pin, sizeof pin);
      return match;
    }
    case StoredPinForm::None:
      break;
  }
  return false;
}
