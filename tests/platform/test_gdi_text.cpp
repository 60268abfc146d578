// GDI text over the installed fonts: metrics of both height conventions,
// extents, DrawTextW's flags (alignment, vertical placement, word break,
// ellipsis, DT_CALCRECT against what is drawn, clipping, prefixes), colours in
// every bitmap format, the background mode, edges without grey, the glyphs the
// system needs, several threads drawing at once, and the recorder.
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_convert.h"
#include "platform/kernel/errors.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"

namespace {

// A pixel counts as ink when it differs from this value, so a test must not draw its text in this
// colour.
constexpr uint16_t kKey = 0xF81F;  // magenta in RGB565
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A positive height is the height of the whole cell, a negative one the height of the characters.
// The caller deletes the font. `face` is copied without a length check and must fit lfFaceName,
// that is, 31 characters and the terminator.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, const char16_t* face = u"Tahoma", BYTE quality = 0) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = DEFAULT_CHARSET;
  f.lfOutPrecision = OUT_RASTER_PRECIS;
  f.lfQuality = quality;
  wcscpy(f.lfFaceName, face);
  return CreateFontIndirectW(&f);
}

// A memory DC with an RGB565 device bitmap filled with the key colour.
class Canvas {
 public:
  // Deletes its DC and bitmap later but not `font`, which stays the caller's and can serve several
  // canvases. With a null font the DC keeps its default one.
  Canvas(int width, int height, HFONT font) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(width, height, 1, 16, nullptr);
    SelectObject(dc_, bitmap_);
    if (font) SelectObject(dc_, font);
    // A new DC is OPAQUE and would fill the box behind the text, and the whole box would then
    // count as ink.
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, kWhite);
    Clear();
  }
  ~Canvas() {
    // The DC goes first, so that the bitmap is no longer selected when it is deleted.
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // Two copies would hold the same handles, and both destructors would delete them.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  void Clear() {
    // Rows of 16-bit pixels need no padding in a device bitmap, so one block of width * height
    // values covers it and pixel (x, y) is at y * width + x. Pixels() relies on the same layout.
    std::vector<uint16_t> fill(static_cast<size_t>(width_) * height_, kKey);
    SetBitmapBits(bitmap_, static_cast<DWORD>(fill.size() * 2), fill.data());
  }
  // Returns a copy, so a picture taken now can be compared with what is drawn after a Clear().
  std::vector<uint16_t> Pixels() const {
    std::vector<uint16_t> p(static_cast<size_t>(width_) * height_);
    GetBitmapBits(bitmap_, static_cast<LONG>(p.size() * 2), p.data());
    return p;
  }
  // `r` is passed by value: what DrawTextW writes into it does not reach the caller. Tests that
  // need the changed rectangle call DrawTextW themselves.
  int Draw(const std::u16string& text, RECT r, UINT format) {
    return DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
  }
  // The inked pixels' bounding box; empty (right <= left) when nothing differs from the key.
  RECT Ink() const {
    // Starts inside out, so that the first inked pixel sets all four sides. Without ink it stays
    // {width, height, 0, 0}, which is why tests can check for an empty picture with right == 0.
    RECT box{width_, height_, 0, 0};
    std::vector<uint16_t> p = Pixels();
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (p[static_cast<size_t>(y) * width_ + x] != kKey) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          // The + 1 makes right and bottom exclusive, as in other RECTs: a single inked pixel at x
          // = 4 gives left 4 and right 5.
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
};

// The picture `a` moved by (dx, dy), the key where nothing moves in.
std::vector<uint16_t> Shifted(const std::vector<uint16_t>& a, int width, int height, int dx, int dy) {
  std::vector<uint16_t> out(a.size(), kKey);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Works backwards from the target: with dx = 7, the pixel at x = 10 comes from x = 3.
      // Sources outside the picture leave the key colour, and what moves past the edge is lost.
      int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sy >= 0 && sx < width && sy < height)
        out[static_cast<size_t>(y) * width + x] = a[static_cast<size_t>(sy) * width + sx];
    }
  return out;
}

// cx is the sum of the advances, cy the line height. A failed call is reported as a test failure
// and gives a zero size, and the test goes on.
SIZE Extent(HDC dc, const std::u16string& text) {
  SIZE s{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &s));
  return s;
}

TEST(GdiText, PositiveHeightsAreCellHeightsNegativeOnesCharacterHeights) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (LONG h : {8, 11, 12, 13, 14, 19, 20, 28, 40, 72}) {
    // The same number asked for both ways: `a` below holds the metrics of the cell font, `b` those
    // of the character font.
    HFONT cell = MakeFont(h), character = MakeFont(-h);
    TEXTMETRICW a{}, b{};
    SelectObject(dc, cell);
    ASSERT_TRUE(GetTextMetricsW(dc, &a));
    SIZE s{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"x", 1, &s));
    EXPECT_EQ(s.cy, h);
    SelectObject(dc, character);
    ASSERT_TRUE(GetTextMetricsW(dc, &b));
    EXPECT_EQ(a.tmHeight, h);
    EXPECT_EQ(a.tmAscent + a.tmDescent, a.tmHeight);
    EXPECT_GT(a.tmAscent, a.tmDescent);
    // The character height leaves out the internal leading, so its cell is taller.
    EXPECT_GT(b.tmHeight, h) << h;
    // Cell height less internal leading is the character height, so -20 must give a cell above 20
    // whose excess is the internal leading.
    EXPECT_EQ(b.tmHeight - b.tmInternalLeading, h) << h;
    EXPECT_GT(a.tmAveCharWidth, 0);
    EXPECT_GE(a.tmMaxCharWidth, a.tmAveCharWidth);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(cell);
    DeleteObject(character);
  }
  DeleteDC(dc);
}

TEST(GdiText, ADcWithoutAFontUsesTheDefaultFont) {
  HDC plain = CreateCompatibleDC(nullptr);
  HDC twelve = CreateCompatibleDC(nullptr);
  // The default font has a character height of 12, so this one must match it in line height and in
  // widths.
  HFONT font = MakeFont(-12);
  SelectObject(twelve, font);
  TEXTMETRICW a{}, b{};
  ASSERT_TRUE(GetTextMetricsW(plain, &a));
  ASSERT_TRUE(GetTextMetricsW(twelve, &b));
  EXPECT_EQ(a.tmHeight, b.tmHeight);
  EXPECT_EQ(Extent(plain, u"Kelo").cx, Extent(twelve, u"Kelo").cx);
  // lfHeight 0 is the same default size.
  HFONT zero = MakeFont(0);
  SelectObject(twelve, zero);
  EXPECT_EQ(Extent(twelve, u"Kelo").cx, Extent(plain, u"Kelo").cx);
  DeleteDC(plain);
  DeleteDC(twelve);
  DeleteObject(font);
  DeleteObject(zero);
}

TEST(GdiText, ExtentsAddUpTheAdvances) {
  HFONT font = MakeFont(16);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  std::u16string text = u"Slide to unlock";
  SIZE whole = Extent(dc, text);
  int sum = 0;
  // Measured one at a time, the characters must add up to the whole: there is no kerning, and
  // rounding is done per character. Code that places text from partial widths can rely on this.
  for (char16_t c : text) sum += Extent(dc, std::u16string(1, c)).cx;
  EXPECT_EQ(whole.cx, sum);
  EXPECT_EQ(whole.cy, 16);
  EXPECT_EQ(Extent(dc, u"").cx, 0);
  // Empty text has no width but still the height of a line.
  EXPECT_EQ(Extent(dc, u"").cy, 16);
  EXPECT_EQ(Extent(dc, u"a\r\nb").cx, Extent(dc, u"ab").cx);  // control characters have no width
  // Bold is wider.
  HFONT bold = MakeFont(16, FW_BOLD);
  HDC boldDc = CreateCompatibleDC(nullptr);
  SelectObject(boldDc, bold);
  EXPECT_GT(Extent(boldDc, text).cx, whole.cx);

  // Partial extents and the characters that fit.
  std::vector<INT> dx(text.size(), -1);
  INT fit = -1;
  SIZE s{};
  ASSERT_TRUE(GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 40, &fit, dx.data(), &s));
  // The size describes the whole text; the limit of 40 affects only `fit` and `dx`.
  EXPECT_EQ(s.cx, whole.cx);
  // `fit` has to lie strictly inside the text, since dx[fit - 1] and dx[fit] are both read below.
  ASSERT_GT(fit, 0);
  ASSERT_LT(fit, static_cast<INT>(text.size()));
  EXPECT_LE(dx[fit - 1], 40);
  // dx[i] is the width up to and including character i, so the last one filled equals the extent
  // of the fitting prefix. One character more passes 40, so `fit` is the largest count possible.
  EXPECT_EQ(dx[fit - 1], Extent(dc, text.substr(0, fit)).cx);
  EXPECT_GT(Extent(dc, text.substr(0, fit + 1)).cx, 40);
  EXPECT_EQ(dx[fit], -1);  // only the fitting characters are filled in
  // Without a pointer for the count, the limit is ignored: even with 0, `dx` is filled to the end.
  ASSERT_TRUE(GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, dx.data(), &s));
  EXPECT_EQ(dx.back(), whole.cx);
  for (size_t i = 1; i < dx.size(); ++i) EXPECT_GE(dx[i], dx[i - 1]);

  // Refusals.
  EXPECT_FALSE(GetTextExtentPoint32W(dc, text.c_str(), -1, &s));
  EXPECT_FALSE(GetTextExtentPoint32W(dc, text.c_str(), 3, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32W(dc, nullptr, 3, &s));
  // A null text is accepted when the length is 0, as nothing is read from it. With length 3 it is
  // refused above.
  EXPECT_TRUE(GetTextExtentPoint32W(dc, nullptr, 0, &s));
  // Cleared first, so that the code read afterwards must come from this call.
  SetLastError(0);
  EXPECT_FALSE(GetTextExtentPoint32W(reinterpret_cast<HDC>(0x1234), text.c_str(), 3, &s));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DeleteDC(dc);
  DeleteDC(boldDc);
  DeleteObject(font);
  DeleteObject(bold);
}

TEST(GdiText, TextStateOfTheDc) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  // The setters return the value they replace, so these lines also show what a new DC starts with:
  // OPAQUE, black text and a white background.
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // An unknown mode gives 0 and leaves the current one, as the next line shows.
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
  DeleteDC(dc);
  HDC gone = reinterpret_cast<HDC>(0x4444);
  // The colour setters cannot use 0 for failure, because 0 is black. SetBkMode can, because its
  // modes are 1 and 2.
  EXPECT_EQ(SetTextColor(gone, 0), CLR_INVALID);
  EXPECT_EQ(SetBkColor(gone, 0), CLR_INVALID);
  EXPECT_EQ(SetBkMode(gone, OPAQUE), 0);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawTextW(gone, u"a", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextW(dc, u"a", -1, nullptr, 0), 0);
}

TEST(GdiText, EdgesAreTheTextColourOrUntouched) {
  HFONT font = MakeFont(19, FW_MEDIUM);
  Canvas c(240, 40, font);
  // A middle grey, so that neither a darker nor a lighter blend could be taken for it. In 565 it
  // is 18, 37, 18, or 0x94B2.
  SetTextColor(c.dc(), RGB(150, 150, 150));
  c.Draw(u"slide to unlock ▲▼ 0123456789", RECT{1, 0, 240, 40}, DT_SINGLELINE);
  std::set<uint16_t> values;
  for (uint16_t p : c.Pixels()) values.insert(p);
  uint16_t grey = static_cast<uint16_t>(platform::gdi::ColorRefToLayout(RGB(150, 150, 150), platform::gdi::PixelLayout::Rgb565));
  // Two values and no more: a blended edge would add a third, and a blank or completely filled
  // canvas would leave one.
  EXPECT_EQ(values, (std::set<uint16_t>{kKey, grey}));
  DeleteObject(font);
}

TEST(GdiText, SmoothingSwitchGivesGreyEdgesExceptForNonAntialiasedFonts) {
  HFONT font = MakeFont(19);
  HFONT sharp = MakeFont(19, FW_NORMAL, u"Tahoma", NONANTIALIASED_QUALITY);
  // The switch belongs to no DC or font. It must be on while both canvases are drawn, and it is
  // put back before the checks because other tests here expect edges without grey.
  platform::SetTextSmoothing(true);
  Canvas smooth(200, 30, font), plain(200, 30, sharp);
  smooth.Draw(u"Kelo 12:45", RECT{1, 0, 200, 30}, DT_SINGLELINE);
  plain.Draw(u"Kelo 12:45", RECT{1, 0, 200, 30}, DT_SINGLELINE);
  platform::SetTextSmoothing(false);
  std::set<uint16_t> a, b;
  for (uint16_t p : smooth.Pixels()) a.insert(p);
  for (uint16_t p : plain.Pixels()) b.insert(p);
  // Key, white and at least one blend of them. The font that asks for no antialiasing keeps to two
  // values although the switch was on.
  EXPECT_GT(a.size(), 2u);
  EXPECT_EQ(b.size(), 2u);
  EXPECT_FALSE(platform::TextSmoothing());
  DeleteObject(font);
  DeleteObject(sharp);
}

TEST(GdiText, ColoursInEveryBitmapFormat) {
  HFONT font = MakeFont(20, FW_BOLD);
  // Three different channels, so that swapped red and blue would show. Cut down, it is 0x8245 in
  // 565 and 0x4125 in 555.
  const COLORREF colour = RGB(0x87, 0x4B, 0x2D);
  struct Case {
    WORD bits;
    bool dib;
    uint32_t expected;
  } cases[] = {
      {16, false, platform::gdi::ColorRefToLayout(colour, platform::gdi::PixelLayout::Rgb565)},
      {16, true, platform::gdi::ColorRefToLayout(colour, platform::gdi::PixelLayout::Rgb555)},
      {24, true, 0x874B2D},
  };
  for (const Case& c : cases) {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap;
    BITMAPINFO info{};
    if (c.dib) {
      // The height of -20 makes the rows top-down, so row y starts at y times the row size. 60
      // pixels take 120 or 180 bytes, both multiples of 4, so there is no padding to skip.
      info.bmiHeader = BITMAPINFOHEADER{40, 60, -20, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
      bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    } else {
      bitmap = CreateBitmap(60, 20, 1, 16, nullptr);
    }
    ASSERT_NE(bitmap, nullptr);
    SelectObject(dc, bitmap);
    SelectObject(dc, font);
    // Needed for the exact set checked below: in OPAQUE mode the white background colour would
    // appear as another value.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r{0, 0, 60, 20};
    EXPECT_EQ(DrawTextW(dc, u"Mm", -1, &r, DT_SINGLELINE), 20);
    std::set<uint32_t> values;
    if (!c.dib) {
      std::vector<uint16_t> p(60 * 20);
      GetBitmapBits(bitmap, 60 * 20 * 2, p.data());
      values.insert(p.begin(), p.end());
    } else if (c.bits == 16) {
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) values.insert(static_cast<const uint16_t*>(bits)[y * 60 + x]);
    } else {
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
          const uint8_t* p = static_cast<const uint8_t*>(bits) + y * 180 + x * 3;
          // The bytes lie as blue, green, red; they are put together as 0xRRGGBB to compare with
          // 0x874B2D.
          values.insert((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
        }
    }
    // 0 is the untouched background, since both kinds of bitmap start zeroed. The other value must
    // be the text colour exactly as the format stores it.
    EXPECT_EQ(values, (std::set<uint32_t>{0, c.expected})) << c.bits << " " << c.dib;
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  DeleteObject(font);
}

TEST(GdiText, AlignmentMovesTheSameGlyphs) {
  HFONT font = MakeFont(16);
  Canvas c(200, 60, font);
  std::u16string text = u"Kelo ▲";
  int cx = Extent(c.dc(), text).cx;
  ASSERT_EQ(c.Draw(text, RECT{0, 0, 200, 60}, DT_SINGLELINE), 16);
  // The text at the top left is the reference: each case must give these same pixels, moved as a
  // whole.
  std::vector<uint16_t> left = c.Pixels();
  struct Case {
    UINT format;
    int dx;
    int dy;
    // DrawTextW returns the distance from the top of the rectangle to the bottom of the text, not
    // just the text height. Centred vertically, 16 in 60 starts at 22 and returns 38; at the
    // bottom it starts at 44 and returns 60.
    int result;
  } cases[] = {
      {DT_SINGLELINE | DT_RIGHT, 200 - cx, 0, 16},
      {DT_SINGLELINE | DT_CENTER, (200 - cx) / 2, 0, 16},
      {DT_SINGLELINE | DT_VCENTER, 0, (60 - 16) / 2, (60 - 16) / 2 + 16},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 200 - cx, 60 - 16, 60},
      {DT_CENTER | DT_VCENTER, (200 - cx) / 2, 0, 16},  // several lines are not placed vertically
  };
  for (const Case& k : cases) {
    // Ink from the previous case would otherwise stay and spoil the comparison.
    c.Clear();
    EXPECT_EQ(c.Draw(text, RECT{0, 0, 200, 60}, k.format), k.result) << k.format;
    EXPECT_EQ(c.Pixels(), Shifted(left, 200, 60, k.dx, k.dy)) << k.format;
  }
  // A rectangle moved moves the text with it.
  c.Clear();
  c.Draw(text, RECT{7, 5, 207, 65}, DT_SINGLELINE);
  EXPECT_EQ(c.Pixels(), Shifted(left, 200, 60, 7, 5));
  DeleteObject(font);
}

TEST(GdiText, CalcRectAgreesWithWhatIsDrawn) {
  HFONT font = MakeFont(14);
  struct Case {
    const char16_t* text;
    int width;
    UINT format;
    // The expected number of lines, or 0 where the test does not fix it. For those cases the
    // height still has to be a multiple of 14 and equal to what drawing returns.
    int lines;
  } cases[] = {
      {u"Slide to unlock", 300, DT_SINGLELINE, 1},
      {u"Missed calls: 3", 300, 0, 1},
      {u"one\r\ntwo\nthree", 300, 0, 3},
      {u"The quick brown fox jumps over the lazy dog", 90, DT_WORDBREAK, 0},
      {u"Antidisestablishmentarianism is long", 60, DT_WORDBREAK | DT_WORD_ELLIPSIS, 0},
      {u"Antidisestablishmentarianism", 60, DT_SINGLELINE | DT_WORD_ELLIPSIS, 1},
      {u"Antidisestablishmentarianism", 60, DT_SINGLELINE | DT_END_ELLIPSIS, 1},
      {u"", 100, DT_WORDBREAK, 0},
  };
  for (const Case& k : cases) {
    Canvas c(320, 200, font);
    // The height starts at 0, so the bottom found afterwards was set by DT_CALCRECT.
    RECT calc{10, 10, 10 + k.width, 10};
    int measured = DrawTextW(c.dc(), k.text, -1, &calc, k.format | DT_CALCRECT);
    EXPECT_EQ(c.Ink().right, 0) << "DT_CALCRECT draws nothing";
    EXPECT_EQ(calc.left, 10);
    EXPECT_EQ(calc.top, 10);
    EXPECT_EQ(calc.bottom - calc.top, measured);
    EXPECT_EQ(measured % 14, 0);
    if (k.lines) {
      EXPECT_EQ(measured, 14 * k.lines) << platform::Utf16ToUtf8(k.text);
    }
    // With an ellipsis flag an overlong word is cut to the width. Without one the measured
    // rectangle may grow wider than asked, so it is not checked then.
    if (k.format & (DT_WORD_ELLIPSIS | DT_END_ELLIPSIS)) {
      EXPECT_LE(calc.right - calc.left, k.width);
    }
    // Same left, top and width as for measuring, but tall enough that clipping does not cut off a
    // line and hide a difference.
    RECT box{10, 10, 10 + k.width, 200};
    int drawn = DrawTextW(c.dc(), k.text, -1, &box, k.format);
    EXPECT_EQ(drawn, measured) << platform::Utf16ToUtf8(k.text);
    RECT ink = c.Ink();
    // Empty text measures and draws as nothing, even with word break. The ink checks below make no
    // sense without ink.
    if (*k.text == 0) {
      EXPECT_EQ(measured, 0);
      EXPECT_EQ(ink.right, 0);
      continue;
    }
    // The ink lies within the reported rectangle, a pixel of glyph overhang aside.
    EXPECT_GE(ink.left, calc.left - 1) << platform::Utf16ToUtf8(k.text);
    EXPECT_LE(ink.right, calc.right + 1) << platform::Utf16ToUtf8(k.text);
    EXPECT_GE(ink.top, calc.top);
    EXPECT_LE(ink.bottom, calc.bottom);
    // The ink must reach into the last 14 rows, so the measured height has no empty line at its
    // end.
    EXPECT_GT(ink.bottom, calc.bottom - 14) << "the last line has ink";
  }
  DeleteObject(font);
}

TEST(GdiText, WordBreakFillsTheWidthGreedily) {
  HFONT font = MakeFont(14);
  Canvas c(400, 300, font);
  const std::u16string words[] = {u"The", u"quick", u"brown", u"fox", u"jumps", u"over", u"the", u"lazy", u"dog"};
  std::u16string text;
  // Single spaces between the words and none at the ends, as in the lines put together below.
  for (const auto& w : words) text += (text.empty() ? u"" : u" ") + w;
  for (int width : {40, 70, 100, 150, 400}) {
    // The lines a greedy break gives, worked out from the extents.
    int lines = 1;
    std::u16string line;
    for (const auto& w : words) {
      std::u16string trial = line.empty() ? w : line + u" " + w;
      // A word is moved down only when the line already has one. A single word wider than the
      // limit therefore keeps its line and does not leave an empty one before it.
      if (!line.empty() && Extent(c.dc(), trial).cx > width) {
        ++lines;
        line = w;
      } else {
        line = trial;
      }
    }
    RECT r{0, 0, width, 300};
    // With a line height of 14, four lines must measure 56. A break too early or too late that
    // changes the number of lines shows here.
    EXPECT_EQ(DrawTextW(c.dc(), text.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT), lines * 14) << width;
  }
  DeleteObject(font);
}

TEST(GdiText, EllipsisDrawsTheCutTextAndThreeDots) {
  HFONT font = MakeFont(16);
  std::u16string text = u"Wednesday 24 September";
  for (int width : {30, 60, 90, 120}) {
    Canvas cut(200, 20, font), expected(200, 20, font);
    // Makes sure that the text has to be cut; otherwise no dots would be drawn and the comparison
    // would test nothing.
    ASSERT_GT(Extent(cut.dc(), text).cx, width);
    // Finds the longest beginning that still fits together with its three dots. The dots are
    // measured along with it, and if not even one character fits beside them, `keep` stays 0.
    size_t keep = 0;
    while (keep < text.size() && Extent(cut.dc(), text.substr(0, keep + 1) + u"...").cx <= width) ++keep;
    // The cut falls between characters, not between words: the expected picture is `keep`
    // characters and three dots, drawn with no ellipsis flag.
    cut.Draw(text, RECT{0, 0, width, 20}, DT_SINGLELINE | DT_WORD_ELLIPSIS);
    expected.Draw(text.substr(0, keep) + u"...", RECT{0, 0, width, 20}, DT_SINGLELINE);
    EXPECT_EQ(cut.Pixels(), expected.Pixels()) << width;
    EXPECT_LE(cut.Ink().right, width);
  }
  DeleteObject(font);
}

TEST(GdiText, OutputIsClippedToTheRectangleUnlessNoClip) {
  HFONT font = MakeFont(20);
  Canvas c(200, 60, font);
  // 40 wide and 15 high, too small for the word in both directions with a line height of 20, so
  // clipping is needed at the right and at the bottom.
  RECT box{20, 10, 60, 25};
  c.Draw(u"Wednesday", box, DT_SINGLELINE);
  RECT ink = c.Ink();
  // Without ink the four checks below would pass as well, because the empty box is {200, 60, 0,
  // 0}.
  ASSERT_LT(ink.left, ink.right);
  EXPECT_GE(ink.left, box.left);
  EXPECT_LE(ink.right, box.right);
  EXPECT_GE(ink.top, box.top);
  EXPECT_LE(ink.bottom, box.bottom);
  c.Clear();
  c.Draw(u"Wednesday", box, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.Ink().right, box.right);
  EXPECT_GT(c.Ink().bottom, box.bottom);
  // A rectangle outside the bitmap draws nothing and harms nothing.
  c.Clear();
  c.Draw(u"Wednesday", RECT{-500, -500, -100, -100}, DT_SINGLELINE);
  // DT_NOCLIP lifts the clip to the rectangle, not the one to the bitmap: text starting at (190,
  // 50) runs out of the 200 by 60 canvas.
  c.Draw(u"Wednesday", RECT{190, 50, 900, 900}, DT_SINGLELINE | DT_NOCLIP);
  // Holds with ink from the second call or with none, when left is 200. Ink from the first call,
  // left of 190, would break it.
  EXPECT_GE(c.Ink().left, 190);
  DeleteObject(font);
}

TEST(GdiText, OpaqueModeFillsTheLineBoxes) {
  HFONT font = MakeFont(16);
  Canvas c(120, 40, font);
  // Canvas sets TRANSPARENT, so the mode has to be switched back here.
  SetBkMode(c.dc(), OPAQUE);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetTextColor(c.dc(), RGB(255, 255, 0));
  int cx = Extent(c.dc(), u"Kelo").cx;
  c.Draw(u"Kelo", RECT{5, 3, 120, 40}, DT_SINGLELINE);
  std::vector<uint16_t> p = c.Pixels();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      uint16_t v = p[static_cast<size_t>(y) * 120 + x];
      // The filled box is as wide as the text extent and one line high. It does not cover the
      // whole rectangle, which runs on to x = 120 and y = 40.
      bool inside = x >= 5 && x < 5 + cx && y >= 3 && y < 3 + 16;
      // Within the box a pixel is either blue, 0x001F, or yellow, 0xFFE0. A leftover key pixel
      // there means a gap in the fill, and another colour outside means that the fill went too
      // far.
      if (inside)
        EXPECT_TRUE(v == 0x001F || v == 0xFFE0) << x << "," << y;
      else
        EXPECT_EQ(v, kKey) << x << "," << y;
    }
  DeleteObject(font);
}

TEST(GdiText, PrefixMarksDrawAnUnderline) {
  HFONT font = MakeFont(16);
  Canvas marked(60, 20, font), plain(60, 20, font);
  marked.Draw(u"&Kelo", RECT{0, 0, 60, 20}, DT_SINGLELINE);
  plain.Draw(u"Kelo", RECT{0, 0, 60, 20}, DT_SINGLELINE);
  std::vector<uint16_t> a = marked.Pixels(), b = plain.Pixels();
  // The mark itself takes no room, so both pictures have the same letters in the same places and
  // may differ only within the advance of the K.
  int k = Extent(plain.dc(), u"K").cx;
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      ++differing;
      // i % 60 is the column, as the canvas is 60 wide.
      EXPECT_LT(static_cast<int>(i % 60), k);  // only under the K
    }
  // Without this, a mark that is dropped and draws no line would pass.
  EXPECT_GT(differing, 0);
  // "&&" draws one "&"; DT_NOPREFIX draws the mark itself.
  Canvas amp(60, 20, font), one(60, 20, font);
  amp.Draw(u"a&&b", RECT{0, 0, 60, 20}, DT_SINGLELINE);
  one.Draw(u"a&b", RECT{0, 0, 60, 20}, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(amp.Pixels(), one.Pixels());
  DeleteObject(font);
}

TEST(GdiText, TheSystemsGlyphsArePresent) {
  HFONT font = MakeFont(20);
  // Renders a string on a fresh canvas so that glyphs can be compared by their pixels.
  auto picture = [&](const std::u16string& s) {
    Canvas c(40, 20, font);
    c.Draw(s, RECT{0, 0, 40, 20}, DT_SINGLELINE);
    return c.Pixels();
  };
  std::vector<uint16_t> missing = picture(u"\u0378");  // an unassigned code point: the missing-glyph box
  for (const char16_t* s : {u"▲", u"▼", u"é", u"Ж", u"ß", u"%"}) {
    std::vector<uint16_t> p = picture(s);
    // A font that lacks the character would draw the same box as for the unassigned one.
    EXPECT_NE(p, missing) << platform::Utf16ToUtf8(s);
    // The number of key pixels equals the size only when nothing was drawn, so a blank glyph fails
    // too.
    EXPECT_NE(std::count(p.begin(), p.end(), kKey), static_cast<long>(p.size())) << platform::Utf16ToUtf8(s);
  }
  EXPECT_NE(picture(u"▲"), picture(u"▼"));
  DeleteObject(font);
}

TEST(GdiText, BoldIsMadeWhereAFaceHasNoBoldFile) {
  platform::gdi::FontFile file;
  ASSERT_TRUE(platform::gdi::ResolveFontFile(u"DejaVu Math TeX Gyre", FW_BOLD, false, &file));
  // The test is about bold made from the regular outlines; with a real bold file that path is not
  // used.
  if (file.boldFace) GTEST_SKIP() << "this machine has a bold file for the face";
  HFONT regular = MakeFont(-20, FW_NORMAL, u"DejaVu Math TeX Gyre");
  HFONT bold = MakeFont(-20, FW_BOLD, u"DejaVu Math TeX Gyre");
  // A face for mathematics: its line is far taller than its letters.
  Canvas a(200, 200, regular), b(200, 200, bold);
  a.Draw(u"Kelo lock", RECT{0, 0, 200, 200}, DT_SINGLELINE);
  b.Draw(u"Kelo lock", RECT{0, 0, 200, 200}, DT_SINGLELINE);
  // Counts the pixels that are not the key colour.
  auto inked = [](const std::vector<uint16_t>& p) { return p.size() - std::count(p.begin(), p.end(), kKey); };
  // Checked first, because with no ink in the regular text a single bold pixel would be enough to
  // pass the next line.
  ASSERT_GT(inked(a.Pixels()), 0u);
  // Bold has to add more than a tenth: 1000 regular pixels need at least 1101 bold ones. A stray
  // pixel or two is not enough.
  EXPECT_GT(inked(b.Pixels()), inked(a.Pixels()) * 11 / 10);
  // The advances grow as well, so measuring has to allow for the added weight just as drawing
  // does.
  EXPECT_GT(Extent(b.dc(), u"Kelo lock").cx, Extent(a.dc(), u"Kelo lock").cx);
  DeleteObject(regular);
  DeleteObject(bold);
}

TEST(GdiText, ThreadsDrawingAtOnceDrawWhatOneThreadDraws) {
  // Fonts made here are drawn on the other threads, as the weather thread does.
  HFONT fonts[] = {MakeFont(12), MakeFont(14, FW_SEMIBOLD), MakeFont(-19, FW_MEDIUM), MakeFont(28, FW_BOLD)};
  const std::u16string texts[] = {u"12:45", u"Wednesday, 24 September", u"slide to unlock", u"23°C ▲▼"};
  // Each call has its own DC and bitmap, so the threads share just the fonts, the texts and
  // whatever the text code keeps inside.
  auto draw = [&](int f, int t) {
    Canvas c(260, 40, fonts[f]);
    c.Draw(texts[t], RECT{1, 0, 260, 40}, DT_SINGLELINE | DT_CENTER);
    return c.Pixels();
  };
  // Filled on this thread before the others start and then only read, so it needs no lock. The
  // picture of font f and text t is at f * 4 + t.
  std::vector<std::vector<uint16_t>> reference;
  for (int f = 0; f < 4; ++f)
    for (int t = 0; t < 4; ++t) reference.push_back(draw(f, t));
  // The threads count differences instead of comparing pictures in a test macro; the one check
  // comes after the join.
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int n = 0; n < 4; ++n)
    threads.emplace_back([&, n] {
      for (int round = 0; round < 30; ++round) {
        // Because 7 and 16 have no common factor, any 16 rounds in a row visit all 16 pictures.
        // The n * 5 starts the threads at 0, 5, 10 and 15, so they mix different fonts at the same
        // moment. For i = 6 the picture is font 1 with text 2.
        int i = (round * 7 + n * 5) % 16;
        if (draw(i / 4, i % 4) != reference[static_cast<size_t>(i)]) ++mismatches;
      }
    });
  // The threads use the fonts, `reference` and `mismatches` by reference, so they must end before
  // the count is read and the fonts are deleted.
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (HFONT f : fonts) DeleteObject(f);
}

TEST(GdiText, RecorderNotesEveryCall) {
  HFONT font = MakeFont(14, FW_BOLD);
  Canvas c(100, 40, font);
  SetTextColor(c.dc(), RGB(9, 8, 7));
  // Made before recording starts, so it must not be in the list; neither must the call after the
  // stop.
  DrawTextW(c.dc(), u"before", -1, nullptr, 0);
  platform::StartDrawTextRecording();
  RECT r{1, 2, 100, 2};
  // The length of 4 cuts the text to "Kelo", and the recorder must keep that part, not the whole
  // string.
  int measured = DrawTextW(c.dc(), u"Kelo Lock", 4, &r, DT_CALCRECT | DT_SINGLELINE);
  RECT box{0, 0, 100, 40};
  DrawTextW(c.dc(), u"Lock", -1, &box, DT_CENTER);
  platform::StopDrawTextRecording();
  DrawTextW(c.dc(), u"after", -1, &box, 0);
  std::vector<platform::RecordedDrawText> calls = platform::RecordedDrawTexts();
  // An assert, because the checks below index both entries.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, u"Kelo");
  EXPECT_EQ(calls[0].rect.left, 1);
  EXPECT_EQ(calls[0].rect.bottom, 2);  // as passed, before DT_CALCRECT
  EXPECT_EQ(calls[0].format, DT_CALCRECT | DT_SINGLELINE);
  // The recorded result is what the caller got, for a measuring call as well as for a drawing one.
  EXPECT_EQ(calls[0].result, measured);
  // The font is kept as its LOGFONT, with the height and weight asked for, so a recorded call can
  // be checked without the font handle.
  EXPECT_EQ(calls[0].font.lfHeight, 14);
  EXPECT_EQ(calls[0].font.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(calls[0].font.lfFaceName), u"Tahoma");
  EXPECT_EQ(calls[0].textColour, RGB(9, 8, 7));
  EXPECT_EQ(calls[1].text, u"Lock");
  EXPECT_EQ(calls[1].format, DT_CENTER);
  EXPECT_EQ(calls[1].result, 14);
  // Starting again forgets what was recorded.
  platform::StartDrawTextRecording();
  EXPECT_TRUE(platform::RecordedDrawTexts().empty());
  // Recording is not tied to a DC, so leaving it on would go on noting the calls of later tests.
  platform::StopDrawTextRecording();
  DeleteObject(font);
}

}  // namespace
