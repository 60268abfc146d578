// The C wide-string helpers over UTF-16, the character classes and the bounded
// string calls of the phone platform.
#include "platform/text/wide_strings.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/char_class_table.h"
#include "platform/text/utf.h"

namespace {

// Puts the UTF-16 string, number, character-class and case calls on a few private helpers.
// Case-blind 16-bit comparisons fold each unit through platform::FoldLower, while the 8-bit ones
// fold ASCII letters only. ParseNumber reads the text for both number calls, which then differ in
// how they bring the result into 32 bits. The StringCch calls share templates for both character
// widths; the copying calls without a cch leave the room in the destination to the caller. The one
// state kept between calls is this thread's token position, used by the two-argument wcstok.
thread_local char16_t* t_tokenContext = nullptr;  // the two-argument wcstok's position

const char16_t kEmpty16[] = {0};

const char16_t* OrEmpty(const char16_t* s) { return s ? s : kEmpty16; }

// Binary search for the first range whose last unit is not below c; c is a member if that range
// also starts at or before it. The table must be ascending and without overlaps, both ends
// inclusive. With ranges 10-20 and 30-40, 25 lands on 30-40 and fails because 30 is above 25.
bool InRanges(const platform::CharRange* begin, const platform::CharRange* end, char16_t c) {
  const platform::CharRange* it =
      std::lower_bound(begin, end, c, [](const platform::CharRange& r, char16_t v) { return r.last < v; });
  return it != end && it->first <= c;
}

bool FitsUnit(int c) { return c >= 0 && c <= 0xFFFF; }

// Letters count on from 10 in either case, so z is 35. The 99 lies above the largest base, 36, so
// the terminator and other non-digits end a digit loop without a test of their own.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// The common reader of wcstol/wcstoul: magnitude (saturated above 32 bits), sign and end.
struct ParsedNumber {
  uint64_t magnitude = 0;
  bool negative = false;
  // Tells a number that is zero from text without digits: both have magnitude 0, but only the
  // first moves end.
  bool any = false;
  bool overflow = false;
  const char16_t* end = nullptr;
};

// Never fails outright: a null string, a bad base or missing digits leave magnitude 0 and end at
// s. A sign or space before missing digits is therefore given back too.
ParsedNumber ParseNumber(const char16_t* s, int base) {
  ParsedNumber n;
  n.end = s;
  if (!s || base < 0 || base == 1 || base > 36) return n;
  const char16_t* p = s;
  while (iswspace(*p)) ++p;
  if (*p == u'+' || *p == u'-') {
    n.negative = *p == u'-';
    ++p;
  }
  // The prefix counts only when a hexadecimal digit follows. For 0xg in base 16 just the 0 is read
  // and end points at the x. The tests run left to right, so p[2] is not read past a terminator.
  bool hexPrefix = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16;
  if ((base == 0 || base == 16) && hexPrefix) {
    base = 16;
    p += 2;
  } else if (base == 0) {
    // The leading 0 is not skipped, so a lone 0 still counts as a digit; 017 gives 15.
    base = (p[0] == u'0') ? 8 : 10;
  }
  for (; DigitValue(*p) < base; ++p) {
    n.any = true;
    n.magnitude = n.magnitude * base + DigitValue(*p);
    // After saturation a further digit multiplies by at most 36 and adds at most 35, which fits 64
    // bits and exceeds the limit again. The loop goes on so that end passes the whole run of
    // digits.
    if (n.magnitude > 0xFFFFFFFFull) {
      n.overflow = true;
      n.magnitude = 0x100000000ull;  // saturate: far enough beyond 32 bits to clamp
    }
  }
  if (n.any) n.end = p;
  return n;
}

// Tests n before reading s[n], so at most max units are read and s needs no terminator within
// them. A result equal to max means that none was found.
template <typename Char>
size_t BoundedLength(const Char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// The bounded copy and concatenation shared by the 16-bit and 8-bit forms.
template <typename Char>
HRESULT CopyBounded(Char* dst, size_t cch, const Char* src, size_t count) {
  if (!dst || cch == 0 || cch > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  // The scan stops at cch units, enough to know that the text does not fit, however long src is. A
  // null src gives 0 and so an empty destination.
  size_t n = src ? BoundedLength(src, std::min(count, cch)) : 0;
  // n equal to cch leaves no room for the terminator. With cch 4, abc fits, while hello is cut to
  // hel plus the terminator.
  if (n >= cch) {
    std::copy(src, src + cch - 1, dst);
    dst[cch - 1] = 0;
    return STRSAFE_E_INSUFFICIENT_BUFFER;
  }
  std::copy(src, src + n, dst);
  dst[n] = 0;
  return S_OK;
}

// Finds the end of dst, then lets CopyBounded write into what remains. With cch 6, abc in dst and
// defg to append, 3 units remain: dst becomes abcde and the result is
// STRSAFE_E_INSUFFICIENT_BUFFER.
template <typename Char>
HRESULT CatBounded(Char* dst, size_t cch, const Char* src, size_t count) {
  if (!dst || cch == 0 || cch > STRSAFE_MAX_CCH) return STRSAFE_E_INVALID_PARAMETER;
  size_t used = BoundedLength(dst, cch);
  if (used == cch) {
    dst[cch - 1] = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  // used is below cch here, so at least one unit remains for the terminator.
  return CopyBounded(dst + used, cch - used, src, count);
}

template <typename Char>
HRESULT LengthBounded(const Char* s, size_t cchMax, size_t* length) {
  // Bad arguments give n the value cchMax, the same as a missing terminator, and s is not read.
  size_t n = (s && cchMax > 0 && cchMax <= STRSAFE_MAX_CCH) ? BoundedLength(s, cchMax) : cchMax;
  bool ok = s && cchMax > 0 && cchMax <= STRSAFE_MAX_CCH && n < cchMax;
  if (length) *length = ok ? n : 0;
  return ok ? S_OK : STRSAFE_E_INVALID_PARAMETER;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

// ---- length, copy, concatenation ----

size_t wcslen(const char16_t* s) {
  if (!s) return 0;
  const char16_t* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

char16_t* wcscpy(char16_t* dst, const char16_t* src) {
  if (!dst) return nullptr;
  src = OrEmpty(src);
  char16_t* d = dst;
  // The terminator is copied before the test ends the loop.
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

char16_t* wcsncpy(char16_t* dst, const char16_t* src, size_t n) {
  if (!dst) return nullptr;
  src = OrEmpty(src);
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  // Goes on from the same i: ab with n 4 writes a, b, 0, 0, while abcd with n 4 leaves nothing to
  // pad and no terminator.
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

char16_t* wcscat(char16_t* dst, const char16_t* src) {
  if (!dst) return nullptr;
  wcscpy(dst + wcslen(dst), src);
  return dst;
}

char16_t* wcsncat(char16_t* dst, const char16_t* src, size_t n) {
  if (!dst) return nullptr;
  src = OrEmpty(src);
  // dst needs room for its present text, up to n more units and a terminator.
  char16_t* d = dst + wcslen(dst);
  for (size_t i = 0; i < n && src[i]; ++i) *d++ = src[i];
  *d = 0;
  return dst;
}

// ---- comparison ----

int wcscmp(const char16_t* a, const char16_t* b) { return wcsncmp(a, b, SIZE_MAX); }

int wcsncmp(const char16_t* a, const char16_t* b, size_t n) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (size_t i = 0; i < n; ++i) {
    // Both units widen to int first, so the difference cannot overflow.
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    // The units are equal here, so both strings end together; going on would read past them.
    if (a[i] == 0) break;
  }
  return 0;
}

int _wcsicmp(const char16_t* a, const char16_t* b) { return _wcsnicmp(a, b, SIZE_MAX); }

// Folds to lower case before comparing, which decides the order as well: an underscore (0x5F)
// sorts before A, since A is compared as a (0x61).
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (size_t i = 0; i < n; ++i) {
    char16_t x = platform::FoldLower(a[i]);
    char16_t y = platform::FoldLower(b[i]);
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    if (x == 0) break;
  }
  return 0;
}

// ---- search ----

const char16_t* wcschr(const char16_t* s, char16_t c) {
  if (!s) return nullptr;
  for (;; ++s) {
    // Tested before the terminator, so searching for 0 returns the end of the string rather than
    // null. wcsrchr keeps the same order.
    if (*s == c) return s;
    if (*s == 0) return nullptr;
  }
}

char16_t* wcschr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  if (!s) return nullptr;
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (*s == 0) return found;
  }
}

char16_t* wcsrchr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsstr(const char16_t* s, const char16_t* find) {
  if (!s) return nullptr;
  find = OrEmpty(find);
  if (*find == 0) return s;
  size_t n = wcslen(find);
  // Near the end of s, wcsncmp meets the terminator as a mismatch and stops, so no length of s is
  // needed.
  for (; *s; ++s)
    if (*s == *find && wcsncmp(s, find, n) == 0) return s;
  return nullptr;
}

char16_t* wcsstr(char16_t* s, const char16_t* find) {
  return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), find));
}

// ---- case conversion ----

char16_t* _wcslwr(char16_t* s) {
  if (s)
    for (char16_t* p = s; *p; ++p) *p = platform::FoldLower(*p);
  return s;
}

char16_t* _wcsupr(char16_t* s) {
  if (s)
    for (char16_t* p = s; *p; ++p) *p = platform::FoldUpper(*p);
  return s;
}

// ---- tokens ----

char16_t* wcstok(char16_t* s, const char16_t* delim, char16_t** context) {
  if (!context) return nullptr;
  char16_t* p = s ? s : *context;
  if (!p) return nullptr;
  delim = OrEmpty(delim);
  while (*p && wcschr(delim, *p)) ++p;
  // Leaves the position on the terminator, so further calls with null keep returning null.
  if (*p == 0) {
    *context = p;
    return nullptr;
  }
  char16_t* token = p;
  while (*p && !wcschr(delim, *p)) ++p;
  // At the end of the string p stays on the terminator instead of stepping past it.
  if (*p) *p++ = 0;
  *context = p;
  return token;
}

char16_t* wcstok(char16_t* s, const char16_t* delim) { return wcstok(s, delim, &t_tokenContext); }

// ---- numbers ----

LONG wcstol(const char16_t* s, char16_t** end, int base) {
  ParsedNumber n = ParseNumber(s, base);
  if (end) *end = const_cast<char16_t*>(n.end);
  // The negative range reaches one further than the positive: 0x80000000 is still exact here.
  // Negating in 64 bits avoids overflow.
  if (n.negative) return n.magnitude > 0x80000000ull ? INT32_MIN : static_cast<LONG>(-static_cast<int64_t>(n.magnitude));
  return n.magnitude > 0x7FFFFFFFull ? INT32_MAX : static_cast<LONG>(n.magnitude);
}

ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
  ParsedNumber n = ParseNumber(s, base);
  if (end) *end = const_cast<char16_t*>(n.end);
  if (n.overflow) return UINT32_MAX;
  ULONG value = static_cast<ULONG>(n.magnitude);
  // A minus sign wraps modulo 2^32, so -1 gives 0xFFFFFFFF; overflow was clamped before, whatever
  // the sign.
  return n.negative ? static_cast<ULONG>(0u - value) : value;
}

int _wtoi(const char16_t* s) { return wcstol(s, nullptr, 10); }
LONG _wtol(const char16_t* s) { return wcstol(s, nullptr, 10); }

// ---- character classes ----

int iswspace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
int iswdigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int iswxdigit(char16_t c) { return DigitValue(c) < 16; }
int iswalpha(char16_t c) { return InRanges(platform::kLetterRanges, platform::kLetterRangesEnd, c); }
int iswalnum(char16_t c) { return iswalpha(c) || iswdigit(c); }
int iswupper(char16_t c) {
  return platform::FoldLower(c) != c ||
         InRanges(platform::kCaselessUpperRanges, platform::kCaselessUpperRangesEnd, c);
}
// A unit that both mappings change counts as upper case, and the second test keeps it out of the
// mapped half here.
int iswlower(char16_t c) {
  return (platform::FoldUpper(c) != c && platform::FoldLower(c) == c) ||
         InRanges(platform::kCaselessLowerRanges, platform::kCaselessLowerRangesEnd, c);
}
int iswcntrl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// Takes what the other classes leave over, so a change to one of them shifts this one too.
// Surrogate halves are left out because one alone is no character.
int iswpunct(char16_t c) {
  return !iswcntrl(c) && !iswspace(c) && !iswalnum(c) && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

// Collects every class of c, then masks: A gives upper, hex and the letter bit 0x0100, so a mask
// of _DIGIT | _HEX returns _HEX.
int iswctype(char16_t c, int mask) {
  int classes = 0;
  if (iswupper(c)) classes |= _UPPER;
  if (iswlower(c)) classes |= _LOWER;
  if (iswdigit(c)) classes |= _DIGIT;
  if (iswspace(c)) classes |= _SPACE;
  if (iswpunct(c)) classes |= _PUNCT;
  if (iswcntrl(c)) classes |= _CONTROL;
  if (c == u' ' || c == u'\t') classes |= _BLANK;
  if (iswxdigit(c)) classes |= _HEX;
  if (iswalpha(c)) classes |= 0x0100;
  return classes & mask;
}

// The range test comes before the cast, which would otherwise turn 0x10020 into a space; -1 is in
// no class either.
int iswspace(int c) { return FitsUnit(c) && iswspace(static_cast<char16_t>(c)); }
int iswdigit(int c) { return FitsUnit(c) && iswdigit(static_cast<char16_t>(c)); }
int iswxdigit(int c) { return FitsUnit(c) && iswxdigit(static_cast<char16_t>(c)); }
int iswalpha(int c) { return FitsUnit(c) && iswalpha(static_cast<char16_t>(c)); }
int iswalnum(int c) { return FitsUnit(c) && iswalnum(static_cast<char16_t>(c)); }
int iswupper(int c) { return FitsUnit(c) && iswupper(static_cast<char16_t>(c)); }
int iswlower(int c) { return FitsUnit(c) && iswlower(static_cast<char16_t>(c)); }
int iswcntrl(int c) { return FitsUnit(c) && iswcntrl(static_cast<char16_t>(c)); }
int iswpunct(int c) { return FitsUnit(c) && iswpunct(static_cast<char16_t>(c)); }
int iswctype(int c, int mask) { return FitsUnit(c) ? iswctype(static_cast<char16_t>(c), mask) : 0; }

char16_t towlower(char16_t c) { return platform::FoldLower(c); }
char16_t towupper(char16_t c) { return platform::FoldUpper(c); }
int towlower(int c) { return FitsUnit(c) ? platform::FoldLower(static_cast<char16_t>(c)) : c; }
int towupper(int c) { return FitsUnit(c) ? platform::FoldUpper(static_cast<char16_t>(c)) : c; }

// ---- user-interface string calls ----

namespace {
LPWSTR ConvertCharOrString(LPWSTR s, char16_t (*convert)(char16_t)) {
  auto value = reinterpret_cast<uintptr_t>(s);
  // Null falls in this range too, so it is converted as the unit 0 and not dereferenced.
  if (value < 0x10000) return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(convert(static_cast<char16_t>(value))));
  for (char16_t* p = s; *p; ++p) *p = convert(*p);
  return s;
}
DWORD ConvertBuffer(LPWSTR s, DWORD length, char16_t (*convert)(char16_t)) {
  if (!s) return 0;
  // Zeros inside the buffer do not stop the conversion; length alone does.
  for (DWORD i = 0; i < length; ++i) s[i] = convert(s[i]);
  return length;
}
char16_t Lower(char16_t c) { return platform::FoldLower(c); }
char16_t Upper(char16_t c) { return platform::FoldUpper(c); }
}  // namespace

LPWSTR CharLowerW(LPWSTR s) { return ConvertCharOrString(s, Lower); }
LPWSTR CharUpperW(LPWSTR s) { return ConvertCharOrString(s, Upper); }
DWORD CharLowerBuffW(LPWSTR s, DWORD length) { return ConvertBuffer(s, length, Lower); }
DWORD CharUpperBuffW(LPWSTR s, DWORD length) { return ConvertBuffer(s, length, Upper); }

int lstrlenW(LPCWSTR s) { return static_cast<int>(std::min<size_t>(wcslen(s), INT32_MAX)); }
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) { return wcscpy(dst, src); }
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) { return wcscat(dst, src); }

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  int r = wcscmp(a, b);
  // Reduces the unit difference to its sign.
  return (r > 0) - (r < 0);
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  int r = _wcsicmp(a, b);
  return (r > 0) - (r < 0);
}

// ---- bounded string calls ----

HRESULT StringCchCopyW(LPWSTR dst, size_t cch, LPCWSTR src) { return CopyBounded(dst, cch, src, SIZE_MAX); }
HRESULT StringCchCopyNW(LPWSTR dst, size_t cch, LPCWSTR src, size_t count) {
  return CopyBounded(dst, cch, src, count);
}
HRESULT StringCchCatW(LPWSTR dst, size_t cch, LPCWSTR src) { return CatBounded(dst, cch, src, SIZE_MAX); }
HRESULT StringCchCatNW(LPWSTR dst, size_t cch, LPCWSTR src, size_t count) { return CatBounded(dst, cch, src, count); }
HRESULT StringCchLengthW(LPCWSTR s, size_t cchMax, size_t* length) { return LengthBounded(s, cchMax, length); }

// ---- 8-bit forms ----

int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, SIZE_MAX); }

int _strnicmp(const char* a, const char* b, size_t n) {
  a = a ? a : "";
  b = b ? b : "";
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    auto x = static_cast<unsigned char>(AsciiLower(a[i]));
    auto y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    if (x == 0) break;
  }
  return 0;
}

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(BoundedLength(s, INT32_MAX)) : 0; }
HRESULT StringCchCopyA(LPSTR dst, size_t cch, LPCSTR src) { return CopyBounded(dst, cch, src, SIZE_MAX); }
HRESULT StringCchCatA(LPSTR dst, size_t cch, LPCSTR src) { return CatBounded(dst, cch, src, SIZE_MAX); }
HRESULT StringCchLengthA(LPCSTR s, size_t cchMax, size_t* length) { return LengthBounded(s, cchMax, length); }
