// The restriction grammar of the store's item collections.
#include "platform/pim/restriction.h"

#include <cstdlib>

namespace platform::pim {
namespace {

// Turns a restriction text into a list of terms and tests single values against a term.
// ParseRestriction drives a Reader, a cursor that moves left to right through property, operator
// and value, and gives up at the first piece that does not fit. The Compare overloads then take
// one parsed term and a property's value, as a number or as text; joining the results of several
// terms is left to the caller.
class Reader {
 public:
  explicit Reader(const std::u16string& text) : t_(text) {}
  bool AtEnd() const { return p_ >= t_.size(); }
  char16_t Peek() const { return AtEnd() ? 0 : t_[p_]; }
  void SkipBlanks() {
    while (!AtEnd() && t_[p_] == u' ') ++p_;
  }
  // Moves on only after a full match. Near the end of the text compare sees a shorter piece, which
  // is unequal, so no length check is needed.
  bool Take(const std::u16string& word) {
    if (t_.compare(p_, word.size(), word) != 0) return false;
    p_ += word.size();
    return true;
  }
  bool Property(std::u16string* name) {
    if (!Take(u"[")) return false;
    size_t close = t_.find(u']', p_);
    // An empty name, as in `[]`, is refused like a missing bracket.
    if (close == std::u16string::npos || close == p_) return false;
    *name = t_.substr(p_, close - p_);
    p_ = close + 1;
    return true;
  }
  bool Op(CompareOp* op) {
    // The two-character operators must be tried first: otherwise `<=5` would be read as Less and
    // leave `=5`, which is no value.
    if (Take(u"<>")) *op = CompareOp::NotEqual;
    else if (Take(u"<=")) *op = CompareOp::LessOrEqual;
    else if (Take(u">=")) *op = CompareOp::GreaterOrEqual;
    else if (Take(u"<")) *op = CompareOp::Less;
    else if (Take(u">")) *op = CompareOp::Greater;
    else if (Take(u"=")) *op = CompareOp::Equal;
    else return false;
    return true;
  }
  bool Value(RestrictionTerm* term) {
    if (Take(u"TRUE") || Take(u"FALSE")) {
      term->kind = RestrictionTerm::Kind::Truth;
      // The position is just past the word, so its last two letters decide: "UE" ends TRUE, "SE"
      // ends FALSE.
      term->truth = t_[p_ - 1] == u'E' && t_[p_ - 2] == u'U';
      return true;
    }
    if (Take(u"\"")) {
      size_t close = t_.find(u'"', p_);
      term->kind = RestrictionTerm::Kind::Text;
      term->text = t_.substr(p_, close == std::u16string::npos ? std::u16string::npos : close - p_);
      p_ = close == std::u16string::npos ? t_.size() : close + 1;
      return true;
    }
    const bool bracketed = Take(u"<");
    std::string digits;
    while (!AtEnd() && ((t_[p_] >= u'0' && t_[p_] <= u'9') || t_[p_] == u'.' || t_[p_] == u'-' ||
                        t_[p_] == u'+' || t_[p_] == u'e' || t_[p_] == u'E'))
      digits += static_cast<char>(t_[p_++]);
    if (digits.empty()) return false;
    char* end = nullptr;
    term->number = std::strtod(digits.c_str(), &end);
    // The loop above collects by character only, so `1-2` arrives here whole; strtod stops at the
    // minus sign and the value is refused.
    if (*end != '\0') return false;
    term->kind = RestrictionTerm::Kind::Number;
    if (bracketed) Take(u">");
    return true;
  }

 private:
  // A reference, not a copy: the text must outlive the Reader.
  const std::u16string& t_;
  size_t p_ = 0;
};

}  // namespace

// An empty text is refused, since at least one term is required. On failure the terms read before
// the bad one stay in `terms`, so the result must be checked before they are used.
bool ParseRestriction(const std::u16string& text, std::vector<RestrictionTerm>* terms) {
  terms->clear();
  Reader r(text);
  for (;;) {
    RestrictionTerm term;
    r.SkipBlanks();
    if (!r.Property(&term.property)) return false;
    r.SkipBlanks();
    if (!r.Op(&term.op)) return false;
    r.SkipBlanks();
    if (!r.Value(&term)) return false;
    terms->push_back(std::move(term));
    r.SkipBlanks();
    if (r.AtEnd()) return true;
    if (!r.Take(u"AND ")) return false;
  }
}

namespace {

template <typename T>
bool Holds(const T& a, const T& b, CompareOp op) {
  switch (op) {
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return !(a == b);
    case CompareOp::Less: return a < b;
    case CompareOp::LessOrEqual: return !(b < a);
    case CompareOp::Greater: return b < a;
    case CompareOp::GreaterOrEqual: return !(a < b);
  }
  return false;
}

}  // namespace

bool Compare(double value, const RestrictionTerm& term) {
  if (term.kind == RestrictionTerm::Kind::Truth) return Holds(value != 0, term.truth, term.op);
  if (term.kind == RestrictionTerm::Kind::Number) return Holds(value, term.number, term.op);
  // A text term never holds for a number, not even with NotEqual.
  return false;
}

bool Compare(const std::u16string& value, const RestrictionTerm& term) {
  return term.kind == RestrictionTerm::Kind::Text && Holds(value, term.text, term.op);
}

}  // namespace platform::pim
