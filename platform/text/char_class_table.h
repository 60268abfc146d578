// Range tables of the character classes behind the isw* helpers: sorted,
// non-overlapping ranges of UTF-16 units, each with its first and last unit.
#pragma once

namespace platform {

struct CharRange {
  char16_t first;
  char16_t last;
};
extern const CharRange kLetterRanges[];
extern const CharRange* const kLetterRangesEnd;
extern const CharRange kCaselessUpperRanges[];
extern const CharRange* const kCaselessUpperRangesEnd;
extern const CharRange kCaselessLowerRanges[];
extern const CharRange* const kCaselessLowerRangesEnd;

}  // namespace platform
