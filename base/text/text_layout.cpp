// DrawTextW's line layout: prefix marks, paragraphs, word breaks, ellipses,
// alignment and the resulting height.
#include "base/text/text_layout.h"

#include "base/text/draw_text_format.h"

namespace base::text {
namespace {

// Turns a string and DT_* flags into positioned lines, using only the advances the caller
// supplies. LayOutText strips the prefix marks, splits the rest into paragraphs, has Breaker split
// those at spaces when asked, then measures, cuts and aligns line by line. Spans and underlined
// positions are indices into the same unmarked text and become relative to a line only when that
// line is built. Breaking, cutting and measuring all add up widths through AdvancePen, so they
// agree on tabs and control characters.
constexpr std::u16string_view kEllipsis = u"...";

// Text without its prefix marks, and the positions of the characters they underline.
struct Unmarked {
  std::u16string text;
  std::vector<size_t> underlined;
};

// A doubled mark gives one plain '&': "A&&B &C" becomes "A&B C" with position 4 underlined.
// Positions index the output and come out ascending, which LayOutText's forward scan relies on.
Unmarked RemovePrefixMarks(std::u16string_view text, bool prefixes) {
  Unmarked out;
  if (!prefixes) {
    out.text.assign(text);
    return out;
  }
  out.text.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out.text.push_back(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a mark with nothing after it is dropped
    ++i;
    if (text[i] != u'&') out.underlined.push_back(out.text.size());
    out.text.push_back(text[i]);
  }
  return out;
}

// A piece of the unmarked text that becomes one line.
struct Span {
  size_t start;
  size_t end;
};

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Paragraphs between CR LF, CR and LF; a break at the very end starts none.
std::vector<Span> SplitParagraphs(const std::u16string& text, bool singleLine) {
  std::vector<Span> out;
  if (text.empty()) return out;
  if (singleLine) {
    out.push_back({0, text.size()});
    return out;
  }
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    if (!IsBreak(text[i])) {
      ++i;
      continue;
    }
    out.push_back({start, i});
    // CR LF is one break, so "a\r\n\r\nb" gives three paragraphs, the middle one empty.
    i += (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) out.push_back({start, text.size()});
  return out;
}

class Breaker {
 public:
  Breaker(const std::u16string& text, const TextMeasure& m, bool tabs) : text_(text), m_(m), tabs_(tabs) {}

  // Greedy word breaking of one paragraph: a line takes words while they end within
  // `width`; its first word always, however wide.
  void Break(Span p, int width, std::vector<Span>* lines) {
    size_t pos = p.start;  // the first line keeps the paragraph's leading spaces
    while (true) {
      int pen = 0;
      // The first word is taken without a width test, so each round moves forward and the loop
      // ends even for a width of zero.
      size_t end = WordEnd(SpacesEnd(pos, p.end, &pen), p.end, &pen);
      while (end < p.end) {
        // The gap and the next word are measured together on a copy of the pen. At 10 per
        // character and width 50, "ab cd ef" keeps "ab cd" (50), while "ef" would end at 80 and
        // starts the next line.
        int trial = pen;
        size_t next = SpacesEnd(end, p.end, &trial);
        if (next >= p.end) break;  // only spaces remain
        size_t wordEnd = WordEnd(next, p.end, &trial);
        if (trial > width) break;
        end = wordEnd;
        pen = trial;
      }
      lines->push_back({pos, end});
      // Spaces at a break belong to neither line; those ending the paragraph are dropped without
      // opening another line.
      pos = SkipSpaces(end, p.end);
      if (pos >= p.end) return;
    }
  }

 private:
  size_t SkipSpaces(size_t i, size_t end) const {
    while (i < end && text_[i] == u' ') ++i;
    return i;
  }
  size_t SpacesEnd(size_t i, size_t end, int* pen) const {
    while (i < end && text_[i] == u' ') *pen = AdvancePen(*pen, u' ', m_, tabs_), ++i;
    return i;
  }
  // Only U+0020 ends a word, so a tab counts as part of one.
  size_t WordEnd(size_t i, size_t end, int* pen) const {
    std::u16string_view t(text_);
    while (i < end && t[i] != u' ') *pen = AdvancePen(*pen, NextCodePoint(t, &i), m_, tabs_);
    return i;
  }

  // Held by reference: the text and the measure must outlive the Breaker.
  const std::u16string& text_;
  const TextMeasure& m_;
  bool tabs_;
};

// Cuts a line so that its text and "..." end within `width`, at a character boundary.
void CutWithEllipsis(LayoutLine* line, int width, const TextMeasure& m, bool tabs) {
  int ellipsis = MeasureLine(kEllipsis, m, false);
  int pen = 0;
  size_t keep = 0;
  std::u16string_view t(line->text);
  for (size_t i = 0; i < t.size();) {
    size_t next = i;
    int after = AdvancePen(pen, NextCodePoint(t, &next), m, tabs);
    // At 10 per character and width 75, four characters and the dots end at 70 and a fifth would
    // make 80, so four stay. When not even the dots fit, nothing is kept and the line is "..."
    // alone, wider than the box.
    if (after + ellipsis > width) break;
    pen = after;
    i = keep = next;
  }
  line->text.resize(keep);
  line->text.append(kEllipsis);
  line->width = pen + ellipsis;
  // Positions from the cut on would now point at the dots or past the end.
  std::erase_if(line->underlined, [keep](int u) { return static_cast<size_t>(u) >= keep; });
}

}  // namespace

// *i must be below text.size(); it is not checked.
char32_t NextCodePoint(std::u16string_view text, size_t* i) {
  char16_t c = text[(*i)++];
  if (c >= 0xD800 && c < 0xDC00 && *i < text.size()) {
    char16_t d = text[*i];
    if (d >= 0xDC00 && d < 0xE000) {
      ++*i;
      return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (d - 0xDC00);
    }
  }
  return c;
}

int AdvancePen(int pen, char32_t c, const TextMeasure& measure, bool expandTabs) {
  // The next stop is strictly beyond the pen: with tabWidth 40, a pen at 39 goes to 40 and one at
  // 40 goes to 80.
  if (c == u'\t' && expandTabs && measure.tabWidth > 0) return (pen / measure.tabWidth + 1) * measure.tabWidth;
  // Control characters, unexpanded tabs among them, take no width and never reach measure.advance.
  if (c < 0x20) return pen;
  return pen + measure.advance(c);
}

int MeasureLine(std::u16string_view text, const TextMeasure& measure, bool expandTabs) {
  int pen = 0;
  for (size_t i = 0; i < text.size();) pen = AdvancePen(pen, NextCodePoint(text, &i), measure, expandTabs);
  return pen;
}

TextLayout LayOutText(std::u16string_view text, int boxWidth, int boxHeight, uint32_t format, const TextMeasure& measure) {
  TextLayout layout;
  bool singleLine = format & DT_SINGLELINE;
  bool tabs = format & DT_EXPANDTABS;
  Unmarked unmarked = RemovePrefixMarks(text, !(format & DT_NOPREFIX));

  std::vector<Span> spans;
  std::vector<Span> paragraphs = SplitParagraphs(unmarked.text, singleLine);
  if (format & DT_WORDBREAK && !singleLine) {
    Breaker breaker(unmarked.text, measure, tabs);
    for (Span p : paragraphs) {
      if (p.start == p.end)
        spans.push_back(p);
      else
        breaker.Break(p, boxWidth, &spans);
    }
  } else {
    spans = paragraphs;
  }

  // Spans and positions both ascend, so this index only moves forward from line to line.
  size_t u = 0;  // the next underlined position
  for (size_t n = 0; n < spans.size(); ++n) {
    LayoutLine line;
    line.text = unmarked.text.substr(spans[n].start, spans[n].end - spans[n].start);
    while (u < unmarked.underlined.size() && unmarked.underlined[u] < spans[n].start) ++u;
    for (size_t k = u; k < unmarked.underlined.size() && unmarked.underlined[k] < spans[n].end; ++k)
      line.underlined.push_back(static_cast<int>(unmarked.underlined[k] - spans[n].start));
    line.width = MeasureLine(line.text, measure, tabs);
    bool last = n + 1 == spans.size();
    if (line.width > boxWidth && (format & DT_WORD_ELLIPSIS || (format & DT_END_ELLIPSIS && last)))
      CutWithEllipsis(&line, boxWidth, measure, tabs);
    // Alignment uses the width after any cut; a line still wider than the box gets a negative x
    // when centred or right-aligned.
    if (format & DT_CENTER)
      line.x = (boxWidth - line.width) / 2;
    else if (format & DT_RIGHT)
      line.x = boxWidth - line.width;
    line.y = static_cast<int>(n) * measure.lineHeight;
    if (line.width > layout.widest) layout.widest = line.width;
    layout.lines.push_back(std::move(line));
  }

  layout.height = static_cast<int>(layout.lines.size()) * measure.lineHeight;
  if (singleLine && !(format & DT_CALCRECT) && !layout.lines.empty() && format & (DT_VCENTER | DT_BOTTOM)) {
    // The height runs from the top of the box to the line's bottom: for a box of 100 and a line of
    // 20, centring gives y 40 and height 60, bottom alignment y 80 and height 100.
    int offset = format & DT_VCENTER ? (boxHeight - measure.lineHeight) / 2 : boxHeight - measure.lineHeight;
    layout.lines[0].y = offset;
    layout.height = offset + measure.lineHeight;
  }
  return layout;
}

}  // namespace base::text
