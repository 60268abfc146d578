// The weather sources' test data.
#include "tests/support/weather_fixtures.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/utf.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"

namespace weather_fixtures {
namespace {

// The index is Today's dayOfWeek, with 0 for Sunday.
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1 January 1970 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // counted year, where it shifts no other month.
  y -= m <= 2;
  // An era is 400 years. Division truncates towards zero, so 399 is taken off a negative year to
  // round down: year -1 falls in era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Months are numbered from March as 0, and (153 * month + 2) / 5 gives the days before each: May
  // is 2, and 308 / 5 = 61, the 31 days of March and 30 of April.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make 400 years, and 719468 days lead from 1 March of year 0 to 1 January 1970.
  // That January date counts as year 1969, era 4, day 135080 of the era: 584388 + 135080 - 719468
  // = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same eras and years that begin in March.
void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The leap days are taken out before dividing by 365. On an era's last day, 146096, this gives
  // (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400, a year outside the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Turns the day of the year back into a month from March: day 61 gives 307 / 153 = 2, which is
  // May. Months 10 and 11 are January and February, which belong to the next civil year, hence the
  // year's correction at the end.
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

std::string Two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

RegistryValue Dword(const std::string& key, const std::string& name, uint32_t value) {
  return {key, name, "dword", std::to_string(value)};
}
RegistryValue Text(const std::string& key, const std::string& name, const std::string& value) {
  return {key, name, "sz0", value};
}

// A database made with the installed library in a temporary folder, read back as bytes.
std::string MakeDatabase(const std::function<void(sqlite3*)>& fill) {
  std::string folder = testing_support::MakeTempFolder("weather-db");
  std::string file = folder + "/db";
  sqlite3* db = nullptr;
  std::string bytes;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    fill(db);
    // The file is read only after the database is closed, when all that was inserted has been
    // written to it.
    sqlite3_close(db);
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes = s.str();
  } else {
    // A failed open can still leave a handle that has to be closed; the result is then an empty
    // text.
    sqlite3_close(db);
  }
  testing_support::RemoveFolder(folder);
  return bytes;
}

void Run(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// One insert with its values bound in order (texts and integers).
struct Bound {
  bool isText;
  std::string text;
  int64_t number;
};
// The values must stand in the order of the statement's question marks. A statement that cannot be
// prepared, for want of its table for example, adds no row.
void Insert(sqlite3* db, const char* sql, const std::vector<Bound>& values) {
  sqlite3_stmt* step = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &step, nullptr) != SQLITE_OK) return;
  int i = 1;
  for (const Bound& v : values) {
    // Parameters are numbered from 1. SQLITE_TRANSIENT makes the library take its own copy of the
    // text.
    if (v.isText) sqlite3_bind_text(step, i++, v.text.c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_int64(step, i++, v.number);
  }
  sqlite3_step(step);
  // The statement must be finalized here, because sqlite3_close refuses to close a database that
  // still has one.
  sqlite3_finalize(step);
}
Bound T(const std::string& s) { return {true, s, 0}; }
Bound N(int64_t n) { return {false, "", n}; }

// The low byte goes first whatever the host's byte order. No byte-order mark is added; a caller
// that wants one puts it into the text.
std::string Utf16Le(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

const char* kSpbKey = "HKCU\\Software\\Spb Software House\\Spb Weather";
const char* kPanelKey = "HKCU\\Software\\MarsWare\\WeatherPanel";
const char* kPanelFolder = "\\Program Files\\WeatherPanel";
const char* kPocketKey = "HKCU\\Software\\SBSH\\PocketWeather";
const char* kHtcHomeKey = "HKLM\\Software\\HTC\\HTCHome\\Weather";
const char* kManila2DKey = "HKLM\\Software\\HTC\\Manila2D\\Weather";
// This key holds the program's own settings too, so the fixtures delete only its UserWeather value
// and never the whole key.
const char* kConfigKey = "HKCU\\Software\\Dovra\\Kelo";
const char* kManilaKey = "HKCU\\Software\\HTC\\Manila";
const char* kCityDatabase = "\\Windows\\2330fc3c_manila";
const char* kForecastDatabase = "\\Application Data\\HTC\\databases\\forecast_cache.db";

}  // namespace

// Takes local milliseconds since 1 January 1601; the division drops the time of day. For 0 the day
// number is -134774, whose remainder by 7 is -3, and (-3 + 7 + 4) % 7 = 1, a Monday. Adding 7
// keeps the remainder from being negative before 1970.
Today Today::At(int64_t localWallMs) {
  Today t;
  const int64_t days = localWallMs / 86400000LL + DaysFromCivil(1601, 1, 1);
  CivilFromDays(days, &t.year, &t.month, &t.day);
  t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
  return t;
}

// Going through the day number carries over month ends, leap days and year ends: 31 December 2024
// becomes 1 January 2025.
Today Today::Next() const {
  Today t;
  CivilFromDays(DaysFromCivil(year, month, day) + 1, &t.year, &t.month, &t.day);
  t.dayOfWeek = (dayOfWeek + 1) % 7;
  return t;
}
std::string Today::Compact() const { return std::to_string(year) + Two(month) + Two(day); }
std::string Today::Slashed() const { return std::to_string(year) + "/" + Two(month) + "/" + Two(day); }
std::string Today::DayName() const { return kDayNames[dayOfWeek % 7]; }
std::string Today::ShortDayName() const { return DayName().substr(0, 3); }
// The inverse of At for a full hour of this day: At drops the hour again and gives back the same
// date.
int64_t Today::LocalWallMs(int hour) const {
  return (DaysFromCivil(year, month, day) - DaysFromCivil(1601, 1, 1)) * 86400000LL + hour * 3600000LL;
}
std::string Today::Iso(int hour) const {
  return std::to_string(year) + "-" + Two(month) + "-" + Two(day) + "T" + Two(hour) + ":00:00";
}
// Day 0 is 30 December 1899, so 1 January 1900 is 2 and 1 January 1970 is 25569.
int32_t Today::OleDay() const { return static_cast<int32_t>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30)); }

// ---- Spb Weather ----

Fixture SpbWeather(const SpbSpec& spec) {
  // Like the other fixture makers, this only lists what to clear and write; the phone changes when
  // Apply carries the list out.
  Fixture f;
  f.clearedKeys = {kSpbKey};
  const std::string settings = std::string(kSpbKey) + "\\Settings";
  // The other bits of the two values are the program's own: the reader takes only its bits.
  f.values.push_back(Dword(settings, "Views Options", (static_cast<uint32_t>(spec.client) << 8) | 0x1003));
  // Only the lowest bit differs between the two units.
  f.values.push_back(Dword(settings, "Units", spec.fahrenheit ? 0x31 : 0x30));
  f.values.push_back(
      Dword(settings + "\\Clients\\Spb Weather\\" + std::to_string(spec.client), "City ID", spec.cityId));
  // Cities before the chosen one hold other cities, with a day of their own that must not count.
  for (int i = 0; i < spec.cityKey; ++i) {
    const std::string key = settings + "\\Cities\\" + std::to_string(i);
    // With city ID 5 under key 2, keys 0 and 1 get the IDs 105 and 106, so a reader has to find
    // the city by its ID and not take the first key.
    f.values.push_back(Dword(key, "ID", spec.cityId + 100 + static_cast<uint32_t>(i)));
    // The other cities carry the first entry's date with 99 and -99 degrees, so a reading from the
    // wrong city shows at once.
    if (!spec.entries.empty())
      f.values.push_back(Text(key, "Day0", "fd=" + spec.entries[0].date + ";thi=99;tlo=-99;sc=30;un=513;fhr=14;"));
  }
  const std::string city = settings + "\\Cities\\" + std::to_string(spec.cityKey);
  f.values.push_back(Dword(city, "ID", spec.cityId));
  // The value names count the entries from Day0 in the order given; which day an entry is for
  // stands only in its fd field.
  for (size_t i = 0; i < spec.entries.size(); ++i) {
    const SpbEntry& e = spec.entries[i];
    f.values.push_back(Text(city, "Day" + std::to_string(i),
                            "fd=" + e.date + ";thi=" + std::to_string(e.high) + ";tlo=" + std::to_string(e.low) +
                                ";sc=" + std::to_string(e.cell) + ";un=" + std::to_string(e.unitCode) +
                                ";fhr=" + std::to_string(e.hour) + ";"));
  }
  return f;
}

// ---- Weather Panel ----

std::string WeatherPanelFile(const std::vector<PanelDay>& days, bool byteOrderMark) {
  std::u16string text;
  if (byteOrderMark) text.push_back(0xFEFF);
  // Every line ends in CR LF, the file's last one included.
  auto line = [&text](const std::string& s) { text += base::Utf8ToUtf16(s) + u"\r\n"; };
  for (const PanelDay& d : days) {
    line(std::to_string(d.dayNumber));  // 1 the day
    line(std::to_string(d.high));       // 2 high
    line(std::to_string(d.low));        // 3 low
    line("81");                         // 4 humidity
    line("1013");                       // 5 pressure
    line(std::to_string(d.code));       // 6 condition
    line("Partly cloudy");              // 7 the condition's text
    for (int i = 8; i <= 17; ++i) line("wind " + std::to_string(i));
  }
  return Utf16Le(text);
}

Fixture WeatherPanel(const PanelSpec& spec) {
  Fixture f;
  f.clearedKeys = {kPanelKey};
  // The default folder is removed even when the spec's program path lies elsewhere, so no forecast
  // of an earlier fixture stays behind in it.
  f.removedFiles = {kPanelFolder};
  const std::string cities = std::string(kPanelKey) + "\\Cities";
  for (const PanelCity& c : spec.cities) {
    const std::string key = cities + "\\" + c.name;
    f.values.push_back(Text(key, "name", c.name));
    // An order that is not given leaves the value out altogether, which is a different case for
    // the reader than an order of 0.
    if (c.order) f.values.push_back(Dword(key, "order", *c.order));
  }
  f.values.push_back(Text(kPanelKey, "ProgramPath", spec.programPath));
  f.values.push_back(Dword(kPanelKey, "options", spec.options));
  if (spec.customConversions) f.values.push_back(Dword(kPanelKey, "customConversions", *spec.customConversions));
  // Without the file the registry still names the program's folder and cities, which gives the
  // case of a forecast that is missing.
  if (spec.writeFile)
    f.files.push_back({spec.programPath + "\\data\\" + spec.forecastCity + "-forecast",
                       WeatherPanelFile(spec.days, spec.byteOrderMark)});
  return f;
}

// ---- Pocket Weather ----

Fixture PocketWeather(const PocketSpec& spec) {
  Fixture f;
  f.clearedKeys = {kPocketKey};
  f.values.push_back(Dword(kPocketKey, "TemperatureUnits", spec.temperatureUnits));
  f.values.push_back(Dword(kPocketKey, "HomeCity", spec.homeCity));
  // HomeCity counts from 0 but the CityCode names count from 1: home city 0 has its code in
  // CityCode1, and the other city then takes CityCode2.
  f.values.push_back(Text(kPocketKey, "CityCode" + std::to_string(spec.homeCity + 1), spec.cityCode));
  // Another city with today's day too, which must not be read.
  f.values.push_back(Text(kPocketKey, "CityCode" + std::to_string(spec.homeCity + 2), "SEXX0019"));
  const std::string other = std::string(kPocketKey) + "\\SEXX0019";
  const std::string city = std::string(kPocketKey) + "\\" + spec.cityCode;
  f.values.push_back(Dword(city, "Updated", 1));  // the city's key exists even without days
  for (const PocketDay& d : spec.days) {
    // date | high | low | humidity | wind | pressure | sunrise | sunset | condition | text
    f.values.push_back(Text(city, d.valueName,
                            d.date + "|" + d.high + "|" + d.low + "|80|5|1013|08:12|16:02|" + std::to_string(d.code) +
                                "|Cloudy"));
    // The other city has the same value names and dates, so only its -40 and -41 degrees tell that
    // the wrong key was read.
    f.values.push_back(Text(other, d.valueName, d.date + "|-40|-41|80|5|1013|08:12|16:02|1|Sunny"));
  }
  return f;
}

// ---- HTC Home and TouchFLO 2D ----

Fixture HtcWeather(const HtcSpec& spec) {
  Fixture f;
  const std::string root = spec.touchFlo2D ? kManila2DKey : kHtcHomeKey;
  f.clearedKeys = {root};
  const std::string settings = root + "\\Settings";
  f.values.push_back(Dword(settings, "Units", 1));  // a value of the program's own
  // Written only when the spec gives it, so that a missing value can be tested apart from 0.
  if (spec.celsius) f.values.push_back(Dword(settings, "Celsius", *spec.celsius));
  if (spec.touchFlo2D) f.values.push_back(Dword(settings, "CurrentCountryIndex", spec.country));
  // For TouchFLO 2D, country 3 and forecast 0 give the root followed by \3\Forecast0. HTC Home has
  // no country level, so there the country is ignored and the key is \Forecast0.
  auto forecastKey = [&](uint32_t country, size_t n) {
    return spec.touchFlo2D ? root + "\\" + std::to_string(country) + "\\Forecast" + std::to_string(n)
                           : root + "\\Forecast" + std::to_string(n);
  };
  for (size_t n = 0; n < spec.forecasts.size(); ++n) {
    const HtcDay& d = spec.forecasts[n];
    const std::string key = forecastKey(spec.country, n);
    f.values.push_back(Text(key, "DayCode", d.dayCode));
    f.values.push_back(Text(key, "Icon", d.icon));
    f.values.push_back(Text(key, "HighTemp", d.high));
    f.values.push_back(Text(key, "LowTemp", d.low));
    // Another country's forecast for the same day, which must not be read.
    if (spec.touchFlo2D) {
      // The next country's forecast has the same day code but 120 and 110 degrees, so ignoring
      // CurrentCountryIndex shows in the result.
      const std::string other = forecastKey(spec.country + 1, n);
      f.values.push_back(Text(other, "DayCode", d.dayCode));
      f.values.push_back(Text(other, "Icon", "1"));
      f.values.push_back(Text(other, "HighTemp", "120"));
      f.values.push_back(Text(other, "LowTemp", "110"));
    }
  }
  return f;
}

// ---- the user weather value ----

Fixture UserWeather(const std::string& value) {
  // Nothing is cleared first: the set replaces an earlier UserWeather, and the other settings
  // under the key stay.
  Fixture f;
  f.values.push_back(Text(kConfigKey, "UserWeather", value));
  return f;
}

// ---- TouchFLO 3D ----

std::string ManilaCityDatabase(const std::vector<Flo3DCity>& cities) {
  return MakeDatabase([&cities](sqlite3* db) {
    Run(db, "CREATE TABLE cities (id INTEGER PRIMARY KEY, accuweatherCode TEXT, name TEXT, country TEXT);");
    for (const Flo3DCity& c : cities)
      Insert(db, "INSERT INTO cities (id, accuweatherCode, name, country) VALUES (?, ?, ?, ?);",
             {N(c.id), T(c.accuweatherCode), T("City " + std::to_string(c.id)), T("XX")});
  });
}

std::string ForecastCacheDatabase(const std::vector<Flo3DRow>& rows) {
  return MakeDatabase([&rows](sqlite3* db) {
    // A row names its day only by the dayOfWeek text, with no date, and holds its temperatures in
    // both units, so the reader has to pick the columns that fit the unit setting.
    Run(db,
        "CREATE TABLE forecastPoints (cityId INTEGER, dayOfWeek TEXT, conditionIcon INTEGER, highF INTEGER, "
        "lowF INTEGER, highC INTEGER, lowC INTEGER, updated INTEGER);");
    for (const Flo3DRow& r : rows)
      Insert(db,
             "INSERT INTO forecastPoints (cityId, dayOfWeek, conditionIcon, highF, lowF, highC, lowC, updated) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
             {N(r.cityId), T(r.dayOfWeek), N(r.conditionIcon), N(r.highF), N(r.lowF), N(r.highC), N(r.lowC),
              N(1705564800)});
  });
}

Fixture TouchFlo3DWeather(const Flo3DSpec& spec) {
  Fixture f;
  f.clearedKeys = {kManilaKey};
  // Both databases are removed even when the spec leaves one out; otherwise a file from an earlier
  // fixture would stand in for the missing one.
  f.removedFiles = {kCityDatabase, kForecastDatabase};
  f.values.push_back(Text(kManilaKey, "Weather.CityList", spec.cityList));
  f.values.push_back(Dword(kManilaKey, "Weather.CurrentCity", spec.currentCity));
  // The two unit values are independent, so a test can write either, both or neither.
  if (spec.fahrenheit) f.values.push_back(Dword(kManilaKey, "Weather.Fahrenheit", *spec.fahrenheit));
  if (spec.celsius) f.values.push_back(Dword(kManilaKey, "Weather.Celsius", *spec.celsius));
  if (spec.cityDatabase) f.files.push_back({kCityDatabase, ManilaCityDatabase(spec.cities)});
  // Damaged bytes take precedence: when they are given, no sound forecast database is built,
  // whatever forecastDatabase says.
  if (!spec.damagedForecastDatabase.empty()) f.files.push_back({kForecastDatabase, spec.damagedForecastDatabase});
  else if (spec.forecastDatabase) f.files.push_back({kForecastDatabase, ForecastCacheDatabase(spec.rows)});
  return f;
}

// ---- the pictures ----

PictureLook NumberPicture(int n) { return {20 + n % 5, 16, (static_cast<uint32_t>(n * 8 & 0xF8) << 16) | 0x4080}; }
// The red byte is the number times 8 cut to its upper five bits, as many as a 16-bit pixel keeps:
// 3 gives 0x18. From 32 on the reds start again at 0.
PictureLook HtcPicture(int n) { return {24, 18, (static_cast<uint32_t>(n * 8 & 0xF8) << 16) | 0xC010}; }
// Differs from HtcPicture only in its green, which tells which of the two file names a picture was
// loaded from.
PictureLook HtcShortNamePicture(int n) { return {24, 18, (static_cast<uint32_t>(n * 8 & 0xF8) << 16) | 0x6010}; }
PictureLook StripCell(int k) { return {kStripCellWidth, 12, (static_cast<uint32_t>(k * 8 & 0xF8) << 16) | 0x20F8}; }

namespace {
// The lock screen draws weather pictures keyed: the first pixel is left out wherever its
// colour stands, so each test picture's first pixel is the key (black) and the rest its colour.
std::string KeyedPng(const PictureLook& look) {
  return picture_files::MakePng(picture_files::PngSpec{look.width, look.height}, [&look](int x, int y) {
    return 0xFF000000u | (x == 0 && y == 0 ? kWeatherKeyRgb : look.rgb);
  });
}
}  // namespace

Fixture WeatherPictures(const std::string& installFolder) {
  Fixture f;
  const std::string folder = installFolder + "\\gfx\\weather\\";
  for (int n = 0; n < 48; ++n) {
    f.files.push_back({folder + std::to_string(n) + ".png", KeyedPng(NumberPicture(n))});
    f.files.push_back({folder + "HH_WEATHER_" + Two(n) + ".png", KeyedPng(HtcPicture(n))});
    // Numbers 1 to 9 also exist without the leading zero, so HH_WEATHER_03.png and
    // HH_WEATHER_3.png stand side by side with different colours.
    if (n >= 1 && n <= 9) f.files.push_back({folder + "HH_WEATHER_" + std::to_string(n) + ".png", KeyedPng(HtcShortNamePicture(n))});
  }
  const int height = StripCell(0).height;
  f.files.push_back({folder + "weather.png",
                     picture_files::MakePng(picture_files::PngSpec{31 * kStripCellWidth, height}, [](int x, int y) {
                       // Each cell's first pixel is the key of the cell cut out of the strip.
                       return 0xFF000000u | (x % kStripCellWidth == 0 && y == 0 ? kWeatherKeyRgb
                                                                               : StripCell(x / kStripCellWidth).rgb);
                     })});
  return f;
}

// Clears the traces of every source above, so that a test can start from a phone without weather,
// whatever ran before.
Fixture NoWeatherData() {
  Fixture f;
  f.clearedKeys = {kSpbKey, kPanelKey, kPocketKey, kHtcHomeKey, kManila2DKey, kManilaKey};
  f.clearedValues = {{kConfigKey, "UserWeather"}};
  f.removedFiles = {kPanelFolder, kCityDatabase, kForecastDatabase};
  return f;
}

// No separator is put between the two parts, so the device path must begin with a backslash:
// "/t/fs" and "\Windows\a" give "/t/fs/Windows/a".
std::string HostPathUnder(const std::string& fsRoot, const std::string& devicePath) {
  std::string path = fsRoot;
  for (char c : devicePath) path.push_back(c == '\\' ? '/' : c);
  return path;
}

// Everything is removed before anything is written, because a fixture often clears the very keys
// and folders it then fills. The deletes pass false to ctl, as their keys may not exist, and the
// sets pass true.
void Apply(const Fixture& fixture, const CtlFunction& ctl, const std::string& fsRoot) {
  for (const std::string& key : fixture.clearedKeys) ctl({"reg", "delete", key}, false);
  for (const auto& [key, name] : fixture.clearedValues) ctl({"reg", "delete", key, name}, false);
  for (const std::string& file : fixture.removedFiles) {
    // Taking the error code keeps a failed removal from throwing; a path that does not exist is no
    // error. A whole folder goes as well as a single file.
    std::error_code ec;
    std::filesystem::remove_all(HostPathUnder(fsRoot, file), ec);
  }
  for (const RegistryValue& v : fixture.values) ctl({"reg", "set", v.key, v.name, v.type, v.data}, true);
  for (const FixtureFile& file : fixture.files) {
    std::filesystem::path host(HostPathUnder(fsRoot, file.devicePath));
    // Opening a file for writing does not create its folders, so they are made first.
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary | std::ios::trunc).write(file.bytes.data(),
                                                                  static_cast<std::streamsize>(file.bytes.size()));
  }
}

}  // namespace weather_fixtures
