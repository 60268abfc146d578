// The restriction texts of the store's item collections: `[Name] OP VALUE` terms joined by
// " AND ", OP one of = <> < <= > >=, VALUE TRUE, FALSE, a number (also written <N or <N>, as
// dates are) or quoted text whose closing quote may be missing; trailing blanks are allowed.
#pragma once

#include <string>
#include <vector>

namespace platform::pim {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct RestrictionTerm {
  std::u16string property;  // without the brackets
  CompareOp op = CompareOp::Equal;
  enum class Kind { Truth, Number, Text } kind = Kind::Number;
  bool truth = false;
  double number = 0;
  std::u16string text;
};

// False for a text outside the grammar.
bool ParseRestriction(const std::u16string& text, std::vector<RestrictionTerm>* terms);

// The comparison of a value with the term's.
bool Compare(double value, const RestrictionTerm& term);
bool Compare(const std::u16string& value, const RestrictionTerm& term);

}  // namespace platform::pim
