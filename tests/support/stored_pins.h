// The stored forms of a PIN for the tests: the bytes of a text as an earlier installation
// stored the PIN (its plain digits), the protected form HashPin writes for digits, and the
// hex text `reg set ... binary` takes for any of them, and the bytes of `reg get`'s answer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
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

inline std::string Hex(const std::vector<BYTE>& bytes) {
  std::string out;
  char buf[3];
  for (BYTE b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return out;
}

// The bytes of `reg get`'s "binary 01 02 ..." answer; empty for any other answer.
inline std::vector<BYTE> FromRegAnswer(const std::string& answer) {
  const std::string prefix = "binary ";
  std::vector<BYTE> out;
  if (answer.rfind(prefix, 0) != 0) return out;
  std::string digits;
  for (size_t i = prefix.size(); i < answer.size(); ++i)
    if (answer[i] != ' ') digits.push_back(answer[i]);
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<BYTE>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

}  // namespace stored_pins
