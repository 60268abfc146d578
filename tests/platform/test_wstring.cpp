// The UTF-16 C string helpers, character classes and bounded string calls.
#include "platform/text/wide_strings.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

namespace {

// Reduces a comparison result to -1, 0 or 1, since wcscmp and _wcsicmp are held only to a sign:
// both 5 and 1 become 1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(WString, CopyAndConcatenateFollowC) {
  char16_t buf[16];
  EXPECT_EQ(wcscpy(buf, u"abc"), buf);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(wcslen(buf), 3u);
  wcscat(buf, u"de");
  EXPECT_EQ(std::u16string(buf), u"abcde");
  // The count limits the units taken from the source, and the terminator comes on top: "abcde"
  // plus two units gives seven units and a zero.
  wcsncat(buf, u"fghij", 2);
  EXPECT_EQ(std::u16string(buf), u"abcdefg");

  // wcsncpy pads with zeros and leaves a long source unterminated.
  char16_t pad[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
  // Five units are written, 'a', 'b' and three zeros, so the sixth keeps its 'x' and shows that
  // the padding ends at the count.
  wcsncpy(pad, u"ab", 5);
  EXPECT_EQ(std::u16string(pad, 6), std::u16string(u"ab\0\0\0x", 6));
  wcsncpy(pad, u"abcdefgh", 3);
  EXPECT_EQ(std::u16string(pad, 3), u"abc");
  EXPECT_EQ(pad[3], 0);  // untouched from before
}

TEST(WString, NullStringsReadAsEmptyAndNullDestinationsAreLeftAlone) {
  // A bare nullptr has no character type, so the cast selects the UTF-16 overload. _wtoi and
  // lstrlenW below take nullptr as it is.
  EXPECT_EQ(wcslen(static_cast<const char16_t*>(nullptr)), 0u);
  EXPECT_EQ(wcscmp(static_cast<const char16_t*>(nullptr), u""), 0);
  EXPECT_LT(wcscmp(static_cast<const char16_t*>(nullptr), u"a"), 0);
  EXPECT_EQ(_wcsicmp(u"", static_cast<const char16_t*>(nullptr)), 0);
  EXPECT_EQ(wcscpy(static_cast<char16_t*>(nullptr), u"a"), nullptr);
  // The 'q' makes the next copy visible: a null source must still write a terminator over it, not
  // skip the call.
  char16_t buf[4] = {u'q', 0};
  wcscpy(buf, static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(wcschr(static_cast<const char16_t*>(nullptr), u'a'), nullptr);
  EXPECT_EQ(wcsstr(static_cast<const char16_t*>(nullptr), u"a"), nullptr);
  EXPECT_EQ(_wtoi(nullptr), 0);
  EXPECT_EQ(lstrlenW(nullptr), 0);
}

struct CompareCase {
  const char16_t* a;
  const char16_t* b;
  int exact;  // sign of wcscmp
  int folded;  // sign of _wcsicmp
};

// Each pair is compared by unit value and again with case folded, and the two orders may differ.
// "Ä" (0xC4) sorts before "ä" (0xE4) exactly, yet they are equal when folded.
TEST(WString, ComparesExactlyAndCaseInsensitivelyBeyondAscii) {
  const CompareCase cases[] = {
      {u"abc", u"abc", 0, 0},
      {u"abc", u"ABC", 1, 0},
      {u"abc", u"abd", -1, -1},
      {u"ab", u"abc", -1, -1},
      {u"apple", u"Banana", 1, -1},  // 'a' > 'B' by unit, but a < b folded
      {u"\u00C4rger", u"\u00E4RGER", -1, 0},  // Ä/ä
      {u"\u0414\u043E\u043C", u"\u0434\u041E\u041C", -1, 0},  // Дом / дОМ
      {u"\u03A3\u03BF\u03C6\u03AF\u03B1", u"\u03C3\u039F\u03A6\u038A\u0391", -1, 0},  // Greek
      {u"\u0416", u"\u0436x", -1, -1},
      {u"Z", u"\u00E4", -1, -1},
  };
  for (const auto& c : cases) {
    // The row number comes from pointer subtraction, which works only while c is a reference into
    // the array; a copy would have an unrelated address.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Sign(wcscmp(c.a, c.b)), c.exact);
    EXPECT_EQ(Sign(_wcsicmp(c.a, c.b)), c.folded);
    // No Sign here: the lstr forms must return exactly -1, 0 or 1, a tighter rule than for the two
    // calls above.
    EXPECT_EQ(lstrcmpW(c.a, c.b), c.exact);
    EXPECT_EQ(lstrcmpiW(c.a, c.b), c.folded);
  }
}

TEST(WString, BoundedComparesStopAtTheCount) {
  // A program in a sub-folder of the program-files folder matches over that folder's length.
  const char16_t* folder = u"\\Program Files";
  // The count is the folder's 14 units, so the "\Kelo" that follows them is never compared. This
  // makes the call a prefix test that ignores case.
  EXPECT_EQ(_wcsnicmp(u"\\program files\\Kelo", folder, wcslen(folder)), 0);
  EXPECT_NE(_wcsnicmp(u"\\Storage Card\\Kelo", folder, wcslen(folder)), 0);
  // The first three units agree. With a count of 4 the terminator of "112" meets the last '2' of
  // "1122", and the strings differ.
  EXPECT_EQ(wcsncmp(u"112", u"1122", 3), 0);
  EXPECT_NE(wcsncmp(u"112", u"1122", 4), 0);
  EXPECT_EQ(_wcsnicmp(u"\u00C4X", u"\u00E4Y", 1), 0);
  // With a count of zero nothing is compared, so even different strings are equal.
  EXPECT_EQ(wcsncmp(u"a", u"b", 0), 0);
}

TEST(WString, SearchFindsUnitsAndTexts) {
  const char16_t* s = u"a\\b\\c.png";
  EXPECT_EQ(wcschr(s, u'\\'), s + 1);
  EXPECT_EQ(wcsrchr(s, u'\\'), s + 3);
  EXPECT_EQ(wcschr(s, 0), s + 9);  // the terminator is part of the string
  EXPECT_EQ(wcschr(s, u'x'), nullptr);
  EXPECT_EQ(wcsstr(s, u"c.p"), s + 4);
  // An empty search text matches at the very start, so the result is the string itself and not
  // null.
  EXPECT_EQ(wcsstr(s, u""), s);
  // "png" matches up to the end of the string, but the '!' then meets the terminator. The search
  // must stop there and not read on.
  EXPECT_EQ(wcsstr(s, u"png!"), nullptr);
  char16_t buf[] = u"key=value";
  char16_t* eq = wcschr(buf, u'=');  // the writable form gives a writable pointer
  *eq = 0;
  EXPECT_EQ(std::u16string(buf), u"key");
}

TEST(WString, CaseConversionUsesTheOneTable) {
  // One buffer is converted in place twice, so the upper-case check starts from the lower-case
  // result. "ß" stays as it is both times: its usual capital form "SS" would need a second unit,
  // and the length must not change.
  char16_t buf[] = u"\u00C4\u00D6\u00DC Stra\u00DFe \u0414\u0416 abc";
  EXPECT_EQ(std::u16string(_wcslwr(buf)), u"\u00E4\u00F6\u00FC stra\u00DFe \u0434\u0436 abc");
  EXPECT_EQ(std::u16string(_wcsupr(buf)), u"\u00C4\u00D6\u00DC STRA\u00DFE \u0414\u0416 ABC");
  EXPECT_EQ(towlower(u'\u0416'), u'\u0436');
  // The capital of U+00FF lies outside Latin-1, so case conversion cannot be a fixed offset within
  // the first 256 characters.
  EXPECT_EQ(towupper(u'\u00FF'), u'\u0178');
  EXPECT_EQ(towlower(u'1'), u'1');
  EXPECT_EQ(towlower(0x41), 0x61);  // the int form
  // Integers outside the 16-bit range come back unchanged. Cutting 0x10041 to 16 bits would
  // wrongly give 0x41, the letter 'A'.
  EXPECT_EQ(towupper(-1), -1);
  EXPECT_EQ(towupper(0x10041), 0x10041);
}

TEST(WString, CharLowerTakesAStringOrASingleCharacter) {
  char16_t buf[] = u"MiXeD \u00C9";
  EXPECT_EQ(CharLowerW(buf), buf);
  EXPECT_EQ(std::u16string(buf), u"mixed \u00E9");
  EXPECT_EQ(CharUpperW(buf), buf);
  EXPECT_EQ(std::u16string(buf), u"MIXED \u00C9");
  // A value below 0x10000 is one character, returned converted in the low word.
  LPWSTR one = CharLowerW(reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(u'\u0414')));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(one), static_cast<uintptr_t>(u'\u0434'));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t{'q'}))), uintptr_t{'Q'});
  // Null is also a value below 0x10000; it comes back as null.
  EXPECT_EQ(CharLowerW(nullptr), nullptr);

  char16_t part[] = u"ABCD";
  // The count, not a terminator, bounds this form. It returns the number of units handled and
  // leaves "CD" alone.
  EXPECT_EQ(CharLowerBuffW(part, 2), 2u);
  EXPECT_EQ(std::u16string(part), u"abCD");
}

TEST(WString, TokensWithContextAndPerThreadForm) {
  // Tokenizing writes terminators into the text, so it needs a writable array rather than a
  // literal.
  char16_t buf[] = u";;one;two,,three;";
  char16_t* context = nullptr;
  std::u16string seen;
  // The first call passes the buffer and later ones pass null, continuing from the context.
  // Leading separators and runs such as ",," yield no empty tokens, so three tokens come out of
  // this text.
  for (char16_t* t = wcstok(buf, u";,", &context); t; t = wcstok(nullptr, u";,", &context)) seen += std::u16string(t) + u"|";
  EXPECT_EQ(seen, u"one|two|three|");
  EXPECT_EQ(wcstok(nullptr, u";", &context), nullptr);  // stays at the end

  char16_t other[] = u"a b";
  // Without a context argument the position is kept per thread. These three calls must therefore
  // follow one another on one thread, with no other two-argument wcstok call between them.
  EXPECT_EQ(std::u16string(wcstok(other, u" ")), u"a");
  EXPECT_EQ(std::u16string(wcstok(nullptr, u" ")), u"b");
  EXPECT_EQ(wcstok(nullptr, u" "), nullptr);
  EXPECT_EQ(wcstok(other, u" ", nullptr), nullptr);  // no context: nothing
}

struct NumberCase {
  const char16_t* text;
  int base;
  LONG value;
  ULONG unsignedValue;
  size_t used;  // units read
};

// Signed results stop at the 32-bit limits, while unsigned ones negate modulo 2^32. "-2147483649"
// thus reads as INT32_MIN signed, but as 4294967296 - 2147483649 = 2147483647 unsigned. Digits are
// still consumed after an overflow, so the 23-digit number reports 23 units used.
TEST(WString, NumbersReadAs32BitValues) {
  const NumberCase cases[] = {
      {u"42", 10, 42, 42, 2},
      {u"  \t-17x", 10, -17, 0xFFFFFFEFu, 6},
      {u"+5", 10, 5, 5, 2},
      {u"2147483647", 10, INT32_MAX, 2147483647u, 10},
      {u"2147483648", 10, INT32_MAX, 2147483648u, 10},
      {u"-2147483648", 10, INT32_MIN, 2147483648u, 11},
      {u"-2147483649", 10, INT32_MIN, 2147483647u, 11},
      {u"4294967296", 10, INT32_MAX, UINT32_MAX, 10},
      {u"99999999999999999999999", 10, INT32_MAX, UINT32_MAX, 23},
      {u"0x1F", 0, 31, 31, 4},
      {u"0x1F", 16, 31, 31, 4},
      {u"1F", 16, 31, 31, 2},
      {u"0xg", 16, 0, 0, 1},  // only the 0 is a number
      {u"077", 0, 63, 63, 3},
      {u"077", 10, 77, 77, 3},
      {u"zz", 36, 1295, 1295, 2},
      {u"101", 2, 5, 5, 3},
      {u"", 10, 0, 0, 0},
      {u"  -", 10, 0, 0, 0},
      {u"12", 1, 0, 0, 0},  // bad base
      {u"\u00A012", 10, 12, 12, 3},  // no-break space is white space
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    char16_t* end = nullptr;
    EXPECT_EQ(wcstol(c.text, &end, c.base), c.value);
    // When no digits are found, as in "  -", the end pointer returns to the start of the text,
    // before the white space, so used is 0.
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
    EXPECT_EQ(wcstoul(c.text, &end, c.base), c.unsignedValue);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
    // _wtoi and _wtol take no base, so only the decimal rows apply to them. They stop at the same
    // limits as wcstol: "2147483648" gives INT32_MAX.
    if (c.base == 10) {
      EXPECT_EQ(_wtoi(c.text), c.value);
      EXPECT_EQ(_wtol(c.text), c.value);
    }
  }
}

struct ClassCase {
  char16_t c;
  // The rows below fill these flags by position, so a new or moved flag means changing every row.
  bool space, digit, alpha, upper, lower, punct;
};

TEST(WString, CharacterClassesCoverTheBmp) {
  const ClassCase cases[] = {
      {u'a', false, false, true, false, true, false},
      {u'Z', false, false, true, true, false, false},
      {u'5', false, true, false, false, false, false},
      {u' ', true, false, false, false, false, false},
      {u'\t', true, false, false, false, false, false},
      {u'!', false, false, false, false, false, true},
      {u'\u00A0', true, false, false, false, false, false},  // no-break space
      {u'\u3000', true, false, false, false, false, false},  // ideographic space
      {u'\u00C4', false, false, true, true, false, false},
      {u'\u00E4', false, false, true, false, true, false},
      {u'\u00DF', false, false, true, false, true, false},  // lower case without upper
      {u'\u0414', false, false, true, true, false, false},
      {u'\u0434', false, false, true, false, true, false},
      {u'\u01C5', false, false, true, true, false, false},  // title case counts as upper
      {u'\u2102', false, false, true, true, false, false},  // double-struck C, caseless upper
      {u'\u4E2D', false, false, true, false, false, false},  // a letter without case
      {u'\u0663', false, false, false, false, false, true},  // Arabic-Indic three: not '0'..'9'
      {u'\u20AC', false, false, false, false, false, true},
      {u'\u0007', false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit 0x" << std::hex << static_cast<int>(c.c));
    // A class function may return any non-zero value for yes, so each result is reduced to a bool
    // before it is compared.
    EXPECT_EQ(iswspace(c.c) != 0, c.space);
    EXPECT_EQ(iswdigit(c.c) != 0, c.digit);
    EXPECT_EQ(iswalpha(c.c) != 0, c.alpha);
    EXPECT_EQ(iswalnum(c.c) != 0, c.alpha || c.digit);
    EXPECT_EQ(iswupper(c.c) != 0, c.upper);
    EXPECT_EQ(iswlower(c.c) != 0, c.lower);
    EXPECT_EQ(iswpunct(c.c) != 0, c.punct);
    // The int forms agree and the class masks select the same answers.
    EXPECT_EQ(iswalpha(static_cast<int>(c.c)) != 0, c.alpha);
    EXPECT_EQ(iswctype(c.c, _DIGIT) != 0, c.digit);
    EXPECT_EQ(iswctype(c.c, _SPACE) != 0, c.space);
    EXPECT_EQ(iswctype(c.c, _ALPHA) != 0, c.alpha);
    // Masks combine as "any of these": a letter without case, such as U+4E2D, is in _ALPHA but in
    // neither _UPPER nor _LOWER.
    EXPECT_EQ(iswctype(c.c, _UPPER | _LOWER) != 0, c.upper || c.lower);
  }
  EXPECT_TRUE(iswxdigit(u'f'));
  EXPECT_FALSE(iswxdigit(u'g'));
  EXPECT_TRUE(iswcntrl(u'\u0085'));
  EXPECT_TRUE(iswctype(u' ', _BLANK));
  EXPECT_FALSE(iswctype(u'\n', _BLANK));
  EXPECT_EQ(iswspace(-1), 0);
  // The value must not be cut to 16 bits, or 0x10041 would pass as the letter 'A'.
  EXPECT_EQ(iswalpha(0x10041), 0);
}

TEST(WString, StringCchCopyCutsTerminatesAndRefusesBadSizes) {
  char16_t buf[4];
  EXPECT_EQ(StringCchCopyW(buf, 4, u"abc"), S_OK);
  EXPECT_EQ(std::u16string(buf), u"abc");
  // "abcd" needs five units with its terminator. The call reports the failure but still leaves the
  // three units that fit, terminated.
  EXPECT_EQ(StringCchCopyW(buf, 4, u"abcd"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(static_cast<uint32_t>(STRSAFE_E_INSUFFICIENT_BUFFER), 0x8007007Au);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(StringCchCopyW(buf, 4, nullptr), S_OK);
  EXPECT_EQ(buf[0], 0);

  buf[0] = u'z';
  EXPECT_EQ(StringCchCopyW(buf, 0, u"a"), E_INVALIDARG);
  EXPECT_EQ(static_cast<uint32_t>(E_INVALIDARG), 0x80070057u);
  EXPECT_EQ(buf[0], u'z');  // nothing written without room
  EXPECT_EQ(StringCchCopyW(nullptr, 4, u"a"), E_INVALIDARG);
  EXPECT_EQ(StringCchCopyW(buf, size_t{STRSAFE_MAX_CCH} + 1, u"a"), E_INVALIDARG);

  EXPECT_EQ(StringCchCopyNW(buf, 4, u"abcdef", 2), S_OK);
  EXPECT_EQ(std::u16string(buf), u"ab");
  // The count limits the source and the size limits the destination: four units plus a terminator
  // do not fit in four, so the text is cut to "abc".
  EXPECT_EQ(StringCchCopyNW(buf, 4, u"abcdef", 4), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"abc");
  const char16_t unterminated[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(StringCchCopyNW(buf, 4, unterminated, 3), S_OK);  // reads no further than the count
  EXPECT_EQ(std::u16string(buf), u"xyz");
}

TEST(WString, StringCchCatAndLength) {
  char16_t buf[6];
  StringCchCopyW(buf, 6, u"ab");
  EXPECT_EQ(StringCchCatW(buf, 6, u"cd"), S_OK);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(StringCchCatW(buf, 6, u"efg"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"abcde");
  // The buffer already holds five units and a terminator, so not even one more unit fits.
  EXPECT_EQ(StringCchCatNW(buf, 6, u"x", 1), STRSAFE_E_INSUFFICIENT_BUFFER);
  // A destination without terminator within cch is invalid and becomes a string again.
  char16_t full[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(StringCchCatW(full, 3, u"d"), E_INVALIDARG);
  // The last unit, 'c', gives way to the terminator, and nothing of "d" is added.
  EXPECT_EQ(std::u16string(full), u"ab");

  // A start value that no call here returns shows that the length is really written, also on
  // failure, where it becomes 0.
  size_t n = 99;
  // The limit counts the terminator, so five letters need a limit of at least 6.
  EXPECT_EQ(StringCchLengthW(u"hello", 6, &n), S_OK);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(StringCchLengthW(u"hello", 5, &n), E_INVALIDARG);  // no terminator within 5
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(StringCchLengthW(nullptr, 5, &n), E_INVALIDARG);
  EXPECT_EQ(StringCchLengthW(u"a", 0, &n), E_INVALIDARG);
  // The length pointer may be null, which leaves a plain check that the string ends within the
  // limit.
  EXPECT_EQ(StringCchLengthW(u"a", 2, nullptr), S_OK);
}

TEST(WString, EightBitForms) {
  EXPECT_EQ(_stricmp("Kelo.ZIP", "kelo.zip"), 0);
  // By byte value 'a' (0x61) is above 'B' (0x42); only folding puts it first.
  EXPECT_LT(_stricmp("a", "B"), 0);
  EXPECT_EQ(_strnicmp("ABCx", "abcy", 3), 0);
  EXPECT_NE(_strnicmp("ABCx", "abcy", 4), 0);
  EXPECT_EQ(lstrlenA("four"), 4);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  char buf[4];
  EXPECT_EQ(StringCchCopyA(buf, 4, "long"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(buf), "lon");
  StringCchCopyA(buf, 4, "a");
  EXPECT_EQ(StringCchCatA(buf, 4, "b"), S_OK);
  EXPECT_EQ(std::string(buf), "ab");
  size_t n = 0;
  EXPECT_EQ(StringCchLengthA(buf, 4, &n), S_OK);
  EXPECT_EQ(n, 2u);
}

TEST(WString, LstrFormsCopyAndCount) {
  // lstrcpyW and lstrcatW take no size, so the caller must provide the room: "abcd" and its
  // terminator use five of the eight units.
  char16_t buf[8];
  EXPECT_EQ(lstrcpyW(buf, u"ab"), buf);
  EXPECT_EQ(lstrcatW(buf, u"cd"), buf);
  EXPECT_EQ(lstrlenW(buf), 4);
  // The result is exactly -1, not a difference of units or lengths.
  EXPECT_EQ(lstrcmpW(u"a", u"abc"), -1);
  EXPECT_EQ(lstrcmpiW(u"ABC", u"abc"), 0);
  EXPECT_EQ(lstrcmpiW(u"b", u"A"), 1);
}

}  // namespace
