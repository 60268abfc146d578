// Number parsing for control command arguments (decimal or 0x hex).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace device {

inline bool ParseU32(const std::string& s, uint32_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  bool neg = s[0] == '-';
  unsigned long long v = std::strtoull(s.c_str() + (neg ? 1 : 0), &end, 0);
  if (*end != '\0' || v > 0xFFFFFFFFull) return false;
  *out = neg ? static_cast<uint32_t>(-static_cast<int64_t>(v)) : static_cast<uint32_t>(v);
  return true;
}

// A count, a time or a sequence number: 0 or more, decimal or 0x hex, no sign.
inline bool ParseCount(const std::string& s, uint32_t* out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  return ParseU32(s, out);
}

inline bool ParseI32(const std::string& s, int32_t* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

}  // namespace device
