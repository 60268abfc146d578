// The UTF-16 printf engine, its bounded faces and swscanf.
#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using platform::Format;

namespace {

struct FormatCase {
  std::u16string got;
  const char16_t* want;
};

void ExpectAll(const FormatCase* begin, const FormatCase* end) {
  for (const FormatCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << "case " << (c - begin));
    EXPECT_EQ(c->got, std::u16string(c->want));
  }
}

TEST(Format, IntegersWithFlagsWidthAndPrecision) {
  const FormatCase cases[] = {
      {Format(u"%d", 42), u"42"},
      {Format(u"%d", -42), u"-42"},
      {Format(u"%i", 7), u"7"},
      {Format(u"[%5d]", 42), u"[   42]"},
      {Format(u"[%-5d]", 42), u"[42   ]"},
      {Format(u"[%05d]", -42), u"[-0042]"},
      {Format(u"[%-05d]", 42), u"[42   ]"},  // '-' wins over '0'
      {Format(u"%+d %+d", 5, -5), u"+5 -5"},
      {Format(u"[% d]", 5), u"[ 5]"},
      {Format(u"%.3d", 7), u"007"},
      {Format(u"[%08.3d]", 7), u"[     007]"},  // a precision turns '0' off
      {Format(u"[%.0d]", 0), u"[]"},
      {Format(u"%u", -1), u"4294967295"},
      {Format(u"%+u", 3), u"3"},
      {Format(u"%x %X", 255, 255), u"ff FF"},
      {Format(u"%#x %#X %#x", 255, 255, 0), u"0xff 0XFF 0"},
      {Format(u"%o %#o %#o", 8, 8, 0), u"10 010 0"},
      {Format(u"[%#06x]", 10), u"[0x000a]"},
      {Format(u"%0X", 0xABCu), u"ABC"},  // the system's "%0X": a flag without width
      {Format(u"%02d:%02d:%02d", 9, 5, 30), u"09:05:30"},
      {Format(u"%08x", 0xDEADu), u"0000dead"},
      {Format(u"%d %d", INT32_MIN, INT32_MAX), u"-2147483648 2147483647"},
      {Format(u"%d", true), u"1"},
      {Format(u"%d", u'A'), u"65"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Format, SizePrefixesAndSixtyFourBitArguments) {
  const int64_t big = 0x100000005LL;
  const uint64_t pattern = 0x123456789ABCDEF0ULL;
  const FormatCase cases[] = {
      {Format(u"%d", big), u"5"},                 // low 32 bits, as on the phone
      {Format(u"%x", pattern), u"9abcdef0"},
      {Format(u"%ld", big), u"5"},                // long is 32 bits on the phone
      {Format(u"%d", int64_t{-1}), u"-1"},
      {Format(u"%u", int64_t{-5000000000LL}), u"3589934592"},
      {Format(u"%I64d", int64_t{-5000000000LL}), u"-5000000000"},
      {Format(u"%lld", int64_t{-5000000000LL}), u"-5000000000"},
      {Format(u"%I64x", pattern), u"123456789abcdef0"},
      {Format(u"%llX", pattern), u"123456789ABCDEF0"},
      {Format(u"%I64u", UINT64_MAX), u"18446744073709551615"},
      {Format(u"%I64d", INT64_MIN), u"-9223372036854775808"},
      {Format(u"%lld", -7), u"-7"},               // a 32-bit argument widens by its own sign
      {Format(u"%llu", 7u), u"7"},
      {Format(u"%I32d", big), u"5"},
      {Format(u"%hd", 70000), u"4464"},
      {Format(u"%hu", -1), u"65535"},
      {Format(u"%hhd", 300), u"44"},
      {Format(u"%hx", 0x12345), u"2345"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Format, PointersAndHandlesPrintTheirValue) {
  HWND window = IdToHwnd(0x10002);
  const FormatCase cases[] = {
      {Format(u"Wnd %0X", window), u"Wnd 10002"},
      {Format(u"%x", static_cast<const void*>(nullptr)), u"0"},
      {Format(u"%d", window), u"65538"},
      {Format(u"%p", reinterpret_cast<void*>(uintptr_t{0x1234})),
       sizeof(void*) == 8 ? u"0000000000001234" : u"00001234"},
      {Format(u"[%10p]", static_cast<const void*>(nullptr)).size() == (sizeof(void*) == 8 ? 18u : 12u) ? u"ok" : u"bad",
       u"ok"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Format, WideAndNarrowStringsAndCharacters) {
  const char16_t* nullWide = nullptr;
  const char* nullNarrow = nullptr;
  std::u16string owned = u"owned";
  std::u16string_view view = std::u16string_view(u"abcdef").substr(1, 3);
  const FormatCase cases[] = {
      {Format(u"%s", u"abc"), u"abc"},
      {Format(u"%ls|%ws", u"wide", u"w"), u"wide|w"},
      {Format(u"%S", "narrow"), u"narrow"},
      {Format(u"%hs", "narrow"), u"narrow"},
      {Format(u"%S", "\xE4\x80"), u"\u00E4\u20AC"},    // 8-bit text is code page 1252
      {Format(u"%s", "8-bit"), u"8-bit"},              // a string is read by its own type
      {Format(u"%S", u"\u0416"), u"\u0416"},
      {Format(u"%s", u"\u0414\u043E\u043C"), u"\u0414\u043E\u043C"},
      {Format(u"[%6s]", u"ab"), u"[    ab]"},
      {Format(u"[%-6s]", u"ab"), u"[ab    ]"},
      {Format(u"[%.2s]", u"abcdef"), u"[ab]"},
      {Format(u"[%.2S]", "abcdef"), u"[ab]"},
      {Format(u"[%05s]", u"ab"), u"[000ab]"},
      {Format(u"[%s]", nullWide), u"[(null)]"},
      {Format(u"[%S]", nullNarrow), u"[(null)]"},
      {Format(u"[%s]", nullptr), u"[(null)]"},
      {Format(u"%s", owned), u"owned"},
      {Format(u"[%s]", view), u"[bcd]"},                // a view ends at its length
      {Format(u"[%.2s]", view), u"[bc]"},
      {Format(u"%c%c", u'\u00C4', 0x42), u"\u00C4B"},
      {Format(u"%lc", u'x'), u"x"},
      {Format(u"%C%hc", 'a', static_cast<char>(0xE4)), u"a\u00E4"},
      {Format(u"[%3c]", u'z'), u"[  z]"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Format, MismatchesAndMissingArgumentsPrintNothing) {
  int target = 99;
  const FormatCase cases[] = {
      {Format(u"[%s]", 5), u"[]"},              // a string conversion given an integer
      {Format(u"[%d][%s]"), u"[][]"},           // missing arguments
      {Format(u"[%d]", 1.5), u"[]"},            // a number conversion given a double
      {Format(u"[%f]", 3), u"[]"},              // a floating conversion given an integer
      {Format(u"[%c]", u"str"), u"[]"},         // a character conversion given a string
      {Format(u"[%d]", std::u16string_view(u"v")), u"[]"},
      {Format(u"[%s|%d]", 1, 2), u"[|2]"},      // the next conversion takes the next argument
      {Format(u"a%nb%d", &target, 7), u"ab7"},  // %n is refused but keeps its argument
      {Format(u"[%*d]", u"x", 5), u"[]"},       // a star that is not an integer
      {Format(u"[%70000d]", 1), u"[]"},         // an absurd width
      {Format(u"[%.70000f]", 1.0), u"[]"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
  EXPECT_EQ(target, 99);
}

TEST(Format, PercentStarsAndUnknownConversions) {
  const FormatCase cases[] = {
      {Format(u"100%%"), u"100%"},
      {Format(u"[%5%]"), u"[%]"},
      {Format(u"%y%d", 3), u"%y3"},  // an unknown conversion shows as written
      {Format(u"end%"), u"end%"},
      {Format(u"[%*d]", 5, 42), u"[   42]"},
      {Format(u"[%-*d]", 4, 1), u"[1   ]"},
      {Format(u"[%*d]", -4, 1), u"[1   ]"},  // a negative star width is left-justified
      {Format(u"[%.*s]", 2, u"abcdef"), u"[ab]"},
      {Format(u"[%.*d]", -1, 5), u"[5]"},    // a negative star precision is none
      {Format(u"[%*.*f]", 8, 2, 3.14159), u"[    3.14]"},
      {Format(u""), u""},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Format, FloatingPoint) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FormatCase cases[] = {
      {Format(u"%f", 3.14159), u"3.141590"},
      {Format(u"%.2f", 2.675), u"2.67"},  // 2.675 is just below in binary
      {Format(u"%.1f", 0.25), u"0.2"},
      {Format(u"%.0f", 2.5), u"2"},
      {Format(u"%.3f", 1e-10), u"0.000"},
      {Format(u"%f", 1e20), u"100000000000000000000.000000"},
      {Format(u"%e", 12345.678), u"1.234568e+04"},
      {Format(u"%E", 0.00012), u"1.200000E-04"},
      {Format(u"%.3e", 0.0), u"0.000e+00"},
      {Format(u"%g", 0.0001), u"0.0001"},
      {Format(u"%g", 0.00001), u"1e-05"},
      {Format(u"%g", 123456789.0), u"1.23457e+08"},
      {Format(u"%g", 100000.0), u"100000"},
      {Format(u"%g", 1000000.0), u"1e+06"},
      {Format(u"%g", 9.9999995), u"10"},
      {Format(u"%g", 0.0), u"0"},
      {Format(u"%.3g", 3.14159), u"3.14"},
      {Format(u"%#g", 1.0), u"1.00000"},
      {Format(u"%#.0f", 3.0), u"3."},
      {Format(u"%G", 1e-10), u"1E-10"},
      {Format(u"%+.1f", 2.0), u"+2.0"},
      {Format(u"[% .1f]", 2.0), u"[ 2.0]"},
      {Format(u"[%08.2f]", -3.5), u"[-0003.50]"},
      {Format(u"[%-8.2f]", 3.5), u"[3.50    ]"},
      {Format(u"[%5.1f]", 9.96), u"[ 10.0]"},
      {Format(u"%f", -0.0), u"-0.000000"},
      {Format(u"%f", 2.5f), u"2.500000"},  // a float arrives as a double
      {Format(u"%f %F", inf, inf), u"inf INF"},
      {Format(u"[%05f]", -inf), u"[ -inf]"},
      {Format(u"%f", nan), u"nan"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Format, SwprintfAndWsprintfReturnTheCountWritten) {
  char16_t buf[64];
  EXPECT_EQ(swprintf(buf, u"%s=%d", u"key", 12), 6);
  EXPECT_EQ(std::u16string(buf), u"key=12");
  char16_t name[8] = u"Kelo";  // an array argument is its string
  EXPECT_EQ(swprintf(buf, u"[%s]", name), 6);
  EXPECT_EQ(std::u16string(buf), u"[Kelo]");
  EXPECT_EQ(swprintf(buf, u""), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(swprintf(nullptr, u"x"), -1);

  EXPECT_EQ(wsprintfW(buf, u"%d-%s", 5, u"a"), 3);
  EXPECT_EQ(std::u16string(buf), u"5-a");
  // wsprintfW writes at most 1024 units with the terminator.
  std::u16string longText(2000, u'x');
  std::u16string wide(1100, u'#');
  EXPECT_EQ(wsprintfW(wide.data(), u"%s", longText), 1023);
  EXPECT_EQ(wide[1022], u'x');
  EXPECT_EQ(wide[1023], 0);
  EXPECT_EQ(wide[1024], u'#');
}

TEST(Format, SnwprintfCutsTerminatesAndReturnsMinusOne) {
  char16_t buf[8];
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(_snwprintf(buf, 4, u"%d", 123), 3);
  EXPECT_EQ(std::u16string(buf), u"123");
  EXPECT_EQ(_snwprintf(buf, 3, u"%d", 123), -1);  // no room for the terminator: cut
  EXPECT_EQ(std::u16string(buf), u"12");
  EXPECT_EQ(_snwprintf(buf, 1, u"%d", 5), -1);
  EXPECT_EQ(buf[0], 0);
  buf[0] = u'#';
  EXPECT_EQ(_snwprintf(buf, 0, u"%d", 5), -1);
  EXPECT_EQ(buf[0], u'#');  // nothing written without room
  // A wide field into a small buffer is cut, not overrun.
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(_snwprintf(buf, 4, u"%60000d", 1), -1);
  EXPECT_EQ(std::u16string(buf), u"   ");
  EXPECT_EQ(buf[4], u'#');
}

TEST(Format, StringCchPrintfReturnsItsResultCodes) {
  char16_t buf[6];
  EXPECT_EQ(StringCchPrintfW(buf, 6, u"%02d:%02d", 7, 5), S_OK);
  EXPECT_EQ(std::u16string(buf), u"07:05");  // exactly full
  EXPECT_EQ(StringCchPrintfW(buf, 6, u"%s %0X", u"ver", 0x1F2u), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"ver 1");
  EXPECT_EQ(StringCchPrintfW(buf, 0, u"x"), E_INVALIDARG);
  EXPECT_EQ(StringCchPrintfW(nullptr, 6, u"x"), E_INVALIDARG);
  buf[0] = u'#';
  EXPECT_EQ(StringCchPrintfW(buf, 6, nullptr), E_INVALIDARG);
  EXPECT_EQ(buf[0], 0);
}

// A logging front end as the system writes one: its own variadic face over the v-form.
template <typename... A>
std::u16string LogLine(const char16_t* format, const A&... args) {
  char16_t buf[16];
  auto items = platform::CaptureFormatArgs(args...);
  _vsnwprintf(buf, 16, format, platform::ArgList(items));
  return buf;
}

TEST(Format, VFormsTakeCapturedArguments) {
  EXPECT_EQ(LogLine(u"Key: 0x%0X", 0x73), u"Key: 0x73");
  EXPECT_EQ(LogLine(u"%s", u"a text longer than the buffer"), u"a text longer t");
  auto items = platform::CaptureFormatArgs(1, u"two", 3.0);
  char16_t buf[32];
  EXPECT_EQ(vswprintf(buf, u"%d %s %.1f", platform::ArgList(items)), 9);
  EXPECT_EQ(std::u16string(buf), u"1 two 3.0");
  EXPECT_EQ(StringCchVPrintfW(buf, 4, u"%d %s", platform::ArgList(items)), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(platform::VFormat(u"%s", platform::ArgList(items)), u"");  // 1 is no string
  EXPECT_EQ(platform::FormatInto(buf, 3, u"%d%d%d%d", platform::ArgList(platform::CaptureFormatArgs(1, 2, 3, 4))), 4u);
  EXPECT_EQ(std::u16string(buf), u"12");
}

// ---- swscanf ----

TEST(Scan, ReadsNumbersWordsAndCharacters) {
  int i = 0;
  unsigned u = 0;
  char16_t word[16] = {};
  EXPECT_EQ(swscanf(u"  -12 hello 0x1F", u"%d %s %x", &i, word, &u), 3);
  EXPECT_EQ(i, -12);
  EXPECT_EQ(std::u16string(word), u"hello");
  EXPECT_EQ(u, 0x1Fu);

  int hex = 0;
  EXPECT_EQ(swscanf(u"7fe", u"%02x", &hex), 1);  // a width bounds the field
  EXPECT_EQ(hex, 0x7F);

  float f = 0;
  double d = 0;
  EXPECT_EQ(swscanf(u"1.5 -2.25e2", u"%f %lf", &f, &d), 2);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_DOUBLE_EQ(d, -225.0);

  char16_t three[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(swscanf(u"abcdef", u"%3c", three), 1);
  EXPECT_EQ(std::u16string(three, 4), u"abc#");  // %c writes no terminator

  int a = 0, b = 0;
  EXPECT_EQ(swscanf(u"10,20", u"%d,%d", &a, &b), 2);
  EXPECT_EQ(a + b, 30);
  EXPECT_EQ(swscanf(u"5 6", u"%*d %d", &a), 1);  // '*' reads without storing
  EXPECT_EQ(a, 6);

  int n = 0;
  EXPECT_EQ(swscanf(u"abc 12", u"abc %d%n", &a, &n), 1);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(swscanf(u"0x10 010 10", u"%i %i %i", &a, &b, &i), 3);
  EXPECT_EQ(a, 16);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(swscanf(u"100%", u"%d%%", &a), 1);
}

TEST(Scan, TargetsStoreByTheirOwnType) {
  BYTE small = 0;
  int64_t wide = 0;
  uint16_t unit = 0;
  EXPECT_EQ(swscanf(u"300 -5000000000 65537", u"%d %lld %u", &small, &wide, &unit), 3);
  EXPECT_EQ(small, 44);  // the low bits of a wider value
  EXPECT_EQ(wide, -5000000000LL);
  EXPECT_EQ(unit, 1);
  char narrow[8] = {};
  EXPECT_EQ(swscanf(u"\u00E4b\u0416 x", u"%s", narrow), 1);  // a char buffer gets code page 1252
  EXPECT_EQ(std::string(narrow), "\xE4" "b?");
}

TEST(Scan, StopsAtTheFirstFieldThatDoesNotMatch) {
  int a = 7, b = 7;
  char16_t word[8];
  EXPECT_EQ(swscanf(u"a=5", u"b=%d", &a), 0);
  EXPECT_EQ(swscanf(u"x", u"%d", &a), 0);
  EXPECT_EQ(swscanf(u"1 x", u"%d %d", &a, &b), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(swscanf(u"", u"%d", &a), -1);    // the text ended before the first field
  EXPECT_EQ(swscanf(u"   ", u"%d", &a), -1);
  EXPECT_EQ(swscanf(u"5", u"%s", &a), 0);    // a word into an integer: wrong kind
  EXPECT_EQ(swscanf(u"5", u"%d", word), 0);  // a number into a text: wrong kind
  EXPECT_EQ(swscanf(u"5 6", u"%d %d", &a), 1);  // a missing target ends the scan
  EXPECT_EQ(swscanf(nullptr, u"%d", &a), -1);
  EXPECT_EQ(swscanf(u"-", u"%d", &a), 0);
  EXPECT_EQ(swscanf(u"1", u"%d %d", &a, &b), 1);
}

}  // namespace
