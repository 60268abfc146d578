// Code-page conversions: the 1252 and 437 tables, UTF-8, and the size protocol.
#include "platform/text/code_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts in two calls, one for the size and one for the text. A failed call and empty input both
// give need 0 and so an empty string; tests that care about the error call the API directly.
std::u16string ToWide(UINT page, const std::string& bytes, DWORD flags = 0) {
  int need = MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(need), u'\0');
  if (need > 0) MultiByteToWideChar(page, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), need);
  return out;
}

// The counterpart of ToWide. Only the second call receives used, so the flag stays as the caller
// set it when there is nothing to convert. For CP_UTF8 it must stay null, because that page
// refuses the argument.
std::string ToBytes(UINT page, const std::u16string& text, BOOL* used = nullptr) {
  int need = WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(need), '\0');
  if (need > 0)
    WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), out.data(), need, nullptr, used);
  return out;
}

// Byte 0 is left out; the other 255 values go to UTF-16 and back in one string. The equal sizes
// show that each byte became exactly one unit.
TEST(CodePage, EveryByteOfTheSingleBytePagesRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (UINT page : {1252u, 437u, CP_ACP, CP_OEMCP}) {
    SCOPED_TRACE(page);
    std::u16string wide = ToWide(page, all);
    ASSERT_EQ(wide.size(), all.size());
    // Starts as TRUE so that the FALSE expected below proves the call wrote it.
    BOOL used = TRUE;
    EXPECT_EQ(ToBytes(page, wide, &used), all);
    EXPECT_FALSE(used);
  }
}

// One row serves both directions: byte to unit and unit back to byte.
struct ByteCase {
  UINT page;
  unsigned char byte;
  char16_t unit;
};

TEST(CodePage, TablesFollowThePublishedCharts) {
  // The rows favour places where the pages part: byte 0x80 is U+20AC in 1252 but U+00C7 in 437.
  // The CP_ACP and CP_OEMCP rows repeat those two, which ties the aliases to 1252 and 437.
  const ByteCase cases[] = {
      {1252, 0x41, u'A'},     {1252, 0x80, 0x20AC}, {1252, 0x81, 0x0081}, {1252, 0x8A, 0x0160},
      {1252, 0x96, 0x2013},   {1252, 0x9F, 0x0178}, {1252, 0xA0, 0x00A0}, {1252, 0xE4, 0x00E4},
      {1252, 0xFF, 0x00FF},   {437, 0x41, u'A'},    {437, 0x80, 0x00C7},  {437, 0x81, 0x00FC},
      {437, 0x8E, 0x00C4},    {437, 0x9B, 0x00A2},  {437, 0xB0, 0x2591},  {437, 0xC4, 0x2500},
      {437, 0xDB, 0x2588},    {437, 0xE1, 0x00DF},  {437, 0xE3, 0x03C0},  {437, 0xF9, 0x2219},
      {437, 0xFA, 0x00B7},    {437, 0xFF, 0x00A0},  {CP_ACP, 0x80, 0x20AC}, {CP_OEMCP, 0x80, 0x00C7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " byte " << static_cast<int>(c.byte));
    EXPECT_EQ(ToWide(c.page, std::string(1, static_cast<char>(c.byte))), std::u16string(1, c.unit));
    EXPECT_EQ(ToBytes(c.page, std::u16string(1, c.unit)), std::string(1, static_cast<char>(c.byte)));
  }
  EXPECT_EQ(platform::Cp1252ToUnit(0x80), 0x20AC);
  EXPECT_EQ(platform::Cp437ToUnit(0x80), 0x00C7);
}

TEST(CodePage, Utf8RoundTripsEveryPlane) {
  const std::u16string text = u"Gr\u00FC\u00DFe \u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587 \U0001F600";
  std::string bytes = ToBytes(CP_UTF8, text);
  // The literal is split after \x9F because the following e is a hex digit and would be taken into
  // the escape. The last character is a surrogate pair in UTF-16 and must come out as one sequence
  // of four bytes.
  EXPECT_EQ(bytes, "Gr\xC3\xBC\xC3\x9F" "e \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
  EXPECT_EQ(ToWide(CP_UTF8, bytes), text);
}

TEST(CodePage, CharactersThePageLacksBecomeTheDefault) {
  BOOL used = FALSE;
  // The euro sign exists in 1252 as 0x80 and is kept; U+0416 does not, so it becomes a question
  // mark and sets used.
  EXPECT_EQ(ToBytes(1252, u"a\u20AC\u0416b", &used), "a\x80?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(437, u"\u20AC\u00E4"), "?\x84");
  EXPECT_EQ(ToBytes(1252, u"\U0001F600"), "??");  // each unit of a pair
  char out[4];
  const char hash[] = "#";
  // A default character passed by the caller takes the place of the question mark.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\u0416x", 2, out, 4, hash, &used), 2);
  EXPECT_EQ(std::string(out, 2), "#x");
}

TEST(CodePage, SizeProtocolCountsTheTerminatorAndFailsWith122) {
  // -1: zero-terminated; the terminator is converted and counted.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9llo", -1, nullptr, 0), 6);
  // With an explicit length of 6 the terminator is outside the input: h, two bytes for U+00E9, l,
  // l and o make 5 units.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9llo", 6, nullptr, 0), 5);
  // The same word the other way: 6 bytes of text plus the terminator make 7.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9llo", -1, nullptr, 0, nullptr, nullptr), 7);

  char16_t wide[6];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9llo", -1, wide, 6), 6);  // exactly fits
  EXPECT_EQ(std::u16string(wide), u"h\u00E9llo");
  // The last error is cleared first, so the code read afterwards can only come from the call under
  // test.
  SetLastError(0);
  // Five units would hold the word but not its terminator, which is enough for the call to fail.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9llo", -1, wide, 5), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char bytes[7];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9llo", -1, bytes, 7, nullptr, nullptr), 7);
  EXPECT_EQ(std::string(bytes), "h\xC3\xA9llo");
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9llo", -1, bytes, 6, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 122u);
  SetLastError(0);
  // With an explicit length no terminator is involved: three bytes simply do not fit in two, and
  // the result is 0, not a partial count.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"abc", 3, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 122u);
}

struct Utf8Case {
  const char* bytes;
  std::u16string want;
};

// Each input is converted twice: without flags the bad bytes turn into U+FFFD, and with
// MB_ERR_INVALID_CHARS the whole call fails.
TEST(CodePage, MalformedUtf8BecomesReplacementOrFails) {
  // The number of replacements matters. E2 82 is a valid beginning cut short and gives one; in ED
  // A0 80 the A0 may not follow ED, so the three bytes are replaced one by one.
  const Utf8Case cases[] = {
      {"\xC3\x28", u"\uFFFD("},                 // a lead byte without its continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an overlong form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"a\xE2\x82", u"a\uFFFD"},                // cut at the end: one replacement
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80z", u"\uFFFDz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ToWide(CP_UTF8, c.bytes), c.want);
    SetLastError(0);
    char16_t out[8];
    // The longest result here is 4 units and a terminator, so 8 units suffice and the failure
    // cannot be about space.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes, -1, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
  // A lone surrogate written as UTF-8.
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
  char out[8];
  SetLastError(0);
  // The second unit is a low surrogate without its high half. With the strict flag this fails with
  // 1113, the number of ERROR_NO_UNICODE_TRANSLATION, where the default conversion writes EF BF
  // BD.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xDC00", 2, out, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 1113u);
}

TEST(CodePage, BadArgumentsFailWithTheirErrors) {
  char16_t wide[8];
  char bytes[8];
  BOOL used = FALSE;
  struct Call {
    int result;
    DWORD error;
  };
  // Clears the last error, makes the call and takes the error at once, before another call can
  // change it. The braces evaluate r before GetLastError.
  auto mb = [&](UINT page, DWORD flags, const char* s, int n, char16_t* out, int size) {
    SetLastError(0);
    int r = MultiByteToWideChar(page, flags, s, n, out, size);
    return Call{r, GetLastError()};
  };
  auto wc = [&](UINT page, DWORD flags, const char16_t* s, int n, char* out, int size, const char* def, BOOL* u) {
    SetLastError(0);
    int r = WideCharToMultiByte(page, flags, s, n, out, size, def, u);
    return Call{r, GetLastError()};
  };
  // The calls run while the array is initialised; the loop below only judges the stored results.
  // The index in the trace counts from 0, so call 6 is the first wc row.
  const Call calls[] = {
      mb(932, 0, "a", 1, wide, 8),             // an unknown page
      mb(CP_UTF8, 0, nullptr, 1, wide, 8),     // no source
      mb(CP_UTF8, 0, "a", 0, wide, 8),         // an empty source
      mb(CP_UTF8, 0, "a", -2, wide, 8),
      mb(CP_UTF8, 0, "a", 1, wide, -1),
      mb(CP_UTF8, 0, "a", 1, nullptr, 8),      // no output for a nonzero size
      wc(CP_UTF8, 0, u"a", 1, bytes, 8, "?", nullptr),  // UTF-8 takes no default character
      wc(CP_UTF8, 0, u"a", 1, bytes, 8, nullptr, &used),
      wc(20127, 0, u"a", 1, bytes, 8, nullptr, nullptr),
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(testing::Message() << "call " << (&c - calls));
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // A flag the page does not accept is told apart from a bad argument by its own error code.
  EXPECT_EQ(mb(1252, 0x4 /* glyph characters: not offered */, "a", 1, wide, 8).error,
            static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(wc(1252, 0x200, u"a", 1, bytes, 8, nullptr, nullptr).error, static_cast<DWORD>(ERROR_INVALID_FLAGS));
  // The output may not be the source.
  char16_t same[4] = u"ab";
  EXPECT_EQ(MultiByteToWideChar(1252, 0, reinterpret_cast<const char*>(same), 2, same, 4), 0);
  // Accepted flags change nothing for text they do not concern.
  EXPECT_EQ(mb(1252, MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, "\x81", 1, wide, 8).result, 1);
  // U+0100 has no place in 437. The result is still one byte, the default question mark, and not a
  // similar letter such as A.
  EXPECT_EQ(wc(437, WC_NO_BEST_FIT_CHARS, u"\u0100", 1, bytes, 8, nullptr, nullptr).result, 1);
  EXPECT_EQ(bytes[0], '?');
}

}  // namespace
