// The PIN's stored forms: the protected form written here verifies only its own digits,
// the four digits of earlier installations still work, and anything else is no PIN.
#include <gtest/gtest.h>

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "library/pin_hash.h"
#include "tests/support/stored_pins.h"

namespace {

using stored_pins::Bytes;
using stored_pins::HashOf;

// A well-formed hash text of the digits made with other limits or the other algorithm than
// this module writes.
std::vector<BYTE> HashWith(const char* digits, unsigned long long ops, size_t mem, int algorithm) {
  char text[crypto_pwhash_STRBYTES];
  // The length is fixed at 4, so digits must hold four characters. The check is an EXPECT because
  // a gtest ASSERT returns without a value, which does not compile in a function that returns a
  // vector.
  EXPECT_EQ(crypto_pwhash_str_alg(text, digits, 4, ops, mem, algorithm), 0);
  return Bytes(text);
}

// The limits in a hash text replaced, the rest kept: a text that claims larger limits.
std::vector<BYTE> WithLimits(std::vector<BYTE> hash, const std::string& limits) {
  std::string text(hash.begin(), hash.end());
  // The + 1 steps over the dollar sign, so the cut runs from the m of the memory field up to the
  // comma before p. In a text like $argon2id$v=19$m=65536,t=2,p=1$ the piece m=65536,t=2 is
  // replaced, so limits must name both m and t. The salt and hash behind it keep their old values.
  const size_t from = text.find("$m=") + 1;
  const size_t to = text.find(",p=");
  text.replace(from, to - from, limits);
  return Bytes(text);
}

TEST(PinHash, HashIsTextWithoutTerminatorAndSaltedAnew) {
  std::vector<BYTE> a = HashOf("1234");
  std::vector<BYTE> b = HashOf("1234");
  ASSERT_FALSE(a.empty());
  EXPECT_LE(a.size(), kStoredPinMaxBytes);
  EXPECT_EQ(std::string(a.begin(), a.begin() + 10), "$argon2id$");
  EXPECT_EQ(std::find(a.begin(), a.end(), 0), a.end());
  EXPECT_NE(a, b);  // a fresh random salt each time
  // The digits themselves appear nowhere in the stored form.
  EXPECT_EQ(std::string(a.begin(), a.end()).find("1234"), std::string::npos);
  EXPECT_EQ(StoredPinFormOf(a.data(), a.size()), StoredPinForm::Hash);
}

TEST(PinHash, HashRefusesAnythingButFourDigits) {
  BYTE out[kStoredPinMaxBytes];
  // 77 is a marker: if a refused call wrote a size, the last check of this test would no longer
  // find it.
  size_t size = 77;
  for (const char* bad : {"123", "12a4", "abcd", "12 4", "-123"}) EXPECT_FALSE(HashPin(bad, out, &size)) << bad;
  EXPECT_FALSE(HashPin(nullptr, out, &size));
  EXPECT_FALSE(HashPin("1234", nullptr, &size));
  EXPECT_FALSE(HashPin("1234", out, nullptr));
  EXPECT_EQ(size, 77u);
}

struct StoredCase {
  const char* what;
  std::vector<BYTE> stored;
  StoredPinForm form;
  bool opensWith1234;
};

TEST(PinHash, StoredFormsAgainstTheEnteredDigits) {
  std::vector<BYTE> hash = HashOf("1234");
  std::vector<BYTE> damaged = hash;
  // A becomes B and every other character becomes A, so the text differs from the original yet
  // keeps its length and stays within the base64 alphabet. That is why its form is still Hash
  // although 1234 no longer opens it.
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';  // the hash part
  std::vector<BYTE> cut(hash.begin(), hash.end() - 5);
  std::vector<BYTE> badPrefix = hash;
  badPrefix[3] = 'X';  // "$arXon2id$"
  std::vector<BYTE> terminated = hash;
  terminated.push_back(0);
  // For this row to open, the cost has to be taken from the stored text, since neither limit here
  // is the interactive one.
  std::vector<BYTE> otherLimits = HashWith("1234", crypto_pwhash_OPSLIMIT_INTERACTIVE + 1,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE / 2, crypto_pwhash_ALG_ARGON2ID13);
  // Argon2i is measured against its own moderate limit: its interactive setting in libsodium is 4
  // passes, above the 3 of the moderate setting for Argon2id, and yet this hash must be accepted.
  std::vector<BYTE> argon2i = HashWith("1234", crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2I13);
  // At the moderate limits exactly (the largest accepted), and one step past them.
  std::vector<BYTE> moderate = HashWith("1234", crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE,
                                        crypto_pwhash_ALG_ARGON2ID13);
  // libsodium takes memory in bytes, while the hash text states it in KiB. 268435456 bytes become
  // m=262144, and the row one step past becomes m=262145.
  const std::string moderateMemKib = std::to_string(crypto_pwhash_MEMLIMIT_MODERATE / 1024);
  std::vector<BYTE> moreMemory = WithLimits(hash, "m=" + std::to_string(crypto_pwhash_MEMLIMIT_MODERATE / 1024 + 1) +
                                                      ",t=" + std::to_string(crypto_pwhash_OPSLIMIT_MODERATE));
  std::vector<BYTE> moreOps = WithLimits(hash, "m=" + moderateMemKib + ",t=" +
                                                   std::to_string(crypto_pwhash_OPSLIMIT_MODERATE + 1));
  // The memory is kept small here so that the pass count alone crosses a limit.
  std::vector<BYTE> argon2iMoreOps = WithLimits(argon2i, "m=1024,t=" +
                                                             std::to_string(crypto_pwhash_argon2i_OPSLIMIT_MODERATE + 1));
  const StoredCase cases[] = {
      {"absent", {}, StoredPinForm::None, false},
      {"digits 1234", Bytes("1234"), StoredPinForm::Digits, true},
      {"digits 4321", Bytes("4321"), StoredPinForm::Digits, false},
      {"a letter", Bytes("12a4"), StoredPinForm::None, false},
      {"three bytes", Bytes("123"), StoredPinForm::None, false},
      {"five digits", Bytes("12345"), StoredPinForm::None, false},
      {"four zero bytes", std::vector<BYTE>(4, 0), StoredPinForm::None, false},
      {"hash of 1234", hash, StoredPinForm::Hash, true},
      {"hash of other digits", HashOf("9876"), StoredPinForm::Hash, false},
      {"altered hash part (still well-formed)", damaged, StoredPinForm::Hash, false},
      {"cut hash (damaged text)", cut, StoredPinForm::None, false},
      {"foreign prefix", badPrefix, StoredPinForm::None, false},
      {"hash with a terminator", terminated, StoredPinForm::None, false},
      {"hash with other limits", otherLimits, StoredPinForm::Hash, true},
      {"Argon2i hash", argon2i, StoredPinForm::Hash, true},
      {"hash at the moderate limits", moderate, StoredPinForm::Hash, true},
      {"memory past the moderate limit (damaged)", moreMemory, StoredPinForm::None, false},
      {"passes past the moderate limit (damaged)", moreOps, StoredPinForm::None, false},
      {"Argon2i passes past its moderate limit (damaged)", argon2iMoreOps, StoredPinForm::None, false},
      {"garbage", Bytes("$argon2id$v=19$m=65536,t=2,p=1$!!!"), StoredPinForm::None, false},
      {"too long", std::vector<BYTE>(200, 'a'), StoredPinForm::None, false},
  };
  for (const auto& c : cases) {
    // An absent value is passed as a null pointer with size 0, so both functions must accept that
    // pair without reading from it.
    const BYTE* data = c.stored.empty() ? nullptr : c.stored.data();
    EXPECT_EQ(StoredPinFormOf(data, c.stored.size()), c.form) << c.what;
    EXPECT_EQ(VerifyPin(data, c.stored.size(), "1234"), c.opensWith1234) << c.what;
    // No row holds 1235, so this must fail for each of them, including the rows that open with
    // 1234.
    EXPECT_FALSE(VerifyPin(data, c.stored.size(), "1235")) << c.what;
  }
}

TEST(PinHash, TheWrongDigitsNeverOpen) {
  std::vector<BYTE> hash = HashOf("0000");
  EXPECT_TRUE(VerifyPin(hash.data(), hash.size(), "0000"));
  // The list has near misses at the last and the first digit, a letter in place of a digit, and a
  // text one character short that must not pass as a matching beginning.
  for (const char* wrong : {"0001", "1000", "9999", "000a", "000"})
    EXPECT_FALSE(VerifyPin(hash.data(), hash.size(), wrong)) << wrong;
  EXPECT_FALSE(VerifyPin(hash.data(), hash.size(), nullptr));
  std::vector<BYTE> legacy = Bytes("0000");
  for (const char* wrong : {"0001", "1000", "000a"}) EXPECT_FALSE(VerifyPin(legacy.data(), 4, wrong)) << wrong;
}

}  // namespace
