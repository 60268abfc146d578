// The case table behind FoldLower/FoldUpper: sorted pairs (from, to).
#pragma once

namespace base {

struct CasePair {
  char16_t from;
  char16_t to;
};
extern const CasePair kToLower[];
extern const CasePair kToUpper[];
extern const CasePair* const kToLowerEnd;
extern const CasePair* const kToUpperEnd;

}  // namespace base
