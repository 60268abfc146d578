// The UTF-16 printf engine behind every formatting call of the platform.
#include "platform/text/format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/code_pages.h"

namespace {

using platform::FormatArg;
using platform::FormatArgKind;
using platform::FormatArgs;

// Where the output goes: a bounded buffer (what does not fit is only counted) or a
// growing string. Counting past the end is O(1) per request, so a wide field into a
// small buffer costs nothing.
class Output {
 public:
  // room is the number of units that may be stored, without the terminator: FormatInto passes
  // capacity - 1 and writes the terminator itself.
  Output(char16_t* buf, size_t room) : buf_(buf), room_(room) {}
  explicit Output(std::u16string* text) : text_(text) {}

  void Put(char16_t c) { Fill(c, 1); }
  void Fill(char16_t c, size_t n) {
    // A non-null text_ selects the growing string; otherwise buf_ is written, and only while
    // length_ is below room_, so a null buf_ needs a room of 0.
    if (text_) {
      text_->append(n, c);
    } else if (length_ < room_) {
      // The subtraction cannot wrap because length_ < room_ was just tested. With room 5, length 3
      // and n 10, k is 2 and length_ ends at 13, after which nothing more is stored.
      size_t k = std::min(n, room_ - length_);
      for (size_t i = 0; i < k; ++i) buf_[length_ + i] = c;
    }
    // Grows by the full request even when little or nothing was stored; this is how FormatInto
    // learns the length the whole output needs.
    length_ += n;
  }
  void Append(const char16_t* s, size_t n) {
    if (text_) {
      text_->append(s, n);
    } else if (length_ < room_) {
      size_t k = std::min(n, room_ - length_);
      for (size_t i = 0; i < k; ++i) buf_[length_ + i] = s[i];
    }
    length_ += n;
  }
  void AppendAscii(std::string_view s) {
    for (char c : s) Put(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  size_t length() const { return length_; }

 private:
  char16_t* buf_ = nullptr;
  size_t room_ = 0;
  std::u16string* text_ = nullptr;
  // Units requested so far, whether stored or not, so it may exceed room_.
  size_t length_ = 0;
};

// One parsed conversion: its flags, width, precision, size and type.
struct Conversion {
  bool left = false;     // '-'
  bool plus = false;     // '+'
  bool space = false;    // ' '
  bool zero = false;     // '0'
  bool alternate = false;  // '#'
  size_t width = 0;
  bool hasPrecision = false;
  // SIZE_MAX marks a written precision that ReadCount found too large.
  size_t precision = 0;
  int bits = 32;         // integer size of the conversion
  enum class Size { Default, Short, Long } size = Size::Default;  // for c and C
  char16_t type = 0;
  bool valid = true;     // false: the conversion prints nothing
};

// Writes text padded to the field's width; zero padding goes after the sign/prefix.
void Emit(Output& out, const Conversion& conv, std::u16string_view prefix, std::u16string_view body, bool zeroPad) {
  size_t len = prefix.size() + body.size();
  // Compared before subtracting, since the sizes are unsigned and a text longer than its field
  // would otherwise ask for an enormous pad. Width is a minimum and never cuts.
  size_t pad = conv.width > len ? conv.width - len : 0;
  if (!conv.left && !zeroPad) out.Fill(u' ', pad);
  out.Append(prefix.data(), prefix.size());
  // Left alignment wins over zero padding: with both set, neither Fill before the body runs and
  // the spaces follow it. Otherwise width 6, prefix "-" and body "42" give "-00042".
  if (!conv.left && zeroPad) out.Fill(u'0', pad);
  out.Append(body.data(), body.size());
  if (conv.left) out.Fill(u' ', pad);
}

bool IsInteger(const FormatArg& a) { return a.kind == FormatArgKind::Signed || a.kind == FormatArgKind::Unsigned; }

// Signed values were sign-extended to 64 bits when captured, so a caller may mask the result to a
// narrower size and still hold the right two's complement bits. A double yields 0, but the callers
// turn doubles away first.
uint64_t RawBits(const FormatArg& a) {
  switch (a.kind) {
    case FormatArgKind::Signed: return static_cast<uint64_t>(a.signedValue);
    case FormatArgKind::Unsigned: return a.unsignedValue;
    case FormatArgKind::Pointer: return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a.pointer));
    case FormatArgKind::Text16: return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a.text16));
    case FormatArgKind::Text8: return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a.text8));
    case FormatArgKind::Real: return 0;
  }
  return 0;
}

// Integers (and addresses, which print their value): d i u x X o.
void FormatInteger(Output& out, const Conversion& conv, const FormatArg& arg) {
  // A string captured with an explicit length is refused, while a terminated one goes through and
  // prints its address.
  if (arg.kind == FormatArgKind::Real || arg.length != FormatArg::kTerminated) return;
  uint64_t bits = RawBits(arg);
  // 64 bits is a separate case because shifting a 64-bit value by 64 is undefined.
  uint64_t mask = conv.bits == 64 ? ~0ull : ((1ull << conv.bits) - 1);
  bits &= mask;
  bool isSigned = conv.type == u'd' || conv.type == u'i';
  bool negative = false;
  uint64_t magnitude = bits;
  // The sign is the top bit of the conversion's own size, not of the argument. For %hhd with 200,
  // bits is 0xC8 and bit 7 is set, so magnitude becomes 0x38 and the output is "-56".
  if (isSigned && conv.bits < 64 && (bits >> (conv.bits - 1)) & 1) {
    negative = true;
    magnitude = (~bits + 1) & mask;
  } else if (isSigned && conv.bits == 64 && static_cast<int64_t>(bits) < 0) {
    negative = true;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit a signed 64-bit value.
    magnitude = ~bits + 1;
  }
  unsigned base = 10;
  const char* digits = "0123456789abcdef";
  if (conv.type == u'x') base = 16;
  if (conv.type == u'X') {
    base = 16;
    digits = "0123456789ABCDEF";
  }
  if (conv.type == u'o') base = 8;

  // Digits are collected lowest first and reversed below. The longest case, 64 bits in octal,
  // takes 22. Zero produces no digits here and gets its "0" from minDigits.
  char16_t tmp[64];
  size_t n = 0;
  for (uint64_t v = magnitude; v != 0; v /= base) tmp[n++] = static_cast<char16_t>(digits[v % base]);
  std::u16string body;
  // An explicit precision of 0 makes the value 0 print no digits at all, as in C.
  size_t minDigits = conv.hasPrecision ? conv.precision : 1;
  // The # flag of octal asks for one leading zero, expressed as a digit more than n: 8 gives
  // "010". A larger precision already supplies it, so %#.5o of 8 stays "00010". With precision 0,
  // the value 0 still prints "0".
  if (conv.type == u'o' && conv.alternate && (magnitude != 0 || minDigits == 0)) minDigits = std::max(minDigits, n + 1);
  if (minDigits > n) body.append(minDigits - n, u'0');
  while (n > 0) body.push_back(tmp[--n]);

  std::u16string prefix;
  if (negative) {
    prefix = u"-";
  } else if (isSigned && conv.plus) {
    prefix = u"+";
  } else if (isSigned && conv.space) {
    prefix = u" ";
  }
  // Keeping 0x in the prefix rather than the body lets zero padding land after it: %#06x of 255
  // gives "0x00ff". Zero gets no 0x.
  if (base == 16 && conv.alternate && magnitude != 0) prefix += conv.type == u'X' ? u"0X" : u"0x";
  // A precision turns the 0 flag off for integers, so %08.3d of 5 is padded with spaces to "
  // 005".
  Emit(out, conv, prefix, body, conv.zero && !conv.hasPrecision);
}

// Prints every hex digit of a pointer's width, leading zeros included: 16 digits where pointers
// have 8 bytes. Integers are accepted as well. Only the width and the - flag have an effect;
// precision and the other flags are ignored.
void FormatPointer(Output& out, const Conversion& conv, const FormatArg& arg) {
  if (arg.kind == FormatArgKind::Real || arg.length != FormatArg::kTerminated) return;
  uint64_t v = RawBits(arg);
  std::u16string body;
  for (int shift = static_cast<int>(sizeof(void*)) * 8 - 4; shift >= 0; shift -= 4)
    body.push_back(static_cast<char16_t>("0123456789ABCDEF"[(v >> shift) & 0xF]));
  Emit(out, conv, u"", body, false);
}

// Takes integers only. The character is cut to 8 or 16 bits, and a zero is written as a real unit
// that counts towards the length.
void FormatChar(Output& out, const Conversion& conv, const FormatArg& arg) {
  if (!IsInteger(arg)) return;
  uint64_t bits = RawBits(arg);
  // Short comes from the h prefix, or from RunFormat for a C without a prefix. Only then is the
  // value a code page 1252 byte to be mapped to UTF-16.
  char16_t c = (conv.size == Conversion::Size::Short) ? platform::Cp1252ToUnit(static_cast<unsigned char>(bits & 0xFF))
                                                : static_cast<char16_t>(bits & 0xFFFF);
  Emit(out, conv, u"", std::u16string_view(&c, 1), conv.zero);
}

void FormatString(Output& out, const Conversion& conv, const FormatArg& arg) {
  // SIZE_MAX means no limit, the same value as kTerminated, so the minimum with arg.length below
  // works whichever of the two is set.
  size_t limit = conv.hasPrecision ? conv.precision : SIZE_MAX;
  std::u16string body;
  // Pointer is included so that a plain nullptr argument prints "(null)" too. A non-null Pointer
  // falls to the last branch and prints nothing.
  bool isNull = (arg.kind == FormatArgKind::Text16 && !arg.text16) || (arg.kind == FormatArgKind::Text8 && !arg.text8) ||
                (arg.kind == FormatArgKind::Pointer && !arg.pointer);
  if (isNull) {
    // The precision cuts this text like any other: %.3s gives "(nu".
    body = std::u16string(u"(null)").substr(0, std::min<size_t>(limit, 6));
  } else if (arg.kind == FormatArgKind::Text16) {
    size_t max = std::min(limit, arg.length);
    // n < max is tested before the unit is read, so a precision lets a caller print from an array
    // without a terminator. With an explicit length, zero units are copied as text instead of
    // ending it.
    size_t n = 0;
    while (n < max && (arg.length != FormatArg::kTerminated || arg.text16[n])) ++n;
    body.assign(arg.text16, n);
  } else if (arg.kind == FormatArgKind::Text8) {
    size_t max = std::min(limit, arg.length);
    // Same stopping rule as for UTF-16. Each byte becomes one unit, so the precision counts the
    // same in input and output.
    for (size_t n = 0; n < max && (arg.length != FormatArg::kTerminated || arg.text8[n]); ++n)
      body.push_back(platform::Cp1252ToUnit(static_cast<unsigned char>(arg.text8[n])));
  } else {
    return;  // not a string
  }
  Emit(out, conv, u"", body, conv.zero);
}

// Floating point in C's forms. The digits come from std::to_chars, which rounds
// exactly and does not depend on the host's locale.
std::string FixedDigits(double v, size_t precision) {
  // The largest double has 309 digits before the point, so 400 plus the precision holds any finite
  // value and to_chars cannot run out of room. FormatReal passes finite, non-negative values only.
  std::string s(400 + precision, '\0');
  auto r = std::to_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed, static_cast<int>(precision));
  s.resize(r.ptr - s.data());
  return s;
}

std::string ScientificDigits(double v, size_t precision) {
  // Room for the leading digit, the point and an exponent such as "e+308" besides the decimals.
  std::string s(40 + precision, '\0');
  auto r = std::to_chars(s.data(), s.data() + s.size(), v, std::chars_format::scientific, static_cast<int>(precision));
  s.resize(r.ptr - s.data());
  return s;
}

// Implements %g's shorter form. The exponent is set aside while zeros are removed, then put back:
// "1.500e+07" becomes "1.5e+07", and "2.000" becomes "2".
void StripTrailingZeros(std::string& s) {
  size_t point = s.find('.');
  // Without a point the zeros are part of the number; stripping "100" would turn it into "1".
  if (point == std::string::npos) return;
  size_t exponent = s.find('e');
  std::string tail = exponent == std::string::npos ? "" : s.substr(exponent);
  std::string head = exponent == std::string::npos ? s : s.substr(0, exponent);
  while (!head.empty() && head.back() == '0') head.pop_back();
  if (!head.empty() && head.back() == '.') head.pop_back();
  s = head + tail;
}

// The exponent of a to_chars scientific form such as "1.5e+07".
int DecimalExponent(const std::string& scientific) {
  size_t e = scientific.find('e');
  if (e == std::string::npos) return 0;
  bool negative = e + 1 < scientific.size() && scientific[e + 1] == '-';
  int value = 0;
  // Starts at e + 2 because to_chars always writes a sign after the e.
  for (size_t i = e + 2; i < scientific.size(); ++i) value = value * 10 + (scientific[i] - '0');
  return negative ? -value : value;
}

void FormatReal(Output& out, const Conversion& conv, const FormatArg& arg) {
  if (arg.kind != FormatArgKind::Real) return;
  double v = arg.real;
  bool upper = conv.type == u'E' || conv.type == u'G' || conv.type == u'F';
  // Setting bit 0x20 turns the ASCII letter to lower case, so one set of tests serves both cases;
  // upper remembers which was asked for.
  char16_t type = static_cast<char16_t>(conv.type | 0x20);
  std::u16string prefix;
  // signbit rather than v < 0, so that negative zero keeps its minus. The sign is then held in the
  // prefix and v made positive, which lets Emit put zero padding between the sign and the digits.
  if (std::signbit(v)) {
    prefix = u"-";
  } else if (conv.plus) {
    prefix = u"+";
  } else if (conv.space) {
    prefix = u" ";
  }
  v = std::fabs(v);
  std::string digits;
  bool finite = std::isfinite(v);
  if (!finite) {
    digits = std::isnan(v) ? "nan" : "inf";
  } else {
    size_t precision = conv.hasPrecision ? conv.precision : 6;
    if (type == u'f') {
      digits = FixedDigits(v, precision);
      if (conv.alternate && precision == 0) digits += '.';
    } else if (type == u'e') {
      digits = ScientificDigits(v, precision);
      // Scientific form has exactly one digit before the point, so the point belongs at index 1:
      // "2e+00" becomes "2.e+00".
      if (conv.alternate && precision == 0) digits.insert(1, ".");
    } else {  // g: scientific when the exponent is below -4 or not below the precision
      size_t p = precision == 0 ? 1 : precision;
      // The exponent is taken after rounding to p significant digits, since rounding can raise it.
      // With the default 6, 999999.9 probes as "1.00000e+06", whose exponent 6 is not below p, so
      // the result is "1e+06".
      std::string probe = ScientificDigits(v, p - 1);
      int exponent = DecimalExponent(probe);
      if (exponent < -4 || exponent >= static_cast<int>(p)) {
        digits = probe;
      } else {
        // Leaves p significant digits in total. For 0.5 and p 6 the exponent is -1, giving 6
        // decimals, "0.500000", later stripped to "0.5". The test above guarantees that the count
        // is not negative.
        digits = FixedDigits(v, static_cast<size_t>(static_cast<int>(p) - 1 - exponent));
      }
      if (conv.alternate) {
        if (digits.find('.') == std::string::npos) {
          size_t e = digits.find('e');
          // The point goes before the exponent if there is one: %#.1g of 100 gives "1.e+02".
          digits.insert(e == std::string::npos ? digits.size() : e, ".");
        }
      } else {
        StripTrailingZeros(digits);
      }
    }
  }
  std::u16string body;
  for (char c : digits) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    body.push_back(static_cast<char16_t>(c));
  }
  // Infinity and NaN are padded with spaces even under the 0 flag.
  Emit(out, conv, prefix, body, conv.zero && finite);
}

// Reads a number of the format (width or precision); returns false when it is absurdly large.
bool ReadCount(const char16_t*& p, size_t& value) {
  value = 0;
  bool ok = true;
  while (*p >= u'0' && *p <= u'9') {
    // Once past the limit, value stops growing and cannot overflow, yet the remaining digits are
    // still consumed so that p reaches the conversion character.
    if (value <= platform::kFormatMaxWidth) value = value * 10 + (*p - u'0');
    if (value > platform::kFormatMaxWidth) ok = false;
    ++p;
  }
  return ok;
}

class ArgCursor {
 public:
  explicit ArgCursor(FormatArgs args) : args_(args) {}
  // The next argument, or null when the call gave no more.
  const FormatArg* Next() { return next_ < args_.count ? &args_.items[next_++] : nullptr; }

 private:
  // Copies the pointer and count only; the records must outlive the cursor.
  FormatArgs args_;
  size_t next_ = 0;
};

// '*' takes an int argument; returns false when the argument is missing or not an integer.
bool StarArgument(ArgCursor& cursor, int64_t& value) {
  const FormatArg* a = cursor.Next();
  // An argument of the wrong kind has still been consumed at this point, which keeps later
  // conversions matched to their own arguments.
  if (!a || !IsInteger(*a)) return false;
  // Cut to 32 bits like a C int but returned in 64, so ParseConversion can negate even the
  // smallest int without overflow.
  value = static_cast<int32_t>(static_cast<uint32_t>(RawBits(*a)));
  return true;
}

// Parses one conversion after '%'; p ends after the conversion character.
Conversion ParseConversion(const char16_t*& p, ArgCursor& cursor) {
  Conversion conv;
  // Flags may come in any order and repeat. A leading 0 is taken here, so in %05d it sets zero and
  // the width is 5.
  for (;; ++p) {
    if (*p == u'-') conv.left = true;
    else if (*p == u'+') conv.plus = true;
    else if (*p == u' ') conv.space = true;
    else if (*p == u'0') conv.zero = true;
    else if (*p == u'#') conv.alternate = true;
    else break;
  }
  if (*p == u'*') {
    ++p;
    int64_t w = 0;
    // Parsing goes on after a failure; p and the cursor must still move past the whole conversion
    // for the rest of the format to line up.
    if (!StarArgument(cursor, w)) conv.valid = false;
    if (w < 0) {
      // A negative width argument means left alignment in a field of its absolute size, as in C.
      conv.left = true;
      w = -w;
    }
    conv.width = static_cast<size_t>(w);
    if (conv.width > platform::kFormatMaxWidth) conv.valid = false;
  } else if (!ReadCount(p, conv.width)) {
    conv.valid = false;
  }
  if (*p == u'.') {
    ++p;
    // A point without digits counts as precision 0, because ReadCount then leaves the value at 0.
    conv.hasPrecision = true;
    if (*p == u'*') {
      ++p;
      int64_t prec = 0;
      if (!StarArgument(cursor, prec)) conv.valid = false;
      if (prec < 0) {
        // A negative precision argument acts as if no precision had been given.
        conv.hasPrecision = false;
      } else {
        conv.precision = static_cast<size_t>(prec);
      }
    } else if (!ReadCount(p, conv.precision)) {
      conv.precision = SIZE_MAX;  // only a string may take it; others are refused below
    }
  }
  // Size prefixes.
  if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
    conv.bits = 64;
    p += 3;
  } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
    p += 3;
  } else if (p[0] == u'h' && p[1] == u'h') {
    conv.bits = 8;
    p += 2;
  } else if (p[0] == u'l' && p[1] == u'l') {
    conv.bits = 64;
    p += 2;
  } else if (*p == u'h') {
    conv.bits = 16;
    conv.size = Conversion::Size::Short;
    ++p;
  } else if (*p == u'l' || *p == u'w') {
    conv.size = Conversion::Size::Long;
    ++p;
  } else if (*p == u'I' || *p == u'z' || *p == u'j' || *p == u't' || *p == u'L' || *p == u'q') {
    conv.bits = 64;
    ++p;
  }
  conv.type = *p;
  // The terminator is not stepped over, since RunFormat's loop must still find it.
  if (*p) ++p;
  return conv;
}

// Copies literal runs and hands each conversion to its formatter. Arguments are consumed in the
// order width, precision, value, and a conversion that is refused still uses up its value, so
// those after it keep their own.
void RunFormat(Output& out, const char16_t* format, FormatArgs args) {
  if (!format) return;
  ArgCursor cursor(args);
  const char16_t* p = format;
  while (*p) {
    if (*p != u'%') {
      const char16_t* start = p;
      while (*p && *p != u'%') ++p;
      out.Append(start, static_cast<size_t>(p - start));
      continue;
    }
    const char16_t* conversionStart = p++;
    if (*p == u'%') {
      out.Put(u'%');
      ++p;
      continue;
    }
    Conversion conv = ParseConversion(p, cursor);
    // Strings, characters and pointers do not look at this: a string takes any precision as an
    // upper limit, and the other two ignore it.
    bool bigPrecision = conv.hasPrecision && conv.precision > platform::kFormatMaxWidth;
    switch (conv.type) {
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
        const FormatArg* a = cursor.Next();
        if (a && conv.valid && !bigPrecision) FormatInteger(out, conv, *a);
        break;
      }
      case u'c': case u'C': {
        // An explicit l or w has already set Long, so %lC stays a UTF-16 unit.
        if (conv.type == u'C' && conv.size == Conversion::Size::Default) conv.size = Conversion::Size::Short;
        const FormatArg* a = cursor.Next();
        if (a && conv.valid) FormatChar(out, conv, *a);
        break;
      }
      case u's': case u'S': {
        const FormatArg* a = cursor.Next();
        if (a && conv.valid) FormatString(out, conv, *a);
        break;
      }
      case u'p': {
        const FormatArg* a = cursor.Next();
        if (a && conv.valid) FormatPointer(out, conv, *a);
        break;
      }
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': {
        const FormatArg* a = cursor.Next();
        if (a && conv.valid && !bigPrecision) FormatReal(out, conv, *a);
        break;
      }
      case u'n':
        cursor.Next();  // refused: writing through an argument is never done
        break;
      case u'%':
        out.Put(u'%');
        break;
      default:
        // Unknown or cut off at the end: copy what was written so the mistake shows.
        out.Append(conversionStart, static_cast<size_t>(p - conversionStart));
        break;
    }
  }
}

// Lengths that an int cannot express are reported as -1.
int ClampToInt(size_t n) { return n > static_cast<size_t>(INT32_MAX) ? -1 : static_cast<int>(n); }

}  // namespace

namespace platform {

size_t FormatInto(char16_t* buf, size_t capacity, const char16_t* format, FormatArgs args) {
  // A null buffer turns the call into a pure measurement that stores nothing.
  if (!buf) capacity = 0;
  Output out(buf, capacity == 0 ? 0 : capacity - 1);
  RunFormat(out, format, args);
  // When the output was cut, length() lies beyond the buffer, so the terminator goes into the last
  // slot instead.
  if (capacity > 0) buf[std::min(out.length(), capacity - 1)] = 0;
  return out.length();
}

std::u16string VFormat(const char16_t* format, FormatArgs args) {
  std::u16string text;
  Output out(&text);
  RunFormat(out, format, args);
  return text;
}

}  // namespace platform

int vswprintf(char16_t* buf, const char16_t* format, platform::FormatArgs args) {
  if (!buf) return -1;
  return ClampToInt(platform::FormatInto(buf, SIZE_MAX, format, args));
}

int _vsnwprintf(char16_t* buf, size_t count, const char16_t* format, platform::FormatArgs args) {
  if (!buf) return -1;
  size_t need = platform::FormatInto(buf, count, format, args);
  // need excludes the terminator, so need == count is already cut: with count 10, 9 units fit and
  // 10 return -1. A count of 0 returns -1 in every case.
  return need < count ? ClampToInt(need) : -1;
}

int wvsprintfW(LPWSTR buf, LPCWSTR format, platform::FormatArgs args) {
  if (!buf) return -1;
  size_t need = platform::FormatInto(buf, platform::kWsprintfLimit, format, args);
  // A cut output reports 1023, the units really stored, rather than the length that was needed.
  return static_cast<int>(std::min(need, platform::kWsprintfLimit - 1));
}

HRESULT StringCchVPrintfW(LPWSTR buf, size_t cch, LPCWSTR format, platform::FormatArgs args) {
  // Tested first because the next branch stores into buf[0], which needs a buffer of at least one
  // unit.
  if (!buf || cch == 0) return STRSAFE_E_INVALID_PARAMETER;
  if (cch > STRSAFE_MAX_CCH || !format) {
    buf[0] = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  size_t need = platform::FormatInto(buf, cch, format, args);
  return need < cch ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}
