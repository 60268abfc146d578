// The line layout of DrawTextW, apart from any font: prefix marks, line breaks,
// word breaks, ellipses, alignment and the height, worked out from the advances
// of the characters. DrawTextW draws what this gives; DT_CALCRECT reports it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <cstdint>

namespace base::text {

// How wide characters are: pen advances per code point and the line height.
struct TextMeasure {
  std::function<int(char32_t)> advance;
  int lineHeight = 0;
  int tabWidth = 0;  // the distance of the tab stops with DT_EXPANDTABS (0: tabs have no width)
};

struct LayoutLine {
  std::u16string text;          // what is drawn: prefix marks gone, an ellipsis appended
  std::vector<int> underlined;  // indices in `text` of the characters a prefix mark underlines
  int width = 0;
  int x = 0;  // from the rectangle's left edge
  int y = 0;  // from the rectangle's top edge
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  int widest = 0;  // the widest line
  int height = 0;  // what DrawTextW returns
};

// The layout of `text` in a box of boxWidth x boxHeight for the DT_* flags of `format`.
TextLayout LayOutText(std::u16string_view text, int boxWidth, int boxHeight, uint32_t format, const TextMeasure& measure);

// The pen position after `text` drawn from the line start, tabs expanded when `expandTabs`.
int MeasureLine(std::u16string_view text, const TextMeasure& measure, bool expandTabs);

// Decodes the code point at text[*i] (a surrogate pair as one; a lone surrogate as itself)
// and moves *i past it.
char32_t NextCodePoint(std::u16string_view text, size_t* i);

// The pen position after one character at `pen`.
int AdvancePen(int pen, char32_t c, const TextMeasure& measure, bool expandTabs);

}  // namespace base::text
