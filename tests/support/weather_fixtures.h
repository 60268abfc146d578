// The test data of the seven weather sources, made here from what the lock screen reads of
// each outside program: its registry values, its forecast text file and its two SQLite
// databases. A fixture is a list of registry writes and files (databases as their bytes),
// applied to a phone through its control commands and its file tree; it first removes what
// any earlier fixture of the same source left.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace weather_fixtures {

// One `reg set KEY NAME TYPE DATA` (TYPE dword, sz0 or binary).
struct RegistryValue {
  std::string key;
  std::string name;
  std::string type;
  std::string data;
};

struct FixtureFile {
  std::string devicePath;  // "\Windows\2330fc3c_manila"
  std::string bytes;
};

struct Fixture {
  std::vector<std::string> clearedKeys;   // deleted first, with their sub-keys
  std::vector<std::pair<std::string, std::string>> clearedValues;  // (key, value name) deleted first
  std::vector<std::string> removedFiles;  // device paths removed first
  std::vector<RegistryValue> values;
  std::vector<FixtureFile> files;
};

// The phone's day the data is for.
struct Today {
  int year = 2024;
  int month = 1;
  int day = 18;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday; 18 January 2024 is a Thursday
  static Today At(int64_t localWallMs);      // the day of a wall-clock time (ms since 1601)
  Today Next() const;                        // the following day
  std::string Compact() const;               // "yyyyMMdd"
  std::string Slashed() const;               // "yyyy/MM/dd"
  std::string ShortDayName() const;          // "Thu"
  std::string DayName() const;               // "Thursday"
  int32_t OleDay() const;                    // whole days since 30 December 1899
  int64_t LocalWallMs(int hour) const;       // that hour of the day, in ms since 1601 (the manual clock's)
  std::string Iso(int hour) const;           // "yyyy-MM-ddTHH:00:00"
};

// ---- Spb Weather (1): day lists under its settings key ----
struct SpbEntry {
  std::string date;  // "fd=", yyyyMMdd
  int high = 0;      // "thi="
  int low = 0;       // "tlo="
  int cell = 0;      // "sc=", the condition cell of weather.png
  int unitCode = 513;  // "un=": up to 513 Celsius, from 514 Fahrenheit
  int hour = 12;     // "fhr="
};
struct SpbSpec {
  int client = 2;            // bits 8-11 of "Views Options"
  bool fahrenheit = false;   // "Units"
  uint32_t cityId = 4711;
  int cityKey = 3;           // Cities\N that holds the city (others before it hold other ids)
  std::vector<SpbEntry> entries;  // Day0, Day1, ...
};
Fixture SpbWeather(const SpbSpec& spec);

// ---- Weather Panel (2): a city list and a UTF-16 forecast file of 17-line day blocks ----
struct PanelDay {
  int32_t dayNumber = 0;  // the OLE day the block is for
  int high = 0;           // -9999 for none
  int low = 0;
  int code = 0;
};
struct PanelCity {
  std::string name;
  std::optional<uint32_t> order;  // missing: no "order" value
};
struct PanelSpec {
  std::vector<PanelCity> cities = {{"Oslo", 0}};
  std::string programPath = "\\Program Files\\WeatherPanel";
  uint32_t options = 0;            // bits 5-7: the units
  std::optional<uint32_t> customConversions;
  std::string forecastCity = "Oslo";  // whose file is written
  std::vector<PanelDay> days;
  bool byteOrderMark = true;
  bool writeFile = true;
};
Fixture WeatherPanel(const PanelSpec& spec);
// A forecast file's bytes (UTF-16 LE, CR LF lines).
std::string WeatherPanelFile(const std::vector<PanelDay>& days, bool byteOrderMark);

// ---- Pocket Weather (3): "|"-separated day values of the home city ----
struct PocketDay {
  std::string valueName = "WD001";
  std::string date;  // yyyy/MM/dd
  std::string high;  // as the program writes them ("20.5")
  std::string low;
  int code = 0;
};
struct PocketSpec {
  uint32_t temperatureUnits = 0;  // nonzero: Fahrenheit
  uint32_t homeCity = 0;          // the city code is "CityCode<homeCity + 1>"
  std::string cityCode = "NOXX0029";
  std::vector<PocketDay> days;
};
Fixture PocketWeather(const PocketSpec& spec);

// ---- HTC Home (4) and TouchFLO 2D (6): five forecast keys ----
struct HtcDay {
  std::string dayCode;  // "Thu"
  std::string icon;     // "12"
  std::string high;
  std::string low;
};
struct HtcSpec {
  bool touchFlo2D = false;
  std::optional<uint32_t> celsius = 0;
  uint32_t country = 1;          // TouchFLO 2D's "CurrentCountryIndex"
  std::vector<HtcDay> forecasts;  // Forecast0 ...; fewer than five leave the later keys missing
};
Fixture HtcWeather(const HtcSpec& spec);

// ---- the user weather value (5) ----
Fixture UserWeather(const std::string& value);

// ---- TouchFLO 3D (7): the city list, the city database and the forecast cache ----
struct Flo3DCity {
  std::string accuweatherCode;
  int64_t id = 0;
};
struct Flo3DRow {
  int64_t cityId = 0;
  std::string dayOfWeek;  // "Thursday"
  int conditionIcon = 0;
  int highF = 0, lowF = 0, highC = 0, lowC = 0;
};
struct Flo3DSpec {
  std::string cityList = "EUR|NO|OSLO,EUR|SE|STOCKHOLM";
  uint32_t currentCity = 1;
  std::optional<uint32_t> fahrenheit;  // "Weather.Fahrenheit"
  std::optional<uint32_t> celsius;     // "Weather.Celsius"
  std::vector<Flo3DCity> cities = {{"EUR|NO|OSLO", 12}, {"EUR|SE|STOCKHOLM", 7}};
  std::vector<Flo3DRow> rows;
  bool cityDatabase = true;
  bool forecastDatabase = true;
  std::string damagedForecastDatabase;  // when set, these bytes stand in for the forecast cache
};
Fixture TouchFlo3DWeather(const Flo3DSpec& spec);
// The two databases' bytes, as files of the programs' own layout.
std::string ManilaCityDatabase(const std::vector<Flo3DCity>& cities);
std::string ForecastCacheDatabase(const std::vector<Flo3DRow>& rows);

// ---- the condition pictures, made for the tests: each a known colour and size, its first
// pixel the colour key (black), which the lock screen leaves out when it draws the picture ----
inline constexpr uint32_t kWeatherKeyRgb = 0x000000;
struct PictureLook {
  int width = 0;
  int height = 0;
  uint32_t rgb = 0;  // exact in RGB565 and RGB555
};
PictureLook NumberPicture(int iconNumber);  // gfx\weather\N.png
PictureLook HtcPicture(int iconNumber);     // gfx\weather\HH_WEATHER_NN.png (two digits)
PictureLook HtcShortNamePicture(int iconNumber);  // gfx\weather\HH_WEATHER_N.png, 1 to 9 (another colour)
PictureLook StripCell(int cell);            // cell k of gfx\weather\weather.png
inline constexpr int kStripCellWidth = 10;
// Every picture above under the install folder's gfx\weather.
Fixture WeatherPictures(const std::string& installFolder = "\\Program Files\\Kelo");

// Clears what every source's fixture writes.
Fixture NoWeatherData();

// Applies the fixture: `ctl` runs one control command (failing the test when it must succeed
// and does not); files go under the phone's file tree at `fsRoot` on the host.
using CtlFunction = std::function<void(const std::vector<std::string>& args, bool mustSucceed)>;
void Apply(const Fixture& fixture, const CtlFunction& ctl, const std::string& fsRoot);

// The host path of a device path under the file tree (no case folding: the generator's own paths).
std::string HostPathUnder(const std::string& fsRoot, const std::string& devicePath);

}  // namespace weather_fixtures
