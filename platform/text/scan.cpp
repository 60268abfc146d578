// swscanf's reader: fields of a UTF-16 text into typed targets (declared in format.h).
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/text/code_pages.h"
#include "platform/text/format.h"

namespace {

using platform::ScanKind;
using platform::ScanTarget;

// Depends on ScanKind listing its integer kinds first, with UInt64 as the last of them.
bool IsIntegerTarget(ScanKind k) { return k <= ScanKind::UInt64; }

// Signed and unsigned targets of one size share a case, because keeping the low bits gives the
// same bytes for both: 300 stored in 8 bits becomes 44. memcpy places no alignment demand on the
// target.
void StoreInteger(const ScanTarget& t, uint64_t bits) {
  switch (t.kind) {
    case ScanKind::Int8:
    case ScanKind::UInt8: {
      auto v = static_cast<uint8_t>(bits);
      std::memcpy(t.pointer, &v, 1);
      break;
    }
    case ScanKind::Int16:
    case ScanKind::UInt16: {
      auto v = static_cast<uint16_t>(bits);
      std::memcpy(t.pointer, &v, 2);
      break;
    }
    case ScanKind::Int32:
    case ScanKind::UInt32: {
      auto v = static_cast<uint32_t>(bits);
      std::memcpy(t.pointer, &v, 4);
      break;
    }
    case ScanKind::Int64:
    case ScanKind::UInt64: std::memcpy(t.pointer, &bits, 8); break;
    default: break;
  }
}

int Digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  // Larger than any base, so the digit loop of ReadInteger stops here without a separate test.
  return 99;
}

// The text being read, with the field width as a bound on how far one field may go.
class Input {
 public:
  explicit Input(const char16_t* text) : p_(text) {}
  bool AtEnd() const { return *p_ == 0; }
  // Returns 0 both at the end of the text and when the field's width is used up, so the readers
  // need only one stop condition. AtEnd, in contrast, ignores the width.
  char16_t Peek() const { return (limit_ > 0) ? *p_ : 0; }
  // Must follow a Peek that returned non-zero; otherwise it would step past the terminator or wrap
  // limit_.
  void Take() {
    ++p_;
    ++consumed_;
    --limit_;
  }
  // Skipped space is counted for %n but not against a field's width.
  void SkipSpace() {
    while (*p_ && iswspace(*p_)) {
      ++p_;
      ++consumed_;
    }
  }
  void Limit(size_t width) { limit_ = width; }
  size_t consumed() const { return consumed_; }

 private:
  const char16_t* p_;
  size_t consumed_ = 0;
  // Stays in force until the next Limit call, so each literal or field has to set its own.
  size_t limit_ = SIZE_MAX;
};

// Reads an integer in base (0: by prefix); false when no digit was read.
bool ReadInteger(Input& in, int base, uint64_t& bits) {
  bool negative = false;
  if (in.Peek() == u'+' || in.Peek() == u'-') {
    negative = in.Peek() == u'-';
    in.Take();
  }
  bool any = false;
  // A 0 may begin a prefix. With base 0, "0x1F" is read as 31, "010" as 8 and "10" as 10; with
  // base 16 the 0x is optional. Sign and prefix both count against the width.
  if ((base == 0 || base == 16) && in.Peek() == u'0') {
    in.Take();
    any = true;  // the 0 counts as a digit even when no prefix follows
    if (in.Peek() == u'x' || in.Peek() == u'X') {
      in.Take();
      base = 16;
      // After 0x at least one hex digit has to follow, so "0x" alone fails.
      any = false;
    } else if (base == 0) {
      base = 8;
    }
  }
  if (base == 0) base = 10;
  uint64_t value = 0;
  while (Digit(in.Peek()) < base) {
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(Digit(in.Peek()));
    in.Take();
    any = true;
  }
  // Negation is modulo 2^64, so -1 becomes all ones and StoreInteger's low bits read as -1 in a
  // signed target of any size.
  bits = negative ? 0 - value : value;
  return any;
}

// Gathers the longest run shaped like a number into an ASCII string, then lets from_chars convert
// it, independent of locale. The predicates reject 0, so the end of the text or of the width stops
// each step.
bool ReadReal(Input& in, double& value) {
  std::string text;
  auto takeIf = [&](auto pred) {
    if (!pred(in.Peek())) return false;
    text.push_back(static_cast<char>(in.Peek()));
    in.Take();
    return true;
  };
  auto isSign = [](char16_t c) { return c == u'+' || c == u'-'; };
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  takeIf(isSign);
  size_t digits = 0;
  while (takeIf(isDigit)) ++digits;
  if (takeIf([](char16_t c) { return c == u'.'; }))
    while (takeIf(isDigit)) ++digits;
  // Digits on either side of the point are enough: ".5" and "5." pass, while "-" and "." fail.
  if (digits == 0) return false;
  if (takeIf([](char16_t c) { return c == u'e' || c == u'E'; })) {
    takeIf(isSign);
    while (takeIf(isDigit)) {
    }
  }
  const char* begin = text.data();
  bool negative = *begin == '-';
  // from_chars accepts no leading plus, so both signs are skipped here and the minus is applied at
  // the end.
  if (*begin == '+' || *begin == '-') ++begin;
  // An exponent without digits ("1e") is read as far as it is a number.
  auto r = std::from_chars(begin, text.data() + text.size(), value);
  if (r.ec == std::errc::result_out_of_range) value = HUGE_VAL;
  else if (r.ec != std::errc()) return false;
  if (negative) value = -value;
  return true;
}

}  // namespace

int vswscanf(const char16_t* text, const char16_t* format, platform::ScanTargets targets) {
  if (!text || !format) return -1;
  Input in(text);
  size_t next = 0;
  int assigned = 0;
  bool anyConversion = false;  // a field was attempted with input left
  // -1 is returned only if the text ended before any field was tried; afterwards the result is the
  // count so far, even if that is 0.
  auto inputFailure = [&]() { return (assigned == 0 && !anyConversion) ? -1 : assigned; };

  for (const char16_t* f = format; *f;) {
    if (iswspace(*f)) {
      while (iswspace(*f)) ++f;
      // White space in the format also matches none at all, so "%d ,%d" accepts "1,2".
      in.SkipSpace();
      continue;
    }
    if (*f != u'%') {
      if (in.AtEnd()) return inputFailure();
      // Lifts the width left by the previous field. After %2d has read "12" the limit is 0, and
      // Peek would hide the ':' that follows.
      in.Limit(SIZE_MAX);
      if (in.Peek() != *f) return assigned;
      in.Take();
      ++f;
      continue;
    }
    ++f;
    bool suppress = false;
    if (*f == u'*') {
      suppress = true;
      ++f;
    }
    // 0 stands for no width. Clamping at every digit keeps a long digit string from overflowing.
    size_t width = 0;
    while (*f >= u'0' && *f <= u'9') width = std::min<size_t>(width * 10 + (*f++ - u'0'), 1u << 20);
    // Size prefixes say nothing the target's type does not say better.
    while (*f == u'h' || *f == u'l' || *f == u'L' || *f == u'w' || *f == u'z' || *f == u'j' || *f == u't') ++f;
    if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') f += 3;
    else if (f[0] == u'I' && f[1] == u'3' && f[2] == u'2') f += 3;
    char16_t type = *f;
    if (!type) return assigned;
    ++f;

    if (type == u'%') {
      // Unlike an ordinary literal, %% skips white space in the text first.
      in.SkipSpace();
      if (in.AtEnd()) return inputFailure();
      in.Limit(SIZE_MAX);
      if (in.Peek() != u'%') return assigned;
      in.Take();
      continue;
    }
    const ScanTarget* target = nullptr;
    // A field skipped with * takes no target, so the next target stays with the next stored field.
    if (!suppress) {
      if (next >= targets.count) return assigned;
      target = &targets.items[next++];
    }
    // Handled before the end-of-text test, so it still works once all input is read. It does not
    // add to the returned count.
    if (type == u'n') {
      if (target && IsIntegerTarget(target->kind)) StoreInteger(*target, in.consumed());
      else if (target) return assigned;
      continue;
    }
    // %c reads white space as data, so nothing is skipped for it.
    if (type != u'c') in.SkipSpace();
    if (in.AtEnd()) return inputFailure();
    anyConversion = true;
    in.Limit(width > 0 ? width : (type == u'c' ? 1 : SIZE_MAX));

    switch (type) {
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
        // The target's kind is checked before any input is read, and a mismatch ends the scan with
        // the fields stored so far.
        if (target && !IsIntegerTarget(target->kind)) return assigned;
        // Base 0 tells ReadInteger to go by the text's own prefix, which only %i does.
        int base = type == u'i' ? 0 : (type == u'x' || type == u'X') ? 16 : type == u'o' ? 8 : 10;
        uint64_t bits = 0;
        if (!ReadInteger(in, base, bits)) return assigned;
        if (target) {
          StoreInteger(*target, bits);
          ++assigned;
        }
        break;
      }
      case u'f': case u'e': case u'g': case u'E': case u'G': {
        if (target && target->kind != ScanKind::Float && target->kind != ScanKind::Double) return assigned;
        double value = 0;
        if (!ReadReal(in, value)) return assigned;
        if (target) {
          if (target->kind == ScanKind::Float) {
            auto v = static_cast<float>(value);
            std::memcpy(target->pointer, &v, sizeof v);
          } else {
            std::memcpy(target->pointer, &value, sizeof value);
          }
          ++assigned;
        }
        break;
      }
      case u's': case u'S': case u'c': case u'C': {
        if (target && target->kind != ScanKind::Text16 && target->kind != ScanKind::Text8) return assigned;
        bool word = type == u's' || type == u'S';
        std::u16string field;
        // A word ends at white space, at its width or at the end of the text; %c ends only at the
        // last two.
        while (in.Peek() && !(word && iswspace(in.Peek()))) {
          field.push_back(in.Peek());
          in.Take();
        }
        // %c must get its full number of units; a shorter rest leaves the target untouched.
        if (!word && field.size() < (width > 0 ? width : 1)) return inputFailure();
        if (target) {
          if (target->kind == ScanKind::Text16) {
            // The target carries no size, so the caller's buffer must hold the whole field, plus
            // one unit for a word's terminator.
            auto* out = static_cast<char16_t*>(target->pointer);
            std::memcpy(out, field.data(), field.size() * sizeof(char16_t));
            if (word) out[field.size()] = 0;
          } else {
            auto* out = static_cast<char*>(target->pointer);
            // Converting one unit at a time into one byte keeps out[i] in step with field[i]. The
            // '?' remains wherever the conversion writes nothing.
            for (size_t i = 0; i < field.size(); ++i) {
              char byte = '?';
              WideCharToMultiByte(1252, 0, &field[i], 1, &byte, 1, nullptr, nullptr);
              out[i] = byte;
            }
            if (word) out[field.size()] = 0;
          }
          ++assigned;
        }
        break;
      }
      default:
        return assigned;  // not a conversion swscanf knows
    }
  }
  return assigned;
}
