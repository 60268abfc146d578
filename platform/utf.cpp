// UTF-16/UTF-8 conversion and the one case mapping of the platform.
#include "platform/utf.h"

#include <algorithm>

#include "platform/casetable.h"

namespace platform {

// Converts text between UTF-16 and UTF-8 and compares it without regard to case. Neither
// conversion reports an error: malformed input found on the way is replaced by U+FFFD and the rest
// is still converted where possible. Case mapping works on single UTF-16 units through Lookup in
// sorted tables, with ASCII handled directly. EqualsNoCase and CompareNoCase both build on
// FoldLower, so they agree on which texts are equal.
std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below
      // as F0 9F 98 80. The extra ++i skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate cannot be written as UTF-8
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no sequence yields more units than it has bytes.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    uint32_t c;
    size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      // A continuation byte without a lead byte, or a byte that can start no sequence, costs one
      // U+FFFD and one step.
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // Tested before the continuation bytes are read, which keeps text[i + k] in range. A sequence
    // cut off by the end, such as E2 82, gives one U+FFFD for all that is left.
    if (i + len > text.size()) {
      out += u'\uFFFD';
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      auto cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out += u'\uFFFD';
      // Skips only the lead byte, so the byte that broke the sequence is read afresh: E2 41 42
      // gives U+FFFD, "A", "B".
      ++i;
      continue;
    }
    i += len;
    if (c >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, split into D83D and DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

namespace {
// The binary search needs the table sorted by from. A unit without an entry maps to itself.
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
  // Folding replaces unit by unit and never changes the length, so texts of different length
  // cannot be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldLower(a[i]) != FoldLower(b[i])) return false;
  return true;
}

// Orders by the folded unit values, not by any language's rules; if one text is the start of the
// other, the shorter comes first. Folding to lower case affects the order: "_" (0x5F) sorts before
// "A", which is compared as 0x61.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = FoldLower(a[i]), y = FoldLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform
