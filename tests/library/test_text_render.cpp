// Text rendered into surfaces: golden pictures with and without the drop shadow,
// the sizes (measured, boxed, shadowed, cut at the box), the key column, the
// shadow's place and colour, RGB555 and RGB565 by formatTag, keyed drawing
// without a fringe, failures, and rendering on several threads at once.
#include "library/text_render.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "library/blit.h"
#include "library/display.h"
#include "library/surface.h"
#include "library/tahoma_font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_convert.h"
#include "platform/text/wide_strings.h"
#include "tests/library/golden_png.h"
#include "tests/library/surface_fixtures.h"

namespace {

using platform::gdi::ColorRefToLayout;
using platform::gdi::PixelLayout;

using surface_fixtures::FormatDisplay;
using surface_fixtures::TestSurface;

// What a COLORREF becomes after the trip through the RGB565 bitmap and the RGB555 DIB.
uint16_t Through555(COLORREF c, bool rgb555) {
  // Both formats start from the five-bit value, so RGB565 never gets a sixth bit of green back:
  // white, 0xFFFFFF, becomes 0x7FFF in RGB555 and 0xFFDF, not 0xFFFF, after widening.
  uint32_t p = ColorRefToLayout(c, PixelLayout::Rgb555);
  return static_cast<uint16_t>(rgb555 ? p : platform::gdi::Rgb555To565(p));
}

int LineHeight(int fontHeight) { return fontHeight; }  // positive heights are cell heights

// Measures with GDI directly in a memory DC, so the expected width doesn't come from the renderer
// under test.
int ExtentWidth(int fontHeight, int weight, const char16_t* text) {
  HFONT font = CreateTahomaFont(fontHeight, weight);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  SIZE s{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
  // The DC goes before the font, because GDI doesn't allow a font to be deleted while it is
  // selected into a DC.
  DeleteDC(dc);
  DeleteObject(font);
  return s.cx;
}

// One full set of RenderText arguments, with the picture's file name doubling as the label in
// failure messages. A width and boxHeight of 0 ask for a measured surface. The colours are
// COLORREFs, with red in the low byte.
struct GoldenCase {
  const char* name;
  int32_t height;
  int32_t weight;
  COLORREF colour;
  const char16_t* text;
  UINT format;
  int32_t width;
  int32_t boxHeight;
  int32_t extraWidth;
  COLORREF background;
  uint8_t shadow;
  int32_t offset;
};

// The first four cases are measured and the last four have a box. Three tests walk this table, and
// the threaded one uses a case's position as the index of its reference picture, so both must keep
// the same order.
const GoldenCase kGoldenCases[] = {
    {"text_caption.png", 19, 500, 0x969696, u"slide to unlock", DT_SINGLELINE, 0, 0, 0, 0x000000, 0, 0},
    {"text_caption_shadow.png", 19, 500, 0xFFFFFF, u"slide to unlock", DT_SINGLELINE, 0, 0, 0, 0x000000, 1, 2},
    {"text_date_shadow.png", 14, 500, 0xFFFFFF, u"Wednesday, 24 September", DT_SINGLELINE, 0, 0, 0, 0x000000, 1, 1},
    {"text_weather_bold.png", 12, 700, 0xFFFFFF, u"23°C ▲ 27° ▼ 14°", DT_SINGLELINE, 0, 0, 0, 0x101010, 0, 0},
    {"text_wrapped_centre.png", 14, 400, 0xC8C8C8, u"You have 3 missed calls and 2 new messages",
     DT_CENTER | DT_WORDBREAK, 110, 200, 0, 0x000000, 0, 0},
    {"text_wrapped_shadow.png", 12, 700, 0xFFFFFF, u"Emergency Call", DT_CENTER | DT_WORDBREAK, 50, 60, 4, 0x000000, 1,
     1},
    {"text_ellipsis.png", 14, 700, 0xFFFFFF, u"Meeting with the quarterly planning committee",
     DT_SINGLELINE | DT_WORD_ELLIPSIS, 120, 14, 0, 0x000000, 0, 0},
    {"text_appointment.png", 14, 400, 0xFFFFFF, u"10:30 Dentist, Supercalifragilisticexpialidocious Street 12",
     DT_RIGHT | DT_WORDBREAK | DT_WORD_ELLIPSIS, 120, 320, 0, 0x000000, 0, 0},
};

bool Render(Surface* s, const Display& d, const GoldenCase& c) {
  return RenderText(s, &d, c.height, c.weight, c.colour, c.text, c.format, c.width, c.boxHeight, c.extraWidth,
                    c.background, c.shadow, c.offset);
}

// Each case is drawn into two separate surfaces, so a result that depends on an earlier run shows
// up as a difference. Only the first needs comparing with the file, since the second is already
// known to equal it.
TEST(RenderText, GoldenPicturesAreMatchedExactlyRunAfterRun) {
  Display d = FormatDisplay(false);
  for (const GoldenCase& c : kGoldenCases) {
    TestSurface first, second;
    ASSERT_TRUE(Render(&first.s, d, c)) << c.name;
    ASSERT_TRUE(Render(&second.s, d, c)) << c.name;
    EXPECT_EQ(first.Pixels(), second.Pixels()) << c.name;
    EXPECT_EQ(golden::CompareWithGolden(first.s, false, c.name), "") << c.name;
    // Text surfaces carry no alpha; the background is left out by its key colour instead.
    EXPECT_EQ(first.s.alphaBytes, 0u);
  }
}

TEST(RenderText, Rgb555DrawingWidensToRgb565ByTheFormatTag) {
  Display d565 = FormatDisplay(false), d555 = FormatDisplay(true);
  for (const GoldenCase& c : kGoldenCases) {
    TestSurface a, b;
    ASSERT_TRUE(Render(&a.s, d565, c));
    ASSERT_TRUE(Render(&b.s, d555, c));
    ASSERT_EQ(a.s.width, b.s.width);
    ASSERT_EQ(a.s.height, b.s.height);
    // The sizes were asserted equal just before, so one index names the same pixel in both
    // surfaces.
    for (size_t i = 0; i < static_cast<size_t>(a.s.width) * a.s.height; ++i) {
      ASSERT_EQ(b.s.pixels[i] & 0x8000, 0) << c.name;
      ASSERT_EQ(a.s.pixels[i], platform::gdi::Rgb555To565(b.s.pixels[i])) << c.name << " " << i;
      // Widening moves five bits of green into six and leaves the lowest at 0: full green, 31,
      // becomes 62 rather than 63.
      ASSERT_EQ(a.s.pixels[i] & 0x20, 0) << "green's low bit is 0 in " << c.name;
    }
  }
}

TEST(RenderText, MeasuredTextIsOnePixelWiderThanItsExtent) {
  Display d = FormatDisplay(false);
  for (int32_t height : {11, 14, 20}) {
    TestSurface t;
    const char16_t* text = u"Missed calls";
    ASSERT_TRUE(RenderText(&t.s, &d, height, 400, 0xFFFFFF, text, DT_SINGLELINE, 0, 0, 0, 0x203040, 0, 0));
    // The additional pixel is column 0, which stays in the background colour: an extent of 60
    // gives a surface 61 wide.
    EXPECT_EQ(t.s.width, ExtentWidth(height, 400, text) + 1);
    EXPECT_EQ(t.s.height, LineHeight(height));  // the drawn line; the measured box has one row more
    // The background takes the same trip as the text: 0x203040 is red 0x40, green 0x30 and blue
    // 0x20, which gives 0x20C4 in RGB555 and 0x4184 in RGB565.
    uint16_t key = Through555(0x203040, false);
    for (int y = 0; y < t.s.height; ++y) EXPECT_EQ(t.At(0, y), key) << y;
    // Exactly two values may occur, so a smoothed glyph edge, with its in-between colours, would
    // fail here.
    std::set<uint16_t> values(t.s.pixels, t.s.pixels + t.s.width * t.s.height);
    EXPECT_EQ(values, (std::set<uint16_t>{key, Through555(0xFFFFFF, false)}));
  }
}

// The plain rendering serves as a mask of the glyphs, and each pixel of the shadowed one is worked
// out from it.
TEST(RenderText, TheShadowLiesOffsetRightAndDownInNearBlack) {
  Display d = FormatDisplay(false);
  const char16_t* text = u"12:45";
  for (int32_t offset : {1, 2, 3}) {
    TestSurface plain, shadowed;
    ASSERT_TRUE(RenderText(&plain.s, &d, 28, 700, 0xFFFFFF, text, DT_SINGLELINE, 0, 0, 0, kShadowFill, 0, 0));
    // The background argument is 0 here, yet the corner is expected in kShadowFill: with a shadow
    // on, the fill takes the place of the caller's background.
    ASSERT_TRUE(RenderText(&shadowed.s, &d, 28, 700, 0xFFFFFF, text, DT_SINGLELINE, 0, 0, 0, 0, 1, offset));
    ASSERT_EQ(shadowed.s.width, plain.s.width + offset);
    ASSERT_EQ(shadowed.s.height, 28 + offset);
    uint16_t fill = Through555(kShadowFill, false), ink = Through555(kShadowInk, false), white = Through555(0xFFFFFF, false);
    EXPECT_EQ(shadowed.At(0, 0), fill);
    for (int y = 0; y < shadowed.s.height; ++y)
      for (int x = 0; x < shadowed.s.width; ++x) {
        // The bounds are needed because x - offset and y - offset start below 0, and the shadowed
        // surface is larger than the plain one by the offset on both axes.
        auto inked = [&](int px, int py) {
          return px >= 0 && py >= 0 && px < plain.s.width && py < plain.s.height && plain.At(px, py) == white;
        };
        // The text lies over its shadow, so white is tested first. With an offset of 2, pixel
        // (10,10) is ink when the plain text has white at (8,8) but not at (10,10).
        uint16_t want = inked(x, y) ? white : inked(x - offset, y - offset) ? ink : fill;
        ASSERT_EQ(shadowed.At(x, y), want) << offset << ": " << x << "," << y;
      }
  }
}

TEST(RenderText, ABoxKeepsItsWidthAndTheHeightOfTheDrawnText) {
  Display d = FormatDisplay(false);
  TestSurface cut, wrapped, widened;
  const char16_t* text = u"Wednesday 24 September";
  // Wider than the box: cut at its right edge, not wrapped.
  ASSERT_TRUE(RenderText(&cut.s, &d, 14, 400, 0xFFFFFF, text, DT_SINGLELINE, 40, 300, 0, 0, 0, 0));
  // A box gets exactly the width asked for, without the additional column of a measured text.
  EXPECT_EQ(cut.s.width, 40);
  EXPECT_EQ(cut.s.height, 14);
  // Wrapped: as many lines as DrawText breaks it into.
  ASSERT_TRUE(RenderText(&wrapped.s, &d, 14, 400, 0xFFFFFF, text, DT_WORDBREAK, 80, 300, 0, 0, 0, 0));
  EXPECT_EQ(wrapped.s.width, 80);
  // The three lines take 42 rows, and the surface shrinks to them from a box of 300.
  EXPECT_EQ(wrapped.s.height, 3 * 14);
  // The extra width widens the box.
  ASSERT_TRUE(RenderText(&widened.s, &d, 14, 400, 0xFFFFFF, text, DT_WORDBREAK, 80, 300, 7, 0, 0, 0));
  EXPECT_EQ(widened.s.width, 87);
  // The surface is the box when the text is taller.
  TestSurface low;
  // The same three lines need 42 rows but the box has 20, so the rest is cut off.
  ASSERT_TRUE(RenderText(&low.s, &d, 14, 400, 0xFFFFFF, text, DT_WORDBREAK, 80, 20, 0, 0, 0, 0));
  EXPECT_EQ(low.s.height, 20);
}

TEST(RenderText, MoreLinesThanTheMeasuredBoxAreCutAtTheBitmap) {
  // A measured text with a line break is measured as one line but drawn as two: the surface
  // stops at the bitmap's last row instead of reading rows below it.
  Display d = FormatDisplay(false);
  const COLORREF background = 0x00FF00;
  TestSurface t;
  // The format is 0, without DT_SINGLELINE, so DrawText obeys the line break.
  ASSERT_TRUE(RenderText(&t.s, &d, 14, 400, 0xFFFFFF, u"one\ntwo", 0, 0, 0, 0, background, 0, 0));
  // Two lines would need 28 rows. The bitmap has the measured 14 and the one further row, and the
  // surface ends there.
  EXPECT_EQ(t.s.height, 14 + 1);
  uint16_t key = Through555(background, false);
  for (int y = 0; y < t.s.height; ++y) EXPECT_EQ(t.At(0, y), key) << y;
  TestSurface shadowed;
  ASSERT_TRUE(RenderText(&shadowed.s, &d, 14, 400, 0xFFFFFF, u"one\ntwo", 0, 0, 0, 0, background, 1, 2));
  // The shadow's offset is added to the bitmap's height as well: 14 + 1 + 2 = 17 rows.
  EXPECT_EQ(shadowed.s.height, 14 + 1 + 2);
  for (int y = 0; y < shadowed.s.height; ++y) EXPECT_EQ(shadowed.At(0, y), Through555(kShadowFill, false)) << y;
}

TEST(RenderText, KeyedDrawingLeavesNoFringe) {
  for (bool rgb555 : {false, true}) {
    Display d = FormatDisplay(rgb555);
    for (uint8_t shadow : {0, 1}) {
      TestSurface text, target;
      ASSERT_TRUE(RenderText(&text.s, &d, 19, 500, 0xE0E0E0, u"slide to unlock ▲", DT_SINGLELINE, 0, 0, 0, 0xFF00FF,
                             shadow, 2));
      // The RGB555 value keeps bit 15 clear, as that format requires.
      const uint16_t background = rgb555 ? 0x1234 : 0x2468;
      // The target is 10 larger each way and the text lands at (5,5), which leaves a border of
      // untouched background on all four sides.
      ASSERT_TRUE(CreateFilledSurface(&target.s, &d, text.s.width + 10, text.s.height + 10, 0, 0, 0));
      for (int i = 0; i < target.s.width * target.s.height; ++i) target.s.pixels[i] = background;
      ASSERT_TRUE(BlitSurfaceToSurface(&target.s, &d, &text.s, 5, 5, 0, 0, 0, 0, BLEND_KEYED, 32));
      // A key pixel copied by mistake, or a mix of text and background, would add a value to this
      // set.
      std::set<uint16_t> values(target.s.pixels, target.s.pixels + target.s.width * target.s.height);
      std::set<uint16_t> expected{background, Through555(0xE0E0E0, rgb555)};
      // The shadow adds its ink only. Its fill must not appear, because it is the key of a
      // shadowed text.
      if (shadow) expected.insert(Through555(kShadowInk, rgb555));
      EXPECT_EQ(values, expected) << rgb555 << " " << int{shadow};
    }
  }
}

TEST(RenderText, ATextInTheKeyColourIsLeftOut) {
  Display d = FormatDisplay(false);
  TestSurface t;
  ASSERT_TRUE(RenderText(&t.s, &d, 14, 400, 0x808080, u"hidden", DT_SINGLELINE, 0, 0, 0, 0x808080, 0, 0));
  std::set<uint16_t> values(t.s.pixels, t.s.pixels + t.s.width * t.s.height);
  // Glyphs and background share one value, so keyed drawing has nothing to tell them apart by.
  EXPECT_EQ(values.size(), 1u);
}

TEST(RenderText, EmptyTextAndRefusals) {
  Display d = FormatDisplay(false);
  TestSurface t;
  ASSERT_TRUE(RenderText(&t.s, &d, 14, 400, 0xFFFFFF, u"", DT_SINGLELINE, 0, 0, 0, 0, 0, 0));
  // No extent leaves just the additional column, and no drawn line leaves no rows. This still
  // counts as success, and a null text is treated in the same way.
  EXPECT_EQ(t.s.width, 1);
  EXPECT_EQ(t.s.height, 0);
  ASSERT_TRUE(RenderText(&t.s, &d, 14, 400, 0xFFFFFF, nullptr, DT_SINGLELINE, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(t.s.height, 0);

  // A real picture goes in first, so the refusals below can be shown to leave the destination's
  // size and pixels alone.
  ASSERT_TRUE(RenderText(&t.s, &d, 14, 400, 0xFFFFFF, u"kept", DT_SINGLELINE, 0, 0, 0, 0, 0, 0));
  std::vector<uint16_t> kept = t.Pixels();
  int32_t w = t.s.width, h = t.s.height;
  auto unchanged = [&] { return t.s.width == w && t.s.height == h && t.Pixels() == kept; };
  // A brush is a valid GDI handle of the wrong kind, which a check for null alone wouldn't catch.
  HBRUSH notAFont = CreateSolidBrush(0);
  EXPECT_FALSE(RenderTextFont(&t.s, &d, reinterpret_cast<HFONT>(notAFont), 0xFFFFFF, u"x", 0, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(unchanged());
  EXPECT_FALSE(RenderTextFont(&t.s, &d, nullptr, 0xFFFFFF, u"x", 0, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(unchanged());
  EXPECT_FALSE(RenderText(&t.s, &d, 14, 400, 0xFFFFFF, u"x", 0, -5, 10, 0, 0, 0, 0));  // an empty box
  // Width and height both 0 mean a measured text; with only one of them 0, it is a box with no
  // area and is refused.
  EXPECT_FALSE(RenderText(&t.s, &d, 14, 400, 0xFFFFFF, u"x", 0, 10, 0, 0, 0, 0, 0));
  EXPECT_TRUE(unchanged());
  EXPECT_FALSE(RenderText(nullptr, &d, 14, 400, 0xFFFFFF, u"x", 0, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(RenderText(&t.s, nullptr, 14, 400, 0xFFFFFF, u"x", 0, 0, 0, 0, 0, 0, 0));
  DeleteObject(notAFont);

  // A negative shadow offset counts as 0.
  TestSurface a, b;
  ASSERT_TRUE(RenderText(&a.s, &d, 14, 400, 0xFFFFFF, u"Kelo", 0, 0, 0, 0, 0, 1, -3));
  ASSERT_TRUE(RenderText(&b.s, &d, 14, 400, 0xFFFFFF, u"Kelo", 0, 0, 0, 0, 0, 1, 0));
  EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(RenderText, AKeptFontRendersAsRenderText) {
  Display d = FormatDisplay(false);
  HFONT font = CreateTahomaFont(16, 700);
  ASSERT_NE(font, nullptr);
  TestSurface a, b;
  ASSERT_TRUE(RenderTextFont(&a.s, &d, font, 0xFFFFFF, u"0123456789", DT_SINGLELINE, 0, 0, 0, 0, 1, 1));
  ASSERT_TRUE(RenderText(&b.s, &d, 16, 700, 0xFFFFFF, u"0123456789", DT_SINGLELINE, 0, 0, 0, 0, 1, 1));
  EXPECT_EQ(a.s.width, b.s.width);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  // The font stays the caller's.
  ASSERT_TRUE(RenderTextFont(&a.s, &d, font, 0xFFFFFF, u"again", DT_SINGLELINE, 0, 0, 0, 0, 0, 0));
  // Success here shows that the handle is still alive and not left selected into a DC.
  EXPECT_TRUE(DeleteObject(font));
}

TEST(RenderText, TheWeatherThreadAndTheWindowThreadRenderAtOnce) {
  Display d = FormatDisplay(false);
  // The references are drawn before the second thread starts and only read afterwards, so they
  // need no lock.
  std::vector<std::vector<uint16_t>> reference;
  for (const GoldenCase& c : kGoldenCases) {
    TestSurface t;
    ASSERT_TRUE(Render(&t.s, d, c));
    reference.push_back(t.Pixels());
  }
  std::atomic<int> mismatches{0};
  // Failures are counted in an atomic instead of asserted, as both threads run this code. A failed
  // rendering counts once, and its pixels aren't compared.
  auto work = [&](int start) {
    for (int round = 0; round < 24; ++round) {
      // The starts of 0 and 3 keep the threads on different cases in the same round, and 24 rounds
      // take each thread through all 8 cases three times.
      size_t i = static_cast<size_t>(start + round) % std::size(kGoldenCases);
      TestSurface t;
      if (!Render(&t.s, d, kGoldenCases[i]) || t.Pixels() != reference[i]) ++mismatches;
    }
  };
  std::thread other(work, 3);
  work(0);
  // The join comes before the count is read and before the locals captured by reference go away.
  other.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
