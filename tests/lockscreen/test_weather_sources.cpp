// The seven weather sources, each over data the weather generator writes from what the lock
// screen reads of its program: the icon number, the drawn picture and text and their
// positions after one update and its hand-over, the conversions and choices each source
// makes, and bad data (missing keys, files and databases, a damaged database, a cell outside
// the strip, over-long texts), which shows no weather or the source's fallback.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/weather/list_field.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_sources.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/lock_state.h"
#include "tests/lockscreen/weather_test_fixture.h"

namespace {

using namespace weather_fixtures;
using weather_testing::WeatherTest;

int32_t S(int32_t n) { return ScalePixels(n); }

// Where a source puts its picture and text.
enum class Placement { Single, SingleUnclamped, Cell, Htc, Flo3D, None };

struct SourceCase {
  const char* what;
  uint8_t source;
  std::function<Fixture(const Today&)> data;
  int32_t iconNumber;
  std::optional<PictureLook> icon;  // none: no picture is drawn
  const char16_t* text;             // null: no text is drawn
  Placement placement;
};

// The tables below build their data from this day, while the tests pass the fixture's own `today`;
// the two must be the same day. Literals such as "thu" and the slashed date in PocketWith also
// rely on it.
const Today kToday;

// An entry holds the date, high, low, condition, unit code and hour. Today's three give 25 as the
// highest (of 20, 25, 22), 10 as the lowest (of 10, 14, 12) and condition 3 from hour 14.
// Tomorrow's 40 and 30 would show at once if the date were not compared.
std::vector<SpbEntry> SpbDay(int unitCode) {
  const std::string today = kToday.Compact(), tomorrow = kToday.Next().Compact();
  return {{today, 20, 10, 5, unitCode, 6},
          {today, 25, 14, 3, unitCode, 14},
          {today, 22, 12, 7, unitCode, 20},
          {tomorrow, 40, 30, 9, unitCode, 14}};
}

// Oslo, with no order, is the first city that counts as 0, ahead of Tromso, and is the one with
// the forecast. Yesterday's and tomorrow's blocks carry other numbers, so a wrong choice of day
// changes the result. The temperature units sit in `options` from bit 5 up, hence the 4 << 5 and 1
// << 5 of the callers.
PanelSpec PanelWith(uint32_t options, int high, int low) {
  PanelSpec p;
  p.cities = {{"Bergen", 2}, {"Oslo", std::nullopt}, {"Tromso", 0}};  // "order" missing counts as 0
  p.forecastCity = "Oslo";
  p.options = options;
  p.days = {{kToday.OleDay() - 1, 1, 2, 30}, {kToday.OleDay(), high, low, 2}, {kToday.OleDay() + 1, 3, 4, 12}};
  return p;
}

// Half a degree is added and the fraction dropped: 20.5 becomes 21.0 and shows 21, -3.7 becomes
// -3.2 and shows -3. In Fahrenheit 20.5 is 68.9, shown as 69, and -3.7 is 25.34, shown as 25. Code
// 47 maps to icon 3, as it does for user weather P.
PocketSpec PocketWith(uint32_t units) {
  PocketSpec p;
  p.temperatureUnits = units;
  p.homeCity = 1;
  // Yesterday in the first value, today in one of the second group's names.
  p.days = {{"WD001", "2024/01/17", "1", "2", 1}, {"WD012", kToday.Slashed(), "20.5", "-3.7", 47}};
  return p;
}

// Today's forecast stands second and its day code is in lower case, so the source has to search
// past the first key and compare without regard to case. The temperatures are in Fahrenheit: 77
// and 57 show as 25 and 14 when `celsius` asks for the conversion.
HtcSpec HtcWith(bool touchFlo2D, std::optional<uint32_t> celsius, const std::string& icon) {
  HtcSpec h;
  h.touchFlo2D = touchFlo2D;
  h.celsius = celsius;
  h.forecasts = {{"Wed", "5", "70", "50"}, {"thu", icon, "77", "57"}, {"Fri", "9", "60", "40"}};
  return h;
}

// A row holds the city id, day, icon, then high and low in Fahrenheit and again in Celsius, so
// this source picks a pair and converts nothing. City 12 has a row for today that must not be
// taken, and tomorrow's row comes before today's, so the order of the rows cannot decide. Without
// today's row, tomorrow's is the fallback: icon 12, 21 and 10.
Flo3DSpec Flo3DWith(std::optional<uint32_t> fahrenheit, std::optional<uint32_t> celsius, bool today = true) {
  Flo3DSpec f;
  f.currentCity = 2;  // the second city of the list: Stockholm, id 7
  f.fahrenheit = fahrenheit;
  f.celsius = celsius;
  f.rows = {{12, kToday.DayName(), 30, 1, 1, 1, 1}, {7, kToday.Next().DayName(), 12, 70, 50, 21, 10}};
  if (today) f.rows.push_back({7, kToday.DayName(), 3, 77, 57, 25, 14});
  return f;
}

// The temperatures are chosen so that conversions are easy to check: 77 F is 25 C, 50 F is 10 C,
// and 57 F is 13.9 C, which shows as 14. Several cases in a row share an icon number, so the
// number alone does not tell whether a case ran; the text and the fade-in do.
const SourceCase kSources[] = {
    {"Spb: the afternoon's condition, the day's highest and lowest", kWeatherSpb,
     [](const Today&) { return SpbWeather({.entries = SpbDay(513)}); }, 3, StripCell(3), u"25\u00B0/10\u00B0",
     Placement::Cell},
    {"Spb: Celsius entries shown in Fahrenheit", kWeatherSpb,
     [](const Today&) { return SpbWeather({.fahrenheit = true, .entries = SpbDay(513)}); }, 3, StripCell(3),
     u"77\u00B0/50\u00B0", Placement::Cell},
    {"Spb: Fahrenheit entries shown in Celsius", kWeatherSpb,
     [](const Today&) {
       SpbSpec s;
       // The only entry is in Fahrenheit (514), at hour 13: (77 - 32) / 1.8 = 25 and (50 - 32) /
       // 1.8 = 10, with condition 4 as the cell.
       s.entries = {{kToday.Compact(), 77, 50, 4, 514, 13}};
       return SpbWeather(s);
     },
     4, StripCell(4), u"25\u00B0/10\u00B0", Placement::Cell},
    {"Weather Panel: today's block of the first city with order 0", kWeatherPanel,
     [](const Today&) { return WeatherPanel(PanelWith(0, 77, 57)); }, 1, NumberPicture(1), u"77\u00B0/57\u00B0",
     Placement::SingleUnclamped},
    {"Weather Panel: converted to Celsius (units 4)", kWeatherPanel,
     [](const Today&) { return WeatherPanel(PanelWith(4 << 5, 77, 57)); }, 1, NumberPicture(1),
     u"25\u00B0/14\u00B0", Placement::SingleUnclamped},
    {"Weather Panel: converted with the custom conversion (units 1)", kWeatherPanel,
     [](const Today&) {
       PanelSpec p = PanelWith(1 << 5, 77, 57);
       // Units 1 leave the choice to this separate setting; with 1 here the result must equal that
       // of units 4.
       p.customConversions = 1;
       return WeatherPanel(p);
     },
     1, NumberPicture(1), u"25\u00B0/14\u00B0", Placement::SingleUnclamped},
    {"Weather Panel: no high", kWeatherPanel, [](const Today&) { return WeatherPanel(PanelWith(4 << 5, -9999, 57)); },
     1, NumberPicture(1), u"-/14\u00B0", Placement::SingleUnclamped},
    {"Weather Panel: no low, without a byte-order mark", kWeatherPanel,
     [](const Today&) {
       // -9999 stands for a temperature that is not there. It has to be caught before any
       // conversion and shown as a dash, or it would appear as a number.
       PanelSpec p = PanelWith(0, 77, -9999);
       p.byteOrderMark = false;
       return WeatherPanel(p);
     },
     1, NumberPicture(1), u"77\u00B0/-", Placement::SingleUnclamped},
    {"Weather Panel: neither", kWeatherPanel, [](const Today&) { return WeatherPanel(PanelWith(4 << 5, -9999, -9999)); },
     1, NumberPicture(1), u"-/-", Placement::SingleUnclamped},
    {"Pocket Weather: half a degree up, truncated (20.5 and -3.7)", kWeatherPocket,
     [](const Today&) { return PocketWeather(PocketWith(0)); }, 3, NumberPicture(3), u"21\u00B0/-3\u00B0",
     Placement::SingleUnclamped},
    {"Pocket Weather: in Fahrenheit", kWeatherPocket, [](const Today&) { return PocketWeather(PocketWith(1)); }, 3,
     NumberPicture(3), u"69\u00B0/25\u00B0", Placement::SingleUnclamped},
    {"HTC Home: today's day code in any case, converted to Celsius", kWeatherHtcHome,
     [](const Today&) { return HtcWeather(HtcWith(false, 1, "12")); }, 12, HtcPicture(12), u"25\u00B0/14\u00B0",
     Placement::Htc},
    {"HTC Home: without conversion", kWeatherHtcHome, [](const Today&) { return HtcWeather(HtcWith(false, 0, "12")); },
     12, HtcPicture(12), u"77\u00B0/57\u00B0", Placement::Htc},
    {"TouchFLO 2D: the current country's keys, a one-digit icon unpadded", kWeatherTouchFlo2D,
     [](const Today&) { return HtcWeather(HtcWith(true, std::nullopt, "7")); }, 7, HtcShortNamePicture(7),
     u"77\u00B0/57\u00B0", Placement::Htc},
    {"user weather C: the picture of the icon and the free text", kWeatherUser,
     [](const Today&) { return UserWeather("C|12|Sunny 20\u00B0"); }, 12, NumberPicture(12), u"Sunny 20\u00B0",
     Placement::Single},
    {"user weather C: the free text keeps its separators", kWeatherUser,
     [](const Today&) { return UserWeather("C|5|a|b"); }, 5, NumberPicture(5), u"a|b", Placement::Single},
    {"user weather S: a cell of the strip", kWeatherUser, [](const Today&) { return UserWeather("S|3|25|14"); }, 3,
     StripCell(3), u"25\u00B0/14\u00B0", Placement::Cell},
    {"user weather P: the mapped code", kWeatherUser, [](const Today&) { return UserWeather("P|47|25|14"); }, 3,
     NumberPicture(3), u"25\u00B0/14\u00B0", Placement::Single},
    {"user weather W, missing fields read 0", kWeatherUser, [](const Today&) { return UserWeather("W|2|-5"); }, 1,
     NumberPicture(1), u"-5\u00B0/0\u00B0", Placement::Single},
    {"user weather of another kind: nothing drawn, the icon number kept", kWeatherUser,
     [](const Today&) { return UserWeather("X|9|whatever"); }, 9, std::nullopt, nullptr, Placement::None},
    {"TouchFLO 3D: Celsius without either switch, the icon padded", kWeatherTouchFlo3D,
     [](const Today&) { return TouchFlo3DWeather(Flo3DWith(std::nullopt, std::nullopt)); }, 3, HtcPicture(3),
     u"25\u00B0/14\u00B0", Placement::Flo3D},
    {"TouchFLO 3D: Fahrenheit", kWeatherTouchFlo3D,
     [](const Today&) { return TouchFlo3DWeather(Flo3DWith(1, 1)); }, 3, HtcPicture(3), u"77\u00B0/57\u00B0",
     Placement::Flo3D},
    {"TouchFLO 3D: the Celsius switch off means Fahrenheit", kWeatherTouchFlo3D,
     [](const Today&) { return TouchFlo3DWeather(Flo3DWith(std::nullopt, 0)); }, 3, HtcPicture(3),
     u"77\u00B0/57\u00B0", Placement::Flo3D},
    {"TouchFLO 3D: the Fahrenheit switch off wins over the Celsius one", kWeatherTouchFlo3D,
     [](const Today&) { return TouchFlo3DWeather(Flo3DWith(0, 0)); }, 3, HtcPicture(3), u"25\u00B0/14\u00B0",
     Placement::Flo3D},
    {"TouchFLO 3D: no row for today, tomorrow's shown", kWeatherTouchFlo3D,
     [](const Today&) { return TouchFlo3DWeather(Flo3DWith(std::nullopt, std::nullopt, false)); }, 12,
     HtcPicture(12), u"21\u00B0/10\u00B0", Placement::Flo3D},
};

class WeatherSources : public WeatherTest {
 protected:
  // The positions of the source's kind of picture.
  void ExpectPlacement(Placement p, const std::string& what) {
    // The expected positions are worked out from the sizes really drawn. The sizes themselves are
    // checked by ExpectIcon and ExpectText, so this check is only about where things are put.
    const int32_t iconW = WeatherForecast.Icon.width, textW = WeatherForecast.Text.width;
    int32_t iconX = 0, textX = 0;
    switch (p) {
      case Placement::Single:
      case Placement::SingleUnclamped:
        iconX = (S(50) - iconW) / 2;
        // Centres the text in 50 units. A text wider than that gives a negative x: with 50 pixels
        // for the 50 units, a text of 60 gives -5. Single moves it to 0, so that its beginning
        // stays visible; SingleUnclamped keeps the -5.
        textX = (S(50) - textW) / 2;
        if (p == Placement::Single && textX < 0) textX = 0;
        break;
      case Placement::Cell:
        iconX = S(6);
        // The strip's cell has a fixed left edge, so the text is centred in 44 units of its own
        // and not under the picture.
        textX = std::max((S(44) - textW) / 2, 0);
        break;
      case Placement::Htc:
      case Placement::Flo3D:
        iconX = p == Placement::Htc ? 0 : -S(1);
        // Centred under the icon, wherever that begins. For example, with one pixel to the unit, a
        // TouchFLO 3D icon of 50 at -1 and a text of 30 give -1 + 10 = 9. A text wider than the
        // icon is held at 0.
        textX = std::max(iconX + (iconW - textW) / 2, 0);
        break;
      case Placement::None:
        // Nothing was drawn, so there is no row to check either: this leaves the method before the
        // check of weatherIconY below.
        return;
    }
    EXPECT_EQ(WeatherForecast.IconX, iconX) << what;
    EXPECT_EQ(WeatherForecast.TextX, textX) << what;
    // The icon's row: on the bottom area, one pixel higher for Spb, lower by two units for
    // TouchFLO 3D (twice its x of -1 unit).
    int32_t iconY = ScreenLayout.bottomAreaTop - WeatherForecast.Icon.height;
    if (LockSettings.ShowWeather == kWeatherSpb) iconY -= 1;
    if (LockSettings.ShowWeather == kWeatherTouchFlo3D) iconY += 2 * S(1);
    EXPECT_EQ(ScreenLayout.weatherIconY, iconY) << what;
  }
};

TEST_F(WeatherSources, EachSourceShowsItsIconTemperatureAndText) {
  for (const SourceCase& c : kSources) {
    // The same icon number twice starts no new fade-in, and neighbouring cases share numbers; the
    // weather is cleared so that each case counts as new.
    ClearWeather();
    // Removes the earlier case's data first, so that a source cannot pass on what another one left
    // behind.
    Put(NoWeatherData());
    Put(c.data(today));
    Update(c.source);
    // A fatal failure inside a helper ends only the helper, so the test has to look for it and
    // stop by itself.
    if (HasFatalFailure()) return;
    EXPECT_EQ(WeatherForecast.IconNumber.load(), c.iconNumber) << c.what;
    EXPECT_TRUE(IsWeatherShown()) << c.what;
    // Relies on the clearing above: the alpha restarts only when the icon number differs from the
    // one shown before.
    EXPECT_EQ(LockAnimation.weatherAlpha, 12) << c.what << ": a new icon fades in from 12";
    if (c.icon) ExpectIcon(*c.icon, c.what);
    else EXPECT_EQ(WeatherForecast.Icon.width, 0) << c.what;
    if (c.text) ExpectText(c.text, c.what);
    else EXPECT_EQ(WeatherForecast.Text.width, 0) << c.what;
    ExpectPlacement(c.placement, c.what);
    // The staging went back to the thread, empty.
    EXPECT_EQ(WeatherWorker.StagingInUse.load(), 0) << c.what;
    // The window takes the surfaces over instead of sharing them; a picture left here could be
    // drawn or released a second time by the next hand-over.
    EXPECT_EQ(WeatherStaging.Icon.width, 0) << c.what;
  }
}

TEST_F(WeatherSources, TheSameIconKeepsItsAlphaANewOneFadesInAndNoWeatherPostsNothing) {
  Put(UserWeather("S|3|25|14"));
  Update(kWeatherUser);
  ASSERT_EQ(LockAnimation.weatherAlpha, 12);
  // Any value other than 12 would do: it tells an alpha that was left alone from one that was
  // started again.
  LockAnimation.weatherAlpha = 30;
  Put(UserWeather("S|3|26|15"));
  Update(kWeatherUser);
  EXPECT_EQ(LockAnimation.weatherAlpha, 30) << "the same icon: no new fade-in";
  ExpectText(u"26\u00B0/15\u00B0", "the new text of the same icon");
  Put(UserWeather("S|4|26|15"));
  Update(kWeatherUser);
  EXPECT_EQ(LockAnimation.weatherAlpha, 12) << "a new icon fades in again";

  // Icon number 0: the weather is hidden and nothing is handed over.
  Put(UserWeather("S|0|26|15"));
  LockSettings.ShowWeather = kWeatherUser;
  // Calls the update directly, without handling the window's message, so that a result posted by
  // mistake would still be in the queue for the next check.
  ASSERT_TRUE(UpdateWeather(LockState.LockWindow, LockState.WeatherQuitEvent));
  EXPECT_FALSE(WeatherReadyQueued());
  EXPECT_EQ(WeatherWorker.StagingInUse.load(), 0);
  EXPECT_FALSE(IsWeatherShown());
}

TEST_F(WeatherSources, ShowWeatherWithoutASourceReadsNothing) {
  Put(UserWeather("S|3|25|14"));
  // No weather at all, and two values past the known sources. None of them may touch the icon
  // number, which is set afresh in each round so that a change in one round cannot hide in the
  // next.
  for (uint8_t value : {uint8_t{0}, uint8_t{9}, uint8_t{255}}) {
    WeatherForecast.IconNumber = 5;
    LockSettings.ShowWeather = value;
    ASSERT_TRUE(UpdateWeather(LockState.LockWindow, LockState.WeatherQuitEvent));
    EXPECT_FALSE(WeatherReadyQueued()) << int{value};
    EXPECT_EQ(WeatherForecast.IconNumber.load(), 5) << int{value};
  }
  // Source 8 does nothing, and the update goes on like one that stopped early: the kept icon
  // number hands over empty surfaces at the current alpha.
  Update(kWeatherUser);
  LockAnimation.weatherAlpha = 32;
  Update(kWeatherNothing);
  EXPECT_EQ(WeatherForecast.IconNumber.load(), 3);
  EXPECT_EQ(LockAnimation.weatherAlpha, 32);
  EXPECT_EQ(WeatherForecast.Icon.width, 0);
  EXPECT_EQ(WeatherForecast.Text.width, 0);
}

// ---- bad data ----

struct BadCase {
  const char* what;
  uint8_t source;
  // Run only to leave an earlier icon behind. Cases that expect kKept need it, because without it
  // the earlier number would be 0 and could not be told from hidden weather.
  std::function<Fixture()> good;  // an update that showed weather first (null: none)
  std::function<Fixture()> bad;
  // What remains: the icon number (kKept: the earlier one) and what is drawn.
  int32_t iconNumber;
  std::optional<PictureLook> icon;
  const char16_t* text;
};

// A marker and not an icon number; it must stay apart from the numbers the table expects, which
// include -1 and 200.
constexpr int32_t kKept = -1000;

// Three outcomes are told apart. A source that stops early keeps the old number but hands over
// empty surfaces. One that reads its data and finds nothing for today sets 0, which hides the
// weather. One with a cell outside the strip keeps that number and its text and only loses the
// picture. The code 258 has to give 0: cut to a byte it would be 2 and could pass for a real code.
const BadCase kBad[] = {
    {"Spb: the program's key is gone (stops early)", kWeatherSpb,
     [] { return SpbWeather({.entries = SpbDay(513)}); }, [] { return NoWeatherData(); }, kKept, std::nullopt,
     nullptr},
    {"Spb: no entry for today", kWeatherSpb, nullptr,
     [] { return SpbWeather({.entries = {{kToday.Next().Compact(), 1, 2, 3, 513, 14}}}); }, 0, std::nullopt, nullptr},
    {"Spb: a condition cell outside the strip", kWeatherSpb, nullptr,
     [] { return SpbWeather({.entries = {{kToday.Compact(), 25, 14, 200, 513, 14}}}); }, 200, std::nullopt,
     u"25\u00B0/14\u00B0"},
    {"Weather Panel: the forecast file is missing (stops early)", kWeatherPanel,
     [] { return WeatherPanel(PanelWith(0, 77, 57)); },
     [] {
       PanelSpec p = PanelWith(0, 77, 57);
       // The settings still name a city, only its file is absent. That stops the source early, so
       // the number is kept, unlike a file that is there but lacks today.
       p.writeFile = false;
       return WeatherPanel(p);
     },
     kKept, std::nullopt, nullptr},
    {"Weather Panel: no block of today", kWeatherPanel, [] { return WeatherPanel(PanelWith(0, 77, 57)); },
     [] {
       PanelSpec p = PanelWith(0, 77, 57);
       // Leaves yesterday alone in a file that is otherwise whole: it is read to its end without a
       // match, which gives 0 and not the kept number.
       p.days = {{kToday.OleDay() - 1, 1, 2, 3}};
       return WeatherPanel(p);
     },
     0, std::nullopt, nullptr},
    {"Weather Panel: today's block cut short", kWeatherPanel, nullptr,
     [] {
       Fixture f = WeatherPanel(PanelWith(0, 77, 57));
       // Relies on the forecast file being the fixture's first file.
       std::string& bytes = f.files[0].bytes;
       bytes = WeatherPanelFile({{kToday.OleDay(), 77, 57, 2}}, true);
       // Cuts the file in the middle of today's block. The division comes before the mask, which
       // rounds down to an even count so that no two-byte unit is split: 206 bytes give 103, then
       // 102.
       bytes.resize(bytes.size() / 2 & ~size_t{1});
       return f;
     },
     0, std::nullopt, nullptr},
    {"Weather Panel: three cities without order 0 leave no city", kWeatherPanel,
     [] { return WeatherPanel(PanelWith(0, 77, 57)); },
     [] {
       PanelSpec p = PanelWith(0, 77, 57);
       // All three orders are written out and none is 0, so no city is chosen and the source stops
       // before it looks for a forecast.
       p.cities = {{"Bergen", 1}, {"Oslo", 2}, {"Tromso", 3}};
       return WeatherPanel(p);
     },
     kKept, std::nullopt, nullptr},
    {"Pocket Weather: no value holds today", kWeatherPocket, nullptr,
     [] {
       PocketSpec p = PocketWith(0);
       // Today's value is the last of the two, so only yesterday's remains.
       p.days.pop_back();
       return PocketWeather(p);
     },
     0, std::nullopt, nullptr},
    {"HTC Home: no forecast key for today", kWeatherHtcHome, nullptr,
     [] {
       HtcSpec h = HtcWith(false, 0, "12");
       // Renames today's forecast, and the two added below make five in all. The search then runs
       // through existing keys without a match and ends with 0; with fewer keys it would meet a
       // missing one and stop early, as in the next case.
       h.forecasts[1].dayCode = "Sat";
       h.forecasts.push_back({"Sun", "1", "1", "1"});
       h.forecasts.push_back({"Mon", "1", "1", "1"});
       return HtcWeather(h);
     },
     0, std::nullopt, nullptr},
    {"HTC Home: a forecast key missing before today's (stops early)", kWeatherHtcHome,
     [] { return HtcWeather(HtcWith(false, 0, "12")); },
     [] {
       HtcSpec h = HtcWith(false, 0, "12");
       // Only one forecast, and not today's: the search goes on to a key that does not exist,
       // which ends the update with the old number kept.
       h.forecasts = {{"Mon", "1", "1", "1"}};
       return HtcWeather(h);
     },
     kKept, std::nullopt, nullptr},
    {"TouchFLO 2D: no forecast of the current country (stops early)", kWeatherTouchFlo2D,
     [] { return HtcWeather(HtcWith(true, std::nullopt, "7")); },
     [] {
       Fixture f = HtcWeather(HtcWith(true, std::nullopt, "7"));
       // Points the current country at an index that has no forecast keys. The value is looked up
       // by name, so the order in which the fixture lists its values does not matter.
       for (RegistryValue& v : f.values)
         if (v.name == "CurrentCountryIndex") v.data = "5";
       return f;
     },
     kKept, std::nullopt, nullptr},
    {"TouchFLO 2D: an icon text longer than its value is cut to two characters", kWeatherTouchFlo2D, nullptr,
     [] { return HtcWeather(HtcWith(true, std::nullopt, "123456")); }, 12, HtcPicture(12), u"77\u00B0/57\u00B0"},
    {"user weather S: a cell right of the strip gives no icon", kWeatherUser, nullptr,
     [] { return UserWeather("S|40|25|14"); }, 40, std::nullopt, u"25\u00B0/14\u00B0"},
    {"user weather S: a negative cell gives no icon", kWeatherUser, nullptr, [] { return UserWeather("S|-1|25|14"); },
     -1, std::nullopt, u"25\u00B0/14\u00B0"},
    {"user weather: the value is gone (stops early)", kWeatherUser, [] { return UserWeather("S|3|25|14"); },
     [] { return NoWeatherData(); }, kKept, std::nullopt, nullptr},
    {"user weather C: an over-long text is cut at the value's 129 characters", kWeatherUser, nullptr,
     [] { return UserWeather("C|5|" + std::string(300, 'x')); }, 5, NumberPicture(5), nullptr},
    {"user weather P: a code that is no byte has no icon", kWeatherUser, nullptr,
     [] { return UserWeather("P|258|25|14"); }, 0, std::nullopt, nullptr},
    {"TouchFLO 3D: a damaged forecast cache", kWeatherTouchFlo3D,
     [] { return TouchFlo3DWeather(Flo3DWith(std::nullopt, std::nullopt)); },
     [] {
       Flo3DSpec f = Flo3DWith(std::nullopt, std::nullopt);
       // Starts with the text that opens an SQLite file and goes on with 4000 equal bytes, so the
       // damage lies in the contents and not in a missing file.
       f.damagedForecastDatabase = std::string("SQLite format 3") + std::string(4000, '\x5A');
       return TouchFlo3DWeather(f);
     },
     0, std::nullopt, nullptr},
    {"TouchFLO 3D: a damaged city database", kWeatherTouchFlo3D, nullptr,
     [] {
       Fixture f = TouchFlo3DWeather(Flo3DWith(std::nullopt, std::nullopt));
       // The first file is the city database. Without it the current city has no id, and the
       // intact forecast rows cannot be matched.
       f.files[0].bytes = "not a database at all, just text";
       return f;
     },
     0, std::nullopt, nullptr},
    {"TouchFLO 3D: no forecast cache", kWeatherTouchFlo3D,
     [] { return TouchFlo3DWeather(Flo3DWith(std::nullopt, std::nullopt)); },
     [] {
       Flo3DSpec f = Flo3DWith(std::nullopt, std::nullopt);
       // Unlike the sources that stop early when their data is missing, this one sets the icon
       // number to 0, so the good weather shown before is hidden.
       f.forecastDatabase = false;
       return TouchFlo3DWeather(f);
     },
     0, std::nullopt, nullptr},
    {"TouchFLO 3D: over-long cells are cut to 3 and 7 characters", kWeatherTouchFlo3D, nullptr,
     [] {
       Flo3DSpec f = Flo3DWith(std::nullopt, std::nullopt, false);
       // The cuts count characters of the text, sign included: 12345 becomes 123, 123456789
       // becomes 1234567, and -1234567890 becomes -123456, which has one digit fewer because of
       // the minus.
       f.rows = {{7, kToday.DayName(), 12345, 0, 0, 123456789, -1234567890}};
       return TouchFlo3DWeather(f);
     },
     123, std::nullopt, u"1234567\u00B0/-123456\u00B0"},
};

TEST_F(WeatherSources, BadDataShowsNoWeatherOrTheSourcesFallback) {
  for (const BadCase& c : kBad) {
    ClearWeather();
    Put(NoWeatherData());
    // Stays 0 for a case without good data.
    int32_t before = 0;
    if (c.good) {
      Put(c.good());
      Update(c.source);
      before = WeatherForecast.IconNumber.load();
      // If the good data showed nothing, a kept number would equal a hidden one and the case would
      // prove nothing.
      ASSERT_NE(before, 0) << c.what << ": the good data first";
      // The good update has just set 12 for its new icon. Another value is needed here to see
      // whether the bad update starts the fade-in again.
      LockAnimation.weatherAlpha = 32;
    }
    // Takes the good data away as well, or a source missing its bad data could still read the
    // earlier values and seem to work.
    Put(NoWeatherData());
    Put(c.bad());
    Update(c.source);
    if (HasFatalFailure()) return;
    // Turns the marker into the number the good update really left, so the table need not repeat
    // it.
    const int32_t want = c.iconNumber == kKept ? before : c.iconNumber;
    EXPECT_EQ(WeatherForecast.IconNumber.load(), want) << c.what;
    EXPECT_EQ(IsWeatherShown(), want != 0) << c.what;
    // Icon number 0 hides the weather whatever the drawn surfaces still hold.
    if (c.icon) {
      ExpectIcon(*c.icon, c.what);
    } else if (want != 0) {
      EXPECT_EQ(WeatherForecast.Icon.width, 0) << c.what;
    }
    if (c.text) ExpectText(c.text, c.what);
    if (c.iconNumber == kKept) {
      // A source that stopped early hands over empty surfaces: nothing is drawn, the alpha stays.
      EXPECT_EQ(WeatherForecast.Text.width, 0) << c.what;
      EXPECT_EQ(LockAnimation.weatherAlpha, 32) << c.what;
    }
    EXPECT_EQ(WeatherWorker.StagingInUse.load(), 0) << c.what;
  }
}

TEST_F(WeatherSources, AnOverLongUserTextIsCutWhereTheValueIsRead) {
  // The table above has the same data but a null text, which it leaves unchecked; here the cut
  // text itself is compared.
  Put(UserWeather("C|5|" + std::string(300, 'x')));
  Update(kWeatherUser);
  // The value is read with 129 characters at most: 125 of them follow "C|5|".
  ExpectText(std::u16string(125, u'x').c_str(), "the cut text");
}

// Fields count from 1, and a number below that reads the first field, as 0 and -3 show. A field
// past the end, an empty one between two commas and the one after a closing comma all give an
// empty text, so the caller cannot tell them apart.
TEST(WeatherLists, GetListFieldTakesTheNthCommaSeparatedField) {
  struct Case {
    const char16_t* list;
    int32_t n;
    const char16_t* field;
  } cases[] = {
      {u"a,b,c", 0, u"a"}, {u"a,b,c", 1, u"a"}, {u"a,b,c", 2, u"b"}, {u"a,b,c", 3, u"c"},
      {u"a,b,c", 4, u""},  {u"", 1, u""},       {u"a,,c", 2, u""},  {u"a,b,", 3, u""},
      {u"abc", -3, u"abc"},
  };
  for (const Case& c : cases) {
    WCHAR out[16];
    GetListField(c.list, c.n, out, 16);
    EXPECT_EQ(std::u16string(out), std::u16string(c.field)) << c.n;
  }
  // Four units hold three characters and the closing zero, so "abcdef" comes back as "abc", still
  // terminated.
  WCHAR small[4];
  GetListField(u"abcdef,g", 1, small, 4);
  EXPECT_EQ(std::u16string(small), u"abc") << "a field is cut to its buffer";
}

}  // namespace
