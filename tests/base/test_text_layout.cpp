// DrawTextW's line layout over a made-up font (letters 10 pixels, a space 5, a
// full stop 3, lines 12 high): line breaks, word breaks, ellipses, prefix marks,
// alignment, vertical placement, tabs and surrogate pairs.
#include "base/text/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text/draw_text_format.h"
#include "base/utf.h"

namespace {

using base::text::LayOutText;
using base::text::TextLayout;
using base::text::TextMeasure;

TextMeasure FakeFont() {
  TextMeasure m;
  m.advance = [](char32_t c) { return c == U' ' ? 5 : c == U'.' ? 3 : 10; };
  m.lineHeight = 12;
  m.tabWidth = 40;
  return m;
}

// The lines joined by '|'.
std::string Lines(const TextLayout& layout) {
  std::string out;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    if (i) out += '|';
    out += base::Utf16ToUtf8(layout.lines[i].text);
  }
  return out;
}

std::string Widths(const TextLayout& layout) {
  std::string out;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(layout.lines[i].width);
  }
  return out;
}

struct BreakCase {
  const char16_t* text;
  int width;
  uint32_t format;
  const char* lines;
  const char* widths;
};

TEST(TextLayout, BreaksAndEllipsesOnATableOfTexts) {
  const uint32_t wb = DT_WORDBREAK;
  const BreakCase cases[] = {
      {u"", 100, wb, "", ""},
      {u"", 100, DT_SINGLELINE, "", ""},
      {u"hello", 100, wb, "hello", "50"},
      {u"hello world", 100, wb, "hello|world", "50,50"},
      {u"hello world", 105, wb, "hello world", "105"},
      {u"hello world", 104, 0, "hello world", "105"},  // no word break: one clipped line
      {u"a b c", 10, wb, "a|b|c", "10,10,10"},
      {u"a b c", 0, wb, "a|b|c", "10,10,10"},
      {u"  lead", 100, wb, "  lead", "50"},  // a paragraph keeps its leading spaces
      {u"one  two", 30, wb, "one|two", "30,30"},  // the spaces at a break go
      {u"trail  ", 100, wb, "trail", "50"},
      {u"   ", 100, wb, "   ", "15"},
      // A word wider than the box keeps a line of its own: clipped, or cut with "...".
      {u"abcdefghij xy", 50, wb, "abcdefghij|xy", "100,20"},
      {u"abcdefghij xy", 50, wb | DT_WORD_ELLIPSIS, "abcd...|xy", "49,20"},
      {u"xy abcdefghij", 50, wb | DT_WORD_ELLIPSIS, "xy|abcd...", "20,49"},
      // The end ellipsis cuts only the text's last line.
      {u"abcdefghij abcdefghij", 50, wb | DT_END_ELLIPSIS, "abcdefghij|abcd...", "100,49"},
      {u"abcdefghij abcdefghij", 50, wb | DT_WORD_ELLIPSIS, "abcd...|abcd...", "49,49"},
      {u"hello world", 60, DT_SINGLELINE | DT_WORD_ELLIPSIS, "hello...", "59"},
      {u"hello world", 60, DT_SINGLELINE | DT_END_ELLIPSIS, "hello...", "59"},
      {u"hello world", 105, DT_SINGLELINE | DT_END_ELLIPSIS, "hello world", "105"},  // fits: untouched
      {u"hello", 5, DT_SINGLELINE | DT_WORD_ELLIPSIS, "...", "9"},  // not even "..." fits
      // Line breaks.
      {u"a\r\nb\rc\nd", 100, 0, "a|b|c|d", "10,10,10,10"},
      {u"a\n", 100, 0, "a", "10"},
      {u"a\n\nb", 100, wb, "a||b", "10,0,10"},
      {u"\n", 100, 0, "", "0"},
      {u"a\nb", 100, DT_SINGLELINE, "a\nb", "20"},  // one line; the break has no width
      {u"hello world\nab", 60, wb, "hello|world|ab", "50,50,20"},
      // DT_SINGLELINE wins over DT_WORDBREAK.
      {u"hello world", 60, DT_SINGLELINE | wb, "hello world", "105"},
  };
  for (const BreakCase& c : cases) {
    TextLayout layout = LayOutText(c.text, c.width, 100, c.format | DT_NOPREFIX, FakeFont());
    std::string name = base::Utf16ToUtf8(c.text) + " / " + std::to_string(c.width);
    EXPECT_EQ(Lines(layout), c.lines) << name;
    EXPECT_EQ(Widths(layout), c.widths) << name;
    EXPECT_EQ(layout.height, static_cast<int>(layout.lines.size()) * 12) << name;
    int widest = 0;
    for (const auto& line : layout.lines) widest = std::max(widest, line.width);
    EXPECT_EQ(layout.widest, widest) << name;
    for (size_t i = 0; i < layout.lines.size(); ++i) EXPECT_EQ(layout.lines[i].y, static_cast<int>(i) * 12) << name;
  }
}

TEST(TextLayout, PrefixMarksUnderlineTheNextCharacter) {
  struct Case {
    const char16_t* text;
    uint32_t format;
    int width;
    const char* line;
    std::vector<int> underlined;
  } cases[] = {
      {u"&File", DT_SINGLELINE, 100, "File", {0}},
      {u"a&&b", DT_SINGLELINE, 100, "a&b", {}},
      {u"ab&", DT_SINGLELINE, 100, "ab", {}},
      {u"&a&b", DT_SINGLELINE, 100, "ab", {0, 1}},
      {u"&File", DT_SINGLELINE | DT_NOPREFIX, 100, "&File", {}},
      // An ellipsis keeps the marks of the characters it keeps.
      {u"&abcdefghij", DT_SINGLELINE | DT_WORD_ELLIPSIS, 50, "abcd...", {0}},
      {u"abcdefg&hij", DT_SINGLELINE | DT_WORD_ELLIPSIS, 50, "abcd...", {}},
  };
  for (const Case& c : cases) {
    TextLayout layout = LayOutText(c.text, c.width, 20, c.format, FakeFont());
    ASSERT_EQ(layout.lines.size(), 1u) << base::Utf16ToUtf8(c.text);
    EXPECT_EQ(base::Utf16ToUtf8(layout.lines[0].text), c.line);
    EXPECT_EQ(layout.lines[0].underlined, c.underlined) << base::Utf16ToUtf8(c.text);
  }
  // Marks on later lines count from their own line's start.
  TextLayout layout = LayOutText(u"ab &cd", 20, 50, DT_WORDBREAK, FakeFont());
  ASSERT_EQ(Lines(layout), "ab|cd");
  EXPECT_TRUE(layout.lines[0].underlined.empty());
  EXPECT_EQ(layout.lines[1].underlined, std::vector<int>{0});
}

TEST(TextLayout, AlignsLinesInTheBox) {
  struct Case {
    uint32_t format;
    int width;
    int x;
  } cases[] = {
      {DT_LEFT, 100, 0},    {DT_CENTER, 100, 40}, {DT_CENTER, 101, 40},
      {DT_RIGHT, 100, 80},  {DT_CENTER, 10, -5},  {DT_RIGHT, 10, -10},  // wider than the box: over both edges
  };
  for (const Case& c : cases) {
    TextLayout layout = LayOutText(u"ab", c.width, 20, c.format | DT_SINGLELINE, FakeFont());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].x, c.x) << c.format << " " << c.width;
  }
  // Every line of a broken text is aligned on its own.
  TextLayout layout = LayOutText(u"abcd ab", 40, 50, DT_WORDBREAK | DT_CENTER, FakeFont());
  ASSERT_EQ(Lines(layout), "abcd|ab");
  EXPECT_EQ(layout.lines[0].x, 0);
  EXPECT_EQ(layout.lines[1].x, 10);
}

TEST(TextLayout, PlacesASingleLineVertically) {
  struct Case {
    uint32_t format;
    int boxHeight;
    int y;
    int height;
  } cases[] = {
      {DT_SINGLELINE, 40, 0, 12},
      {DT_SINGLELINE | DT_VCENTER, 40, 14, 26},
      {DT_SINGLELINE | DT_VCENTER, 41, 14, 26},
      {DT_SINGLELINE | DT_BOTTOM, 40, 28, 40},
      {DT_SINGLELINE | DT_VCENTER, 6, -3, 9},  // a box lower than the line
      {DT_VCENTER, 40, 0, 12},                  // only a single line is placed
      {DT_SINGLELINE | DT_VCENTER | DT_CALCRECT, 40, 0, 12},
  };
  for (const Case& c : cases) {
    TextLayout layout = LayOutText(u"ab", 100, c.boxHeight, c.format, FakeFont());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].y, c.y) << c.format << " " << c.boxHeight;
    EXPECT_EQ(layout.height, c.height) << c.format << " " << c.boxHeight;
  }
}

TEST(TextLayout, TabsExpandOnlyWhenAsked) {
  TextMeasure m = FakeFont();
  EXPECT_EQ(base::text::MeasureLine(u"a\tb", m, true), 50);
  EXPECT_EQ(base::text::MeasureLine(u"a\tb", m, false), 20);
  EXPECT_EQ(base::text::MeasureLine(u"abcd\tb", m, true), 90);  // 40 is a stop: the next one
  TextLayout layout = LayOutText(u"a\tb", 100, 20, DT_SINGLELINE | DT_EXPANDTABS, m);
  EXPECT_EQ(layout.widest, 50);
}

TEST(TextLayout, SurrogatePairsAreOneCharacter) {
  std::u16string three = u"\U0001F600\U0001F600\U0001F600";
  ASSERT_EQ(three.size(), 6u);
  TextMeasure m = FakeFont();
  EXPECT_EQ(base::text::MeasureLine(three, m, false), 30);
  TextLayout layout = LayOutText(three, 25, 20, DT_SINGLELINE | DT_WORD_ELLIPSIS, m);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0].text, u"\U0001F600...");
  // A lone surrogate counts as a character of its own.
  EXPECT_EQ(base::text::MeasureLine(u"\xD800x", m, false), 20);
}

}  // namespace
