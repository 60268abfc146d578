// The stored forms of a PIN for the tests: the bytes of a text as an earlier installation
// stored the PIN (its plain digits), and the protected form HashPin writes for digits.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/pin_hash.h"

namespace stored_pins {

inline std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

inline std::vector<BYTE> HashOf(const char* digits) {
  BYTE out[kStoredPinMaxBytes];
  size_t size = 0;
  EXPECT_TRUE(HashPin(digits, out, &size));
  return std::vector<BYTE>(out, out + size);
}

}  // namespace stored_pins
