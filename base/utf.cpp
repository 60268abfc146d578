// UTF-16/UTF-8 conversion and the one case mapping of the system.
#include "base/utf.h"

#include <algorithm>
#include <cstdint>

#include "base/case_table.h"

namespace base {

// Converts between UTF-8 and UTF-16 and folds case one UTF-16 unit at a time. DecodeUtf8 and
// EncodeUtf8 hold the conversion logic; the string-returning forms call them leniently, and
// IsValidUtf8 runs the strict decoder into a scratch string. After a strict failure, *out still
// holds what was converted before the bad sequence. Folding is arithmetic below 0x80 and a table
// search above, and both comparisons rest on FoldLower.
bool DecodeUtf8(std::string_view text, bool strict, std::u16string* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out->push_back(b);
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // C0 and C1 could only begin overlong forms, so they fall through with len 0, as do stray
    // continuation bytes and F5 upwards.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      c = b & 0x0F;
      // A second byte below A0 would spell a value under 0x800, which two bytes can hold.
      if (b == 0xE0) low = 0xA0;
      // ED A0 and above would spell the surrogates from 0xD800.
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      c = b & 0x07;
      if (b == 0xF0) low = 0x90;
      // F4 90 would already be 0x110000.
      if (b == 0xF4) high = 0x8F;
    }
    // Counts the bytes accepted, lead included. For E2 82 41 it stops at 2, so one U+FFFD is
    // written and decoding resumes at 41, keeping the "A".
    size_t k = 1;
    if (len > 0) {
      for (; k < len && i + k < n; ++k) {
        unsigned char cb = s[i + k];
        if (k == 1 ? (cb < low || cb > high) : (cb < 0x80 || cb > 0xBF)) break;
        c = (c << 6) | (cb & 0x3F);
      }
    }
    if (len == 0 || k < len) {
      if (strict) return false;
      out->push_back(0xFFFD);
      i += k;  // skip the valid start of the broken sequence, at least one byte
      continue;
    }
    i += len;
    if (c >= 0x10000) {
      // F0 9F 98 80 is 0x1F600; less 0x10000 that leaves 0xF600, which splits into D83D and DE00.
      c -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(c));
    }
  }
  return true;
}

bool EncodeUtf8(std::u16string_view text, bool strict, std::string* out) {
  size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (strict) return false;
      // The replacement goes on through the three-byte branch below and comes out as EF BF BD.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (c >> 6)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (c >> 12)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (c >> 18)));
      out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  EncodeUtf8(text, false, &out);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no byte yields more than one UTF-16 unit.
  out.reserve(text.size());
  DecodeUtf8(text, false, &out);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  std::u16string ignored;
  return DecodeUtf8(text, true, &ignored);
}

namespace {
// The binary search needs the table ascending by `from`; a unit without an entry maps to itself.
char16_t Lookup(const CasePair* begin, const CasePair* end, char16_t c) {
  const CasePair* it = std::lower_bound(begin, end, c, [](const CasePair& p, char16_t v) { return p.from < v; });
  return (it != end && it->from == c) ? it->to : c;
}
}  // namespace

char16_t FoldLower(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return Lookup(kToLower, kToLowerEnd, c);
}

char16_t FoldUpper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  return Lookup(kToUpper, kToUpperEnd, c);
}

std::u16string FoldLower(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = FoldLower(c);
  return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // Folding maps one unit to one unit, so different lengths can never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && FoldLower(a[i]) != FoldLower(b[i])) return false;
  return true;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;  // the same unit folds the same: no look-up
    // The order is that of the lower-case values: "_" (0x5F) sorts before every ASCII letter,
    // which folding to upper case would reverse.
    char16_t x = FoldLower(a[i]), y = FoldLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // With the common part equal, the shorter text sorts first: "ab" before "ABC".
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace base
