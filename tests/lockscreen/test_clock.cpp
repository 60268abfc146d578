// The clock on the default skin of this build: the large clock's character pictures and
// hands, the small clock and the date line in their formats and locales (read through the
// text recorder), the next-alarm line and its "in ..." suffix, and what a new date sets off.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/log_file.h"
#include "lockscreen/clock/clock_letters.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/clock/clock_tick.h"
#include "lockscreen/clock/clock_values.h"
#include "lockscreen/clock/next_alarm.h"
#include "lockscreen/clock/reload_clock.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/lock_time.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/clock_format.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/time/locales.h"
#include "platform/time/time_conversion.h"
#include "tests/lockscreen/skin_fixture.h"
#include "tests/platform/system_times.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"

namespace {

namespace fs = std::filesystem;

// Checks the clock by setting a manual wall time, running an update call and reading what it left
// behind. The updates work on shared globals: settings in LockSettings, kept texts in Clock,
// character pictures in ClockFace, positions in ScreenLayout and surfaces in Panels. ClockTest
// puts this state in order around its tests, and its helpers move the time, switch the clock
// folder and write pictures whose widths tell which one was loaded. Updates compare the time with
// the kept values, so a test that wants everything drawn again empties Clock first. The letter
// mapping and the logged seconds are tested outside the fixture.
std::string Text(const WCHAR* w) { return platform::Utf16ToUtf8(w); }

void SetText(WCHAR* field, UINT capacity, const char16_t* text) {
  wcsncpy(field, text, capacity - 1);
  // wcsncpy writes no terminator when the text fills the whole count, so the last unit is zeroed
  // by hand; a longer text is cut to capacity - 1 units.
  field[capacity - 1] = 0;
}

// Local wall-clock milliseconds of a date and time.
int64_t WallMs(int year, int month, int day, int hour, int minute, int second = 0) {
  const SYSTEMTIME t = system_times::St(year, month, day, hour, minute, second);
  FILETIME f{};
  SystemTimeToFileTime(&t, &f);
  // A FILETIME counts steps of 100 nanoseconds since 1601, so dividing by 10000 gives
  // milliseconds. No time zone is applied: the date and time passed in are taken as they stand.
  return static_cast<int64_t>(((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000);
}

// The texts drawn while `draw` runs.
template <typename Draw>
std::vector<std::string> DrawnTexts(Draw draw) {
  // The recorder is global, so the callable has to do its drawing before it returns; the texts are
  // read after the stop and come back in the order they were drawn.
  platform::StartDrawTextRecording();
  draw();
  platform::StopDrawTextRecording();
  std::vector<std::string> texts;
  for (const auto& call : platform::RecordedDrawTexts()) texts.push_back(platform::Utf16ToUtf8(call.text.c_str()));
  return texts;
}

// Compares whole texts, so "9:05" is not found in a list that holds only "9:05 PM" or "9:05 " with
// its trailing space.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  for (const auto& t : texts)
    if (t == text) return true;
  return false;
}

// The brackets make blanks and empty texts visible in a failure message: "9:05 " shows as [9:05 ].
std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const auto& t : texts) all += "[" + t + "]";
  return all;
}

// Fixture for the tests that need a skin, a lock window and a fixed time. Clock, ClockFace, Panels
// and LockState are globals that outlive a test, so whatever a test changes in them is put back
// here or by the test itself.
class ClockTest : public skin_fixture::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before the window and the texts are used.
    if (HasFatalFailure()) return;
    platform::clock::UseManualClock(1000, WallMs(2026, 12, 27, 9, 5));
    LockState.LockWindow = FindWindowW(u"SkinTest", nullptr);
    LockState.ScreenState = Screen_Locked;
    LoadLangTexts();
    // Empty kept texts make the first update of a test see its time and date as new; the
    // caller-screen test also relies on them starting empty.
    Clock = ClockValues{};
    Panels.FenuTitleShown = 0;
    Panels.FenuTitleBlank = 0;
  }
  void TearDown() override {
    // The pictures are released before ClockFace is cleared, because clearing it first would lose
    // the surfaces that own them.
    for (Surface& cell : ClockFace.cells) ReleaseSurface(&cell, true);
    ClockFace = {};
    KillTimer(LockState.LockWindow, kTimerWeather);
    KillTimer(LockState.LockWindow, kTimerScreen);
    LockState.RedrawPending = 0;
    // The default locale and the manual clock are process-wide; left in place they would change
    // the texts of later tests.
    platform::locale::SetDefaultLcids(1033, 1033);
    platform::clock::UseRealClock();
  }
  void At(int year, int month, int day, int hour, int minute, int second = 0) {
    platform::clock::SetLocalWallMs(WallMs(year, month, day, hour, minute, second));
  }
  // Switches the clock to another folder and format. The folder name carries its closing
  // backslash. The kept texts in Clock stay, so a test that switches folders midway and wants all
  // positions drawn empties Clock as well.
  void UseClockFolder(const char16_t* folder, const char16_t* format) {
    SetText(LockSettings.ClockFolder, kClockFolderUnits, folder);
    SetText(LockSettings.ClockFormat, kTimeFormatUnits, format);
    for (Surface& cell : ClockFace.cells) ReleaseSurface(&cell, true);
    ClockFace = {};
    LoadClockFormat();
  }
  // A clock folder of pictures told apart by their widths: each letter's picture is as wide
  // as `Width(letter)`, 8 pixels high; `panel` adds bg.png.
  static int Width(char letter) {
    // Digits are 10 to 19 pixels wide, so '5' gives 15. The other letters are 30 plus their place
    // in the string: B 30, C 31, D 32, S 33, A 34, P 35. No two share a width, so a cell's width
    // identifies its picture.
    if (letter >= '0' && letter <= '9') return 10 + (letter - '0');
    const std::string others = "BCDSAP";
    return 30 + static_cast<int>(others.find(letter));
  }
  void MakeLetterFolder(const std::string& name, bool panel) {
    const std::string folder = gfx + "/" + name;
    fs::create_directories(folder);
    for (char c : std::string("0123456789BCDSAP")) {
      picture_files::PngSpec spec;
      spec.width = Width(c);
      spec.height = 8;
      // The stream is a temporary and closes at the end of the statement, so the picture is
      // complete on disk before anything loads it.
      std::ofstream(folder + "/" + std::string(1, c) + ".png", std::ios::binary)
          << picture_files::MakePng(spec, [](int, int) { return 0xFFFFFFFFu; });
    }
    if (panel) {
      picture_files::PngSpec spec;
      spec.width = 200;
      spec.height = 40;
      std::ofstream(folder + "/bg.png", std::ios::binary)
          << picture_files::MakePng(spec, [](int, int) { return 0xFF202020u; });
    }
  }
  // Lists the cells in use, one for each character of the clock text; a character without a
  // picture shows as width 0.
  std::vector<int> CellWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < ClockFace.characterCount; ++i) widths.push_back(ClockFace.cells[i].width);
    return widths;
  }
};

// The colon has the letter C; digits, A, p, b and M keep their own character and case; the space,
// the full stop and the other letters tried fall back to S, the space picture.
TEST(ClockLetters, EachCharacterHasItsPictureLetter) {
  for (auto [c, letter] : {std::pair{u'0', u'0'}, {u'9', u'9'}, {u':', u'C'}, {u' ', u'S'}, {u'A', u'A'},
                           {u'p', u'p'}, {u'b', u'b'}, {u'M', u'M'}, {u'.', u'S'}, {u'X', u'S'}, {u'h', u'S'}})
    EXPECT_EQ(ClockImageLetter(c), letter) << static_cast<char>(c);
}

// Each case sets locale, time and both formats, then updates the small clock and the date within
// one recording. 21:05 under h':'mm tt gives "9:05 PM" in locale 1033 but "9:05 " in 1031, where
// the marker is empty and the space before it stays.
TEST_F(ClockTest, TimeAndDateFormatsRenderTheLocalesTexts) {
  struct Case {
    const char16_t* timeFormat;
    const char16_t* dateFormat;
    LCID locale;
    int hour, minute, second;
    const char* time;
    const char* date;
  } cases[] = {
      {u"HH':'mm", u"dddd, MMMM d", 1033, 9, 5, 0, "09:05", "Sunday, December 27"},
      {u"h':'mm tt", u"M/d/yyyy", 1033, 21, 5, 0, "9:05 PM", "12/27/2026"},
      {u"H':'mm':'ss", u"yyyy-MM-dd ddd", 1033, 23, 59, 59, "23:59:59", "2026-12-27 Sun"},
      {u"hh':'mm", u"dd.MM.yyyy", 1031, 9, 5, 0, "09:05", "27.12.2026"},
      {u"H':'mm", u"dddd d. MMMM yy", 1031, 21, 5, 0, "21:05", "Sonntag 27. Dezember 26"},
      {u"h':'mm tt", u"ddd, d MMM", 1031, 21, 5, 0, "9:05 ", "So, 27 Dez"},  // no time markers in German
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.timeFormat) + " " + Text(c.dateFormat) + " " + std::to_string(c.locale));
    ASSERT_TRUE(platform::locale::SetDefaultLcids(c.locale, c.locale));
    At(2026, 12, 27, c.hour, c.minute, c.second);
    SetText(LockSettings.SmallTimeFormat, kTimeFormatUnits, c.timeFormat);
    SetText(LockSettings.DateFormat, kDateFormatUnits, c.dateFormat);
    // Without this the texts kept from the case before could pass for current ones and nothing
    // would be drawn.
    Clock = ClockValues{};
    const auto texts = DrawnTexts([] {
      UpdateSmallTime();
      UpdateDateOnly();
    });
    EXPECT_TRUE(Contains(texts, c.time)) << Joined(texts);
    EXPECT_TRUE(Contains(texts, c.date)) << Joined(texts);
    EXPECT_EQ(Text(Clock.dateText), c.date);
    EXPECT_GT(Panels.SmallClockSurface.width, 0);
    // The date is centred by its rendered width, so dateX has to be worked out after the surface
    // is drawn.
    EXPECT_EQ(ScreenLayout.dateX, (ScreenLayout.screenWidth - Panels.DateSurface.width) >> 1);
  }
}

// With the system set to German, the same format gives "9:05 PM" on the large clock and "9:05 " on
// the small one, which shows that the large clock does not take its locale from the system.
TEST_F(ClockTest, TheLargeClockAlwaysSpeaksEnglishWhileTheSmallClockFollowsTheSystem) {
  ASSERT_TRUE(platform::locale::SetDefaultLcids(1031, 1031));
  At(2026, 12, 27, 21, 5);
  UseClockFolder(u"clock\\", u"h':'mm tt");
  SetText(LockSettings.SmallTimeFormat, kTimeFormatUnits, u"h':'mm tt");
  UpdateTime(1);
  EXPECT_EQ(Text(Clock.clockText), "9:05 PM");
  EXPECT_EQ(Text(Clock.smallTimeText), "");  // the small clock is not the lock screen's
  UpdateSmallTime();
  EXPECT_EQ(Text(Clock.smallTimeText), "9:05 ");
}

// The expected cells follow from the time text: "09:05" in the plain folder loads B, 9, C, 0, 5,
// and in the folder with bg.png the colon after the blank is D instead. "10:05" gives the same
// letters in both.
TEST_F(ClockTest, DigitAndPanelClocksDrawTheLettersOfTheirCharacters) {
  MakeLetterFolder("letters", false);
  MakeLetterFolder("panel", true);
  struct Case {
    const char16_t* folder;
    int hour, minute;
    std::vector<char> letters;
  } cases[] = {
      {u"letters\\", 9, 5, {'B', '9', 'C', '0', '5'}},   // the leading zero is the blank digit
      {u"letters\\", 10, 5, {'1', '0', 'C', '0', '5'}},  // a first position of 1 loads 1
      {u"panel\\", 9, 5, {'B', '9', 'D', '0', '5'}},     // the panel clock's colon after a blank
      {u"panel\\", 10, 5, {'1', '0', 'C', '0', '5'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.folder) + std::to_string(c.hour));
    At(2026, 12, 27, c.hour, c.minute);
    UseClockFolder(c.folder, u"HH':'mm");
    Clock = ClockValues{};
    UpdateTime(1);
    std::vector<int> expected;
    int total = 0;
    for (char letter : c.letters) {
      expected.push_back(Width(letter));
      // Each cell is followed by a gap of 3 pixels, and the last gap is not part of the row. For
      // 9:05 in the plain folder: 30 + 19 + 31 + 10 + 15 = 105, plus 15 is 120, minus 3 is 117
      // pixels to centre.
      total += Width(letter) + 3;
    }
    EXPECT_EQ(CellWidths(), expected);
    EXPECT_EQ(ScreenLayout.clockX, (ScreenLayout.screenWidth - (total - 3)) / 2);
    EXPECT_EQ(LockState.RedrawPending, 1);  // a digit clock asks for its frame too
    // Cleared so that the next case has to set it again rather than pass on the old value.
    LockState.RedrawPending = 0;
  }
}

// The time text is "12:34" and the colon's picture is gone. Its cell stays in the list with width
// 0 but adds neither width nor gap.
TEST_F(ClockTest, AMissingPictureTakesNoRoomAndALongTextDrawsFifteenPositions) {
  MakeLetterFolder("letters", false);
  fs::remove(gfx + "/letters/C.png");
  At(2026, 12, 27, 12, 34, 56);
  UseClockFolder(u"letters\\", u"HH':'mm");
  UpdateTime(1);
  EXPECT_EQ(CellWidths(), (std::vector<int>{11, 12, 0, 13, 14}));
  // Four cells with their gaps: 14 + 15 + 16 + 17 = 62, less the last gap, so 59 pixels are
  // centred.
  const int total = (11 + 3) + (12 + 3) + (13 + 3) + (14 + 3);
  EXPECT_EQ(ScreenLayout.clockX, (ScreenLayout.screenWidth - (total - 3)) / 2);
  // 18 characters: only the first 15 have cells.
  UseClockFolder(u"letters\\", u"HHmmssHHmmssHHmmss");
  Clock = ClockValues{};
  UpdateTime(1);
  EXPECT_EQ(ClockFace.characterCount, 15);
}

// From 12:34 to 12:35 only the last character differs. The picture for 1 is deleted in between, so
// if all positions were loaded again the first cell would drop from 11 to 0; the last goes from 14
// to 15.
TEST_F(ClockTest, OnlyChangedPositionsLoadAgain) {
  MakeLetterFolder("letters", false);
  At(2026, 12, 27, 12, 34);
  UseClockFolder(u"letters\\", u"HH':'mm");
  UpdateTime(1);
  // A position whose picture is gone keeps its cell while its character stays.
  fs::remove(gfx + "/letters/1.png");
  At(2026, 12, 27, 12, 35);
  UpdateTime(1);
  EXPECT_EQ(CellWidths(), (std::vector<int>{11, 12, Width('C'), 13, 15}));
}

// Seconds 5, 20, 35 and 50 lie 15 apart, so one picture serves all four once it is turned. The
// expected cell is made by turning that picture here and is compared pixel by pixel.
TEST_F(ClockTest, TheAnalogueClockTurnsItsHandsByTheQuarter) {
  UseClockFolder(u"clockS\\", u"H':'mm");  // the folder with a second hand
  ASSERT_EQ(ClockFace.type, Clock_Analogue);
  // Second 5 and its quarters: the picture cs5.png, turned a quarter, half or three quarters.
  Surface hand{};
  const std::u16string cs5 = u"\\Program Files\\Kelo\\gfx\\clockS\\cs5.png";
  ASSERT_TRUE(LoadSurface(&hand, &LockState.LockDisplay, cs5.c_str(), SCALE_NATURAL, 0, 0, 0));
  struct Case {
    int second;
    // The codes are not consecutive: three quarters is 4, not 3.
    uint8_t turn;  // the orientation code, 0 for none
  } cases[] = {{5, 0}, {20, 1}, {35, 2}, {50, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    At(2026, 12, 27, 10, 20, c.second);
    // The format has no seconds, so the text would be "10:20" in all four cases; emptying the kept
    // text makes it differ from the new one each time.
    Clock.clockText[0] = 0;
    UpdateTime(1);
    Surface expected{};
    ASSERT_TRUE(RotateSurfaceCopy(&expected, &hand, c.turn));
    const Surface& cell = ClockFace.cells[4];
    // The sizes are asserted first because the comparison below reads width * height pixels of 16
    // bits from both surfaces and would run past the smaller one.
    ASSERT_EQ(cell.width, expected.width);
    ASSERT_EQ(cell.height, expected.height);
    EXPECT_EQ(std::memcmp(cell.pixels, expected.pixels, sizeof(uint16_t) * cell.width * cell.height), 0);
    EXPECT_EQ(ScreenLayout.secondHandX, (ScreenLayout.screenWidth - cell.width) / 2);
    DestroySurface(&expected);
  }
  // The first tick drew every hand: the values it keeps are the time's.
  EXPECT_EQ(Clock.previousMinute, 20);
  EXPECT_EQ(Clock.previousHour, 10);
  // The hour hand has sixty positions, five to the hour and one more for every 12 minutes: at
  // 10:20 it is 50 + 1 = 51.
  EXPECT_EQ(Clock.previousHourHand, 10 * 5 + 20 / 12);
  EXPECT_GT(ClockFace.cells[1].width, 0);  // the morning marker
  EXPECT_GT(ClockFace.cells[2].width, 0);
  EXPECT_GT(ClockFace.cells[3].width, 0);
  DestroySurface(&hand);
}

// SetUp left the kept texts empty, so an update that did any formatting on the incoming or
// outgoing call screen would show up as a filled text.
TEST_F(ClockTest, NothingChangesOnTheCallerScreens) {
  UseClockFolder(u"clock\\", u"HH':'mm");
  for (BYTE state : {Screen_IncomingCall, Screen_OutgoingCall}) {
    LockState.ScreenState = state;
    UpdateTime(0);
    EXPECT_EQ(Text(Clock.clockText), "");
    EXPECT_EQ(Text(Clock.dateText), "");
  }
}

// Differences are in FILETIME steps, 10000000 to the second. At most two units are named, and
// minutes never beside days: 2 days 3 hours 5 minutes gives "2 days 3 hours". Values are rounded
// down, so 5 minutes 59 seconds is "5 minutes", and a unit of zero is left out.
TEST_F(ClockTest, TheAlarmSuffixNamesTheLargestUnitsAhead) {
  struct Case {
    int64_t ahead;
    const char* suffix;
  } cases[] = {
      {kFileTimeDay + 30 * kFileTimeMinute, " (in 1 day)"},
      {2 * kFileTimeDay + 3 * kFileTimeHour + 5 * kFileTimeMinute, " (in 2 days 3 hours)"},
      {2 * kFileTimeHour + kFileTimeMinute, " (in 2 hours 1 minute)"},
      {kFileTimeHour, " (in 1 hour)"},
      {5 * kFileTimeMinute + 59 * 10000000LL, " (in 5 minutes)"},
      {kFileTimeMinute, " (in 1 minute)"},
      {59 * 10000000LL, ""},  // less than a minute: the time alone
      {-2 * kFileTimeHour, ""},  // in the past
  };
  for (const Case& c : cases) {
    // Zeroed first, so that a call which writes nothing reads back as an empty suffix.
    WCHAR suffix[kAlarmSuffixUnits] = {};
    FormatAlarmSuffix(c.ahead, suffix);
    EXPECT_EQ(Text(suffix), c.suffix) << c.ahead;
  }
}

TEST_F(ClockTest, TheNextAlarmLineFollowsTheSystemsAlarm) {
  LockSettings.ShowAlarm = 1;
  // From 8:35 to 9:05 the next day is 24 hours 30 minutes, which is named as "1 day"; at 9:00 on
  // that day 5 minutes are left.
  At(2026, 12, 27, 8, 35);
  device().CtlOk({"alarm", "next", "2026-12-28T09:05"});
  auto texts = DrawnTexts([] { UpdateNextAlarm(); });
  EXPECT_TRUE(Contains(texts, "9:05a (in 1 day)")) << Joined(texts);
  EXPECT_GT(Panels.NextAlarmSurface.height, 0);
  EXPECT_EQ(Panels.NextAlarmX, (ScreenLayout.screenWidth - Panels.NextAlarmSurface.width) / 2);
  // A new minute formats the line again.
  At(2026, 12, 28, 9, 0);
  texts = DrawnTexts([] { UpdateMinute(); });
  EXPECT_TRUE(Contains(texts, "9:05a (in 5 minutes)")) << Joined(texts);
  // Without an alarm the line goes.
  device().CtlOk({"alarm", "next", "none"});
  UpdateNextAlarm();
  EXPECT_EQ(Panels.NextAlarmSurface.height, 0);
  texts = DrawnTexts([] { FormatNextAlarm(); });
  EXPECT_TRUE(texts.empty());
  // A value of another size is no alarm either.
  device().CtlOk({"reg", "set", "HKCU\\System\\State\\Shell\\Alarms", "Next", "binary", "01 02 03 04"});
  UpdateNextAlarm();
  EXPECT_EQ(Panels.NextAlarmSurface.height, 0);
}

// Two effects of a new date are told apart: the weather timer is set in all three cases, while the
// 0x8107 message to the Pexo2 window is sent only with ShowAppointment 3 and quiet off.
TEST_F(ClockTest, ANewDateFetchesTheWeatherAndAsksForTheAppointmentsUnlessQuiet) {
  device().CtlOk({"stub-window", "Pexo2", "Pexo2"});
  auto exports = [this] {
    const std::string received = device().CtlOk({"received", "Pexo2"});
    int n = 0;
    // The stub window's list keeps growing, so the count covers the whole test and is compared
    // with a running sum: 0, then 1, then still 1.
    for (size_t at = received.find("0x8107"); at != std::string::npos; at = received.find("0x8107", at + 1)) ++n;
    return n;
  };
  struct Case {
    BYTE showAppointment;
    BYTE quiet;
    int exports;
  } cases[] = {{0, 0, 0}, {3, 0, 1}, {3, 1, 0}};
  int expected = 0;
  int day = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.showAppointment) + "/" + std::to_string(c.quiet));
    LockSettings.ShowAppointment = c.showAppointment;
    At(2027, 1, day++, 0, 0);
    UpdateDate(c.quiet);
    // KillTimer succeeds only if the timer exists, so it serves as the check and also removes the
    // timer; the check after the second update can then only find one set by that update.
    EXPECT_TRUE(KillTimer(LockState.LockWindow, kTimerWeather));  // the weather is fetched again
    expected += c.exports;
    EXPECT_EQ(exports(), expected);
    // The same date again: nothing.
    UpdateDate(c.quiet);
    EXPECT_FALSE(KillTimer(LockState.LockWindow, kTimerWeather));
  }
  // A reload of the clock ticks quietly: a new date there asks for nothing.
  SetText(LockSettings.DateFormat, kDateFormatUnits, u"M/d/yyyy");
  LockSettings.ShowAppointment = 3;
  // The loop used 1 to 3 January, so this is the 4th, a date the clock has not seen yet.
  At(2027, 1, day, 0, 0);
  UseClockFolder(u"clock\\", u"HH':'mm");
  ReloadClock();
  EXPECT_EQ(Text(Clock.dateText), "1/" + std::to_string(day) + "/2027");
  EXPECT_EQ(exports(), expected);
  LockSettings.ShowAppointment = 0;
  device().Ctl({"window", "close", "Pexo2"});
}

// A title counts as real when it is shown and not blank. With a blank one the new date is drawn;
// with a real one the update draws no date. Each case takes a new day, 10 and then 11 March, so
// that the date does change.
TEST_F(ClockTest, OnlyARealMusicTitleKeepsTheDateLineAfterMidnight) {
  SetText(LockSettings.DateFormat, kDateFormatUnits, u"M/d/yyyy");
  struct Case {
    BYTE blankTitle;
    bool dateRendered;
  } cases[] = {{1, true}, {0, false}};
  int day = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blankTitle);
    Panels.FenuTitleShown = 1;
    Panels.FenuTitleBlank = c.blankTitle;
    At(2027, 3, day++, 0, 0);
    // The day was already advanced by the call above, hence day - 1 in the expected text.
    const auto texts = DrawnTexts([] { UpdateDate(1); });
    EXPECT_EQ(Contains(texts, "3/" + std::to_string(day - 1) + "/2027"), c.dateRendered) << Joined(texts);
  }
}

// The seconds since 1601 need more than 32 bits; the log shows them whole.
TEST(CurrentSeconds, AreLoggedWithAllTheirBits) {
  lock_screen_phone::LockScreenPhone phone("qvga", 0);
  ASSERT_TRUE(phone.ok()) << phone.error();
  platform::clock::UseManualClock(1000, WallMs(2026, 12, 27, 9, 5, 7));
  LockSettings.DebugOn = 1;
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  const uint64_t seconds = GetCurrentSeconds();
  // The log is closed before it is read back, so that lines still held in memory are in the file.
  CloseLogFile(&ProgramLog);
  LockSettings.DebugOn = 0;
  platform::clock::UseRealClock();
  EXPECT_EQ(seconds, static_cast<uint64_t>(WallMs(2026, 12, 27, 9, 5, 7) / 1000));
  // Makes sure the time chosen can show a cut value: late 2026 is about 13.4 billion seconds after
  // 1601, and 32 bits end near 4.29 billion.
  ASSERT_GT(seconds, 0xFFFFFFFFull);
  char expected[40];
  std::snprintf(expected, sizeof expected, "Current Sec %llX", static_cast<unsigned long long>(seconds));
  int found = 0;
  for (const std::string& line : testing_support::LogLineTexts(phone.InstallPath("kelo.log")))
    found += line == expected;
  EXPECT_EQ(found, 1) << expected;
}

}  // namespace
