// The common helpers: scaling, bits, text, key=value fields, file names, paths,
// temperatures, weather icons, dates, darkening the back buffer, and the helpers that ask
// the phone (pixels per inch, the display angle, the platform type, events, the font, the
// install folder).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "library/brush.h"
#include "library/date_helpers.h"
#include "library/debug_on.h"
#include "library/display_angle.h"
#include "library/file_helpers.h"
#include "library/number_helpers.h"
#include "library/path_helpers.h"
#include "library/platform_type.h"
#include "library/scale_pixels.h"
#include "library/signal_event.h"
#include "library/tahoma_font.h"
#include "library/text_helpers.h"
#include "platform/files/files.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "tests/support/heap_display.h"
#include "tests/support/shared_device.h"

namespace {

using testing_support::TestDevice;

// ---- scaling ----

struct ScaleCase {
  // Goes past 31 in some cases: C++ leaves a 32-bit shift by 32 or more undefined, so ScalePixels
  // has to handle those counts itself.
  uint8_t shift;
  int32_t value;
  int32_t scaled;
};

// Scaling is a left shift that keeps the low 32 bits. INT32_MAX shifted by 1 is 0xFFFFFFFE, which
// reads as -2, and 1 shifted by 31 lands on the sign bit and gives INT32_MIN. From a shift of 32
// on every bit has left the number, so 100 and -100 both give 0.
TEST(ScalePixels, ShiftsNegativeValuesAndLargeShifts) {
  const ScaleCase cases[] = {
      {0, 100, 100},      {1, 100, 200},   {0, -7, -7},   {1, -3, -6},
      {1, 0, 0},          {4, -1, -16},    {30, 1, 1 << 30}, {31, 1, INT32_MIN},
      {31, -1, INT32_MIN}, {1, INT32_MAX, -2}, {32, 100, 0}, {32, -100, 0},
      {40, 5, 0},         {255, 5, 0},
  };
  for (const ScaleCase& c : cases) {
    SetPixelScaleShift(c.shift);
    EXPECT_EQ(ScalePixels(c.value), c.scaled) << "shift " << int(c.shift) << " value " << c.value;
  }
  // The shift is kept outside the test and would still be 255 from the last case, so it goes back
  // to 0, where pixels are unscaled.
  SetPixelScaleShift(0);
}

// A profile with 96 dots per inch gives shift 0 and one with 192 gives shift 1, so 100 pixels
// become 100 or 200.
TEST(ScalePixels, TheShiftComesFromTheDevicesDpi) {
  struct Case {
    const char* profile;
    int dpi;
    uint8_t shift;
    int32_t hundred;
  };
  const Case cases[] = {{"wvga", 192, 1, 200}, {"qvga", 96, 0, 100}, {"vga", 192, 1, 200}};
  for (const Case& c : cases) {
    // Each profile gets its own device, which lives for one pass of the loop. InitPixelScale has
    // to run again for each, as the shift set for the previous profile would otherwise stay in
    // force.
    TestDevice dev(c.profile);
    ASSERT_TRUE(dev.ok()) << dev.error();
    EXPECT_EQ(InitPixelScale(), c.shift) << c.profile;
    EXPECT_EQ(GetCachedLogPixels(), c.dpi) << c.profile;
    EXPECT_EQ(GetScreenDeviceCaps(LOGPIXELSX), c.dpi) << c.profile;
    EXPECT_EQ(PixelScaleShift(), c.shift) << c.profile;
    EXPECT_EQ(ScalePixels(100), c.hundred) << c.profile;
  }
  SetPixelScaleShift(0);
}

// ---- bits and numbers ----

TEST(HighestBitIndex, Table) {
  // The result counts from 1, and only bits 0 to 6 take part. 0x41 has bits 0 and 6 set and gives
  // 7; 0x80 and 0x180 have nothing in the low seven bits and give 0, the same as no flags at all;
  // 0xFF gives 7 because its bit 7 is passed over.
  const std::pair<uint32_t, int32_t> cases[] = {
      {0x00, 0}, {0x01, 1}, {0x02, 2}, {0x03, 2}, {0x04, 3}, {0x10, 5}, {0x20, 6},
      {0x40, 7}, {0x7F, 7}, {0x41, 7}, {0x80, 0}, {0xFF, 7}, {0x180, 0}, {0xFFFFFF00, 0}, {0xFFFFFFFF, 7},
  };
  for (auto [flags, index] : cases) EXPECT_EQ(HighestBitIndex(flags), index) << std::hex << flags;
}

TEST(Temperatures, RoundHalfAwayFromZero) {
  // 21.5 degrees make 70.7, rounded to 71, and -17.5 make exactly 0.5, which goes away from zero
  // to 1. Results too large for 32 bits are held at the nearest limit, and NaN gives 0.
  const std::pair<double, int32_t> toF[] = {
      {21.5, 71}, {-17.5, 1}, {-20, -4}, {0, 32}, {100, 212}, {-17.7777777, 0}, {-40, -40},
      {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0},
  };
  for (auto [c, f] : toF) EXPECT_EQ(CelsiusToFahrenheit(c), f) << c;
  // 0 Fahrenheit is -17.78 Celsius and rounds to -18; 71 is 21.67 and rounds to 22.
  const std::pair<double, int32_t> toC[] = {{-40, -40}, {0, -18}, {32, 0}, {212, 100}, {71, 22}, {33, 1}};
  for (auto [f, c] : toC) EXPECT_EQ(FahrenheitToCelsius(f), c) << f;
}

TEST(SmallNumbers, SwapAndFourThirds) {
  int32_t a = 3, b = -9;
  SwapInts(&a, &b);
  EXPECT_EQ(a, -9);
  EXPECT_EQ(b, 3);
  // With one pointer null nothing is swapped, and the other number keeps its value.
  SwapInts(&a, nullptr);
  EXPECT_EQ(a, -9);
  // The fraction is dropped toward zero: 4 gives 5 from 5.33, and -2 gives -2 from -2.67. The two
  // extreme values would leave the 32-bit range, so they are held at its limits.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {3, 4},   {4, 5},   {-4, -5},
                                               {-2, -2}, {240, 320}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
  for (auto [x, r] : cases) EXPECT_EQ(ScaleFourThirds(x), r) << x;
  const std::pair<int32_t, int32_t> absolute[] = {{0, 0}, {7, 7}, {-7, 7}, {INT32_MAX, INT32_MAX},
                                                  {INT32_MIN, INT32_MAX}};  // no positive twin: held
  for (auto [x, r] : absolute) EXPECT_EQ(AbsInt(x), r) << x;
}

// ---- paths ----

TEST(CopyAfterLastSeparator, Table) {
  // The first character of the source serves as the separator, and the result is what follows its
  // last occurrence. In the U+015C case the separator is cut to its low byte, the backslash, so
  // the text splits at the last backslash and leaves "name"; compared at full width, U+015C would
  // not occur again and everything after it would be copied.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"\\Program Files\\Kelo\\theme.kelo", "theme.kelo"},
      {u"\\theme.kelo", "theme.kelo"},
      {u"\\Storage Card\\", ""},  // ends in the separator
      {u"abc", "bc"},                 // the first letter does not occur again: all after it
      {u"abca", ""},                  // it does, at the end
      {u"xyxz", "z"},                 // the separator is the first character, whatever it is
      {u"a", ""},
      {u"", ""},
      {u"\u015C\\dir\\name", "name"},  // U+015C: its low byte 0x5C is the backslash
  };
  for (auto [source, expected] : cases) {
    // The old text makes an empty result meaningful: the function has to write the terminator
    // itself, also for an empty source.
    WCHAR target[64] = u"stale";
    CopyAfterLastSeparator(source, target);
    EXPECT_EQ(platform::Utf16ToUtf8(target), expected) << platform::Utf16ToUtf8(source);
  }
  WCHAR target[8] = u"stale";
  CopyAfterLastSeparator(nullptr, target);
  EXPECT_EQ(target[0], 0);
}

// ---- darkening ----

TEST(DarkenBackBuffer, ScalesEveryChannelDown) {
  Display d = testing_support::MakeDisplay(4, 2);
  for (uint32_t i = 0; i < d.pixelCount; ++i) d.backBuffer[i] = 0xFFFF;
  d.backBuffer[1] = 0x1234;
  DarkenBackBuffer(&d, 32);
  EXPECT_EQ(d.backBuffer[0], 0xFFFF);
  EXPECT_EQ(d.backBuffer[1], 0x1234);
  // The level counts in 32nds and each channel is scaled by itself: 31 * 16 / 32 gives 15 for red
  // and blue, and 63 * 16 / 32 gives 31 for green.
  DarkenBackBuffer(&d, 16);
  EXPECT_EQ(d.backBuffer[0], (15 << 11) | (31 << 5) | 15);  // white halved, rounded down
  DarkenBackBuffer(&d, 40);                                 // beyond 32 counts as 32
  EXPECT_EQ(d.backBuffer[0], (15 << 11) | (31 << 5) | 15);
  DarkenBackBuffer(&d, 0);
  for (uint32_t i = 0; i < d.pixelCount; ++i) EXPECT_EQ(d.backBuffer[i], 0) << i;
  // A null display has nothing to darken; the call only has to return.
  DarkenBackBuffer(nullptr, 16);
  testing_support::FreeDisplay(&d);
}

TEST(MapWeatherIcon, Table) {
  // The codes below 48 that share another code's icon, as pairs of code and icon. A code missing
  // here keeps its own number.
  const std::pair<int, int> aliases[] = {{2, 1},   {4, 3},   {17, 3},  {18, 6},  {24, 23}, {27, 28}, {29, 30},
                                         {31, 32}, {33, 34}, {35, 3},  {38, 37}, {39, 12}, {40, 12}, {41, 16},
                                         {42, 16}, {44, 30}, {45, 11}, {46, 14}, {47, 3}};
  // Runs through each value a byte can hold, so that the codes from 48 up are shown to give 0 as
  // well.
  for (int code = 0; code < 256; ++code) {
    int expected = code >= 48 ? 0 : code;
    for (auto [c, icon] : aliases)
      if (c == code) expected = icon;
    EXPECT_EQ(MapWeatherIcon(static_cast<uint8_t>(code)), expected) << code;
  }
}

// ---- text ----

TEST(TrimSpaces, Table) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"  a b  ", u"a b"}, {u"    ", u""}, {u"", u""}, {u"x", u"x"}, {u"\t\r\n\v\fx y\f\v\n\r\t ", u"x y"},
      {u"a  ", u"a"}, {u"  a", u"a"}, {u"\u00A0a\u00A0", u"\u00A0a\u00A0"},  // no-break space is kept
  };
  for (auto [in, out] : cases) {
    char16_t buffer[32] = {};
    // The text is trimmed in place, so the literal is copied into a writable buffer; the + 1
    // brings its terminator along.
    std::memcpy(buffer, in, (std::char_traits<char16_t>::length(in) + 1) * sizeof(char16_t));
    // The returned pointer is the start of the buffer even when leading spaces were dropped, so
    // the remaining text has to be moved to the front.
    EXPECT_EQ(TrimSpaces(buffer), buffer);
    EXPECT_EQ(std::u16string(buffer), std::u16string(out)) << platform::Utf16ToUtf8(in);
  }
  EXPECT_EQ(TrimSpaces(nullptr), nullptr);
}

TEST(KeyValues, IntegersAndTexts) {
  struct Case {
    const char16_t* text;
    const char16_t* key;
    int32_t number;
    const char16_t* value;
  };
  // A value runs from the end of the key to the next semicolon or the end of the text, cut at 30
  // characters. The number is read from that cut text: in the last case 28 zeros and "12" are left
  // of the digits, so the result is 12 and not 1234.
  const Case cases[] = {
      {u"A1=5;B=12", u"B=", 12, u"12"},
      {u"A1=5;B=12", u"C=", 0, u""},
      {u"A1=5;B=12", u"A1=", 5, u"5"},
      {u"t=-3;c=sunny", u"c=", 0, u"sunny"},   // not a number
      {u"t=-3;c=sunny", u"t=", -3, u"-3"},
      {u"t=;c=1", u"t=", 0, u""},              // empty value
      {u"x=1;B", u"B=", 0, u""},               // the key runs past the end: no match
      {u"B", u"B=", 0, u""},
      {u"AB=1;B=2", u"B=", 1, u"1"},           // searched anywhere: the first match wins
      {u"B=7", u"", 0, u""},                   // an empty key is never found
      {u"B=abcdefghijklmnopqrstuvwxyz0123456789", u"B=", 0, u"abcdefghijklmnopqrstuvwxyz0123"},  // cut at 30
      {u"n=00000000000000000000000000001234;m=1", u"n=", 12, u"000000000000000000000000000012"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetKeyIntValue(c.text, c.key), c.number) << platform::Utf16ToUtf8(c.text);
    char16_t out[kKeyValueMaxLength + 1];
    // Filled with a visible character so that a missing terminator, or an empty result that was
    // not written, shows up in the comparison.
    std::fill(std::begin(out), std::end(out), u'#');
    GetKeyTextValue(c.text, c.key, out);
    EXPECT_EQ(std::u16string(out), std::u16string(c.value)) << platform::Utf16ToUtf8(c.text);
  }
  // The 9 beyond the gap does not join the number.
  EXPECT_EQ(GetKeyIntValue(u"n=42                            9", u"n="), 42);
  EXPECT_EQ(GetKeyIntValue(nullptr, u"n="), 0);
  EXPECT_EQ(GetKeyIntValue(u"n=1", nullptr), 0);
  char16_t out[kKeyValueMaxLength + 1] = {u'#'};
  GetKeyTextValue(nullptr, u"n=", out);
  EXPECT_EQ(out[0], 0);
  // With no buffer to write to, the call only has to return.
  GetKeyTextValue(u"n=1", u"n=", nullptr);
}

// ---- file names ----

TEST(EndsWith, ShortNamesAndMixedCase) {
  struct Case {
    const char16_t* name;
    bool jpg, png, bmp, gif;
  };
  // The dot belongs to the ending, so "jpg" and "x_jpg" do not match while ".jpg" alone does. Only
  // the very end counts: "x.png.jpg" is a jpg and not a png, and a trailing space spoils the
  // match. Names shorter than the ending have to be turned down without reading before their
  // start.
  const Case cases[] = {
      {u"wall.jpg", true, false, false, false},
      {u"WALL.JPG", true, false, false, false},
      {u"a.JpG", true, false, false, false},
      {u"photo.jpeg", false, false, false, false},
      {u"jpg", false, false, false, false},
      {u".jpg", true, false, false, false},
      {u"pg", false, false, false, false},
      {u"", false, false, false, false},
      {u"\\gfx\\bg.Png", false, true, false, false},
      {u"x.bMP", false, false, true, false},
      {u"anim.GIF", false, false, false, true},
      {u"x_jpg", false, false, false, false},
      {u"x.jpg ", false, false, false, false},
      {u"x.png.jpg", true, false, false, false},
  };
  for (const Case& c : cases) {
    std::string n = platform::Utf16ToUtf8(c.name);
    EXPECT_EQ(EndsWithJpg(c.name), c.jpg) << n;
    EXPECT_EQ(EndsWithPng(c.name), c.png) << n;
    EXPECT_EQ(EndsWithBmp(c.name), c.bmp) << n;
    EXPECT_EQ(EndsWithGif(c.name), c.gif) << n;
  }
  EXPECT_FALSE(EndsWithJpg(nullptr));
  EXPECT_FALSE(EndsWithGif(nullptr));
}

// ---- dates ----

TEST(Dates, RoundTripBetweenOleDatesAndFileTimes) {
  // OLE dates count days from 30 Dec 1899, and the fraction is the time of day, counted forward
  // even when the date is negative: -1.25 is day -1 plus a quarter day, not one and a quarter days
  // back.
  const double dates[] = {
      0.0,        // 30 Dec 1899 00:00
      0.25,       // 06:00
      -1.25,      // 29 Dec 1899 06:00
      39965.5,    // 1 Jun 2009 12:00
      36526.0,    // 1 Jan 2000
      2.0,        // 1 Jan 1900
      40178.999988425925,  // 31 Dec 2009 23:59:59
      2958465.0,  // 31 Dec 9999
  };
  for (double date : dates) {
    FILETIME ft{};
    DateToFileTime(date, &ft);
    uint32_t low = 1, high = 1;
    EXPECT_TRUE(DateToFileTimeValue(date, &low, &high)) << date;
    EXPECT_EQ(low, ft.dwLowDateTime);
    EXPECT_EQ(high, ft.dwHighDateTime);
    DATE back = -99;
    EXPECT_TRUE(FileTimeToDate(ft, &back)) << date;
    // The allowed difference is half a second, written as a fraction of a day.
    EXPECT_NEAR(back, date, 0.5 / 86400) << date;  // whole seconds
    // The date that came back may differ slightly in its fraction, yet it has to lead to exactly
    // the same FILETIME, so repeated conversions do not drift.
    FILETIME again{};
    DateToFileTime(back, &again);
    EXPECT_EQ(again.dwLowDateTime, ft.dwLowDateTime) << date;
    EXPECT_EQ(again.dwHighDateTime, ft.dwHighDateTime) << date;
  }
}

TEST(Dates, KnownValuesAndFailures) {
  // 1 Jan 2000 00:00 is 125911584000000000 hundred-nanosecond units after 1601.
  FILETIME ft{};
  DateToFileTime(36526.0, &ft);
  // A FILETIME holds one 64-bit count in two halves, low word first in the struct; here they are
  // joined to compare with the known count.
  uint64_t v = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  EXPECT_EQ(v, 125911584000000000ull);
  DATE d = 0;
  EXPECT_TRUE(FileTimeToDate(FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}, &d));
  EXPECT_DOUBLE_EQ(d, 36526.0);
  // A date before 1601 has no FILETIME: 0 and FALSE.
  uint32_t low = 7, high = 7;
  // 200000 days before 1899 is in the 14th century. The 7s put in beforehand show that a failure
  // writes zeros and does not leave the outputs alone.
  EXPECT_FALSE(DateToFileTimeValue(-200000.0, &low, &high));
  EXPECT_EQ(low, 0u);
  EXPECT_EQ(high, 0u);
  FILETIME none{5, 5};
  DateToFileTime(-200000.0, &none);
  EXPECT_EQ(none.dwLowDateTime, 0u);
  EXPECT_EQ(none.dwHighDateTime, 0u);
  // A FILETIME beyond the OLE range, or beyond any SYSTEMTIME, fails.
  d = 5;
  // On failure the date is set to 0, so the 5 must be gone.
  EXPECT_FALSE(FileTimeToDate(FILETIME{0xFFFFFFFF, 0xFFFFFFFF}, &d));
  EXPECT_EQ(d, 0);
  // CopyFileTime copies both words.
  FILETIME a{0x12345678, 0x9ABCDEF0}, b{};
  CopyFileTime(&a, &b);
  EXPECT_EQ(b.dwLowDateTime, 0x12345678u);
  EXPECT_EQ(b.dwHighDateTime, 0x9ABCDEF0u);
  CopyFileTime(nullptr, &b);
}

// ---- the brush ----

TEST(Brush, InitAndColour) {
  // Starts with a kind and a colour other than those InitBrush sets, so both checks below depend
  // on its writes.
  Brush brush{{0}, 0x1234};
  EXPECT_EQ(InitBrush(&brush), &brush);
  EXPECT_EQ(brush.header.kind, KIND_BRUSH);
  EXPECT_EQ(brush.colour, 0);
  // Clears the kind to show that SetBrushColor writes it again along with the colour.
  brush.header.kind = 0;
  EXPECT_TRUE(SetBrushColor(&brush, 0xF800));
  EXPECT_EQ(brush.header.kind, KIND_BRUSH);
  EXPECT_EQ(brush.colour, 0xF800);
  EXPECT_EQ(DestroyBrush(&brush), &brush);
}

// ---- helpers that ask the phone ----

class PhoneHelpers : public testing_support::SharedDeviceTest<PhoneHelpers> {};

TEST_F(PhoneHelpers, FileExists) {
  HANDLE h = CreateFileW(u"\\Temp\\here.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_TRUE(FileExists(u"\\Temp\\here.txt"));
  EXPECT_TRUE(FileExists(u"\\TEMP\\HERE.TXT"));  // lookup ignores case
  EXPECT_TRUE(FileExists(u"\\Temp"));            // a folder counts
  EXPECT_FALSE(FileExists(u"\\Temp\\gone.txt"));
  EXPECT_FALSE(FileExists(u""));
  EXPECT_FALSE(FileExists(nullptr));
  // Removes the file so that it does not stay behind on the device for later tests.
  DeleteFileW(u"\\Temp\\here.txt");
}

TEST_F(PhoneHelpers, InstallFolderIsTheProgramsFolderWithoutItsBackslash) {
  WCHAR folder[MAX_PATH] = u"stale";
  EXPECT_TRUE(GetInstallFolder(folder, MAX_PATH));
  EXPECT_EQ(platform::Utf16ToUtf8(folder), "\\Program Files\\Kelo");
  // The folder has 19 characters and needs room for a terminator, so 8 are too few; the result is
  // emptied rather than cut short.
  WCHAR small[8] = u"stale";
  EXPECT_FALSE(GetInstallFolder(small, 8));  // does not fit: empty
  EXPECT_EQ(small[0], 0);
}

TEST_F(PhoneHelpers, DisplayAngleFollowsTheScreen) {
  // The codes are 1, 2 and 4 for the three turns, not 1, 2 and 3. The turn to 0 comes last, so the
  // screen is upright again when the test ends.
  const std::pair<const char*, int32_t> turns[] = {{"90", 1}, {"180", 2}, {"270", 4}, {"0", 0}};
  for (auto [degrees, code] : turns) {
    device().CtlOk({"rotate", degrees});
    EXPECT_EQ(GetDisplayAngle(), code) << degrees;
  }
}

TEST_F(PhoneHelpers, PlatformType) {
  EXPECT_FALSE(IsSmartphonePlatform());  // the default profile is a touch phone ("PocketPC")
  // The profile's text, as a phone without touch screen reports it, in any case.
  wire::SystemBlock* sys = platform::link::MutableSystem();
  ASSERT_NE(sys, nullptr);
  char16_t kept[64];
  // The test overwrites the live system block, so its text is kept here and put back at the end.
  // The loop uses EXPECT, which carries on after a mismatch, so the restoring line is still
  // reached.
  std::memcpy(kept, sys->platformText, sizeof kept);
  const std::pair<const char16_t*, bool> texts[] = {
      {u"Smartphone", true}, {u"SMARTPHONE", true}, {u"smartPhone", true}, {u"Smartphone2", false}, {u"", false}};
  for (auto [text, smartphone] : texts) {
    // The copy below leaves out the terminator; these zeros supply it and clear what the previous
    // text left.
    std::memset(sys->platformText, 0, sizeof sys->platformText);
    std::memcpy(sys->platformText, text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
    EXPECT_EQ(IsSmartphonePlatform(), smartphone) << platform::Utf16ToUtf8(text);
  }
  std::memcpy(sys->platformText, kept, sizeof kept);
}

TEST_F(PhoneHelpers, SignalEventSetsTheEvent) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  // A wait of 0 only looks at the state. It shows that the event starts unset, so the later
  // success comes from SignalEvent.
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(SignalEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // manual reset: stays set
  CloseHandle(event);
  EXPECT_FALSE(SignalEvent(nullptr));
}

TEST(TahomaFont, RemembersItsLogFont) {
  // In GDI a negative height asks for the height of the characters rather than of the whole cell,
  // and 700 is the bold weight, which is why bold() holds below.
  HFONT font = CreateTahomaFont(-24, 700);
  ASSERT_NE(font, nullptr);
  std::shared_ptr<platform::gdi::Font> object = platform::gdi::FindFont(font);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->logFont.lfHeight, -24);
  EXPECT_EQ(object->logFont.lfWeight, 700);
  EXPECT_EQ(object->logFont.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(object->logFont.lfOutPrecision, OUT_RASTER_PRECIS);
  EXPECT_EQ(object->logFont.lfQuality, DEFAULT_QUALITY);
  EXPECT_EQ(std::u16string(object->logFont.lfFaceName), u"Tahoma");
  EXPECT_TRUE(object->bold());
  EXPECT_FALSE(object->file.path.empty());
  EXPECT_TRUE(DeleteObject(font));
  // The handle no longer finds a font after DeleteObject, although the shared pointer above still
  // keeps the object itself alive.
  EXPECT_FALSE(platform::gdi::FindFont(font));
}

}  // namespace
