// LoadWeatherPanel and its forecast file reader.
#include "lockscreen/weather/weather_panel.h"

#include "library/number_helpers.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/weather/outside_values.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "platform/files/text_files.h"
#include "platform/kernel/errors.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"

namespace {

constexpr const WCHAR* kProgramKey = u"Software\\MarsWare\\WeatherPanel";
constexpr const WCHAR* kCitiesKey = u"Software\\MarsWare\\WeatherPanel\\Cities";
constexpr DWORD kMostCities = 11;
constexpr UINT kPathUnits = 130;  // "ProgramPath", 260 bytes
constexpr int kLineUnits = 260;   // a line is read with at most 259 characters
constexpr int32_t kBlockLines = 17;
// The lines of a day's block, counted from its day line (1).
constexpr int32_t kHighLine = 2;
constexpr int32_t kLowLine = 3;
constexpr int32_t kConditionLine = 6;
constexpr WCHAR kByteOrderMark = 0xFEFF;

// The city: the first sub-key whose "order" is 0 or missing; with eleven others the eleventh.
bool FindCity(WCHAR* city, DWORD units) {
  HKEY cities = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kCitiesKey, 0, KEY_READ, &cities) != ERROR_SUCCESS) return false;
  bool found = false;
  for (DWORD i = 0; i < kMostCities && !found; ++i) {
    DWORD length = units;
    if (RegEnumKeyExW(cities, i, city, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // The search reads eleven sub-keys at most: the eleventh stands when none had order 0.
    found = OutsideDword(cities, city, u"order") == 0 || i + 1 == kMostCities;
  }
  RegCloseKey(cities);
  return found;
}

// One line without its last character (the line end); false at the end of the file.
bool ReadLine(KFILE* file, WCHAR* line) {
  if (!fgetws(line, kLineUnits, file)) return false;
  size_t length = wcslen(line);
  if (length > 0) line[length - 1] = 0;
  return true;
}

int32_t NumberOf(const WCHAR* line) {
  int32_t value = 0;
  swscanf(line, u"%d", &value);
  return value;
}

// The temperatures with a missing one shown as "-"; with `toCelsius` the present ones are converted.
void DrawPanelTemperatures(const WeatherPanelDay& day, bool toCelsius) {
  const bool highThere = day.high != kWeatherPanelMissing, lowThere = day.low != kWeatherPanelMissing;
  const int32_t high = toCelsius && highThere ? FahrenheitToCelsius(day.high) : day.high;
  const int32_t low = toCelsius && lowThere ? FahrenheitToCelsius(day.low) : day.low;
  WCHAR text[64];
  if (!highThere && !lowThere) StringCchPrintfW(text, 64, u"-/-");
  else if (!highThere) StringCchPrintfW(text, 64, u"-/%d\u00B0", low);
  else if (!lowThere) StringCchPrintfW(text, 64, u"%d\u00B0/-", high);
  else StringCchPrintfW(text, 64, u"%d\u00B0/%d\u00B0", high, low);
  DrawWeatherText(text);
}

}  // namespace

WeatherPanelRead ReadWeatherPanelForecast(const WCHAR* path, int32_t today, WeatherPanelDay* out) {
  KFILE* file = _wfopen(path, u"r");
  if (!file) return WeatherPanelRead::NoFile;
  WCHAR line[kLineUnits];
  WeatherPanelRead result = WeatherPanelRead::NoToday;
  bool first = true;
  while (ReadLine(file, line)) {
    // The file may begin with a byte-order mark.
    const WCHAR* dayLine = first && line[0] == kByteOrderMark ? line + 1 : line;
    first = false;
    if (NumberOf(dayLine) != today) {
      bool whole = true;
      for (int32_t i = 1; i < kBlockLines && whole; ++i) whole = ReadLine(file, line);
      if (!whole) break;
      continue;
    }
    WeatherPanelDay day;
    bool whole = true;
    for (int32_t n = 2; n <= kBlockLines && whole; ++n) {
      whole = ReadLine(file, line);
      if (!whole) break;
      if (n == kHighLine) day.high = NumberOf(line);
      if (n == kLowLine) day.low = NumberOf(line);
      if (n == kConditionLine) day.code = NumberOf(line);
    }
    if (whole) {
      *out = day;
      result = WeatherPanelRead::Found;
    }
    break;
  }
  fclose(file);
  return result;
}

void LoadWeatherPanel() {
  WCHAR city[MAX_PATH];
  if (!FindCity(city, MAX_PATH)) return;

  SYSTEMTIME now{};
  GetLocalTime(&now);
  DATE date = 0;
  SystemTimeToVariantTime(&now, &date);
  const int32_t today = static_cast<int32_t>(date);

  WCHAR programPath[kPathUnits];
  ReadOutsideString(HKEY_CURRENT_USER, kProgramKey, u"ProgramPath", programPath, kPathUnits);
  const DWORD units = (OutsideDword(HKEY_CURRENT_USER, kProgramKey, u"options") >> 5) & 0x7;
  const bool toCelsius =
      units == 4 || (units == 1 && OutsideDword(HKEY_CURRENT_USER, kProgramKey, u"customConversions") == 1);

  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\data\\%s-forecast", programPath, city))) return;
  WeatherPanelDay day;
  switch (ReadWeatherPanelForecast(path, today, &day)) {
    case WeatherPanelRead::NoFile:
      return;
    case WeatherPanelRead::NoToday:
      WeatherForecast.IconNumber.store(0, std::memory_order_relaxed);
      return;
    case WeatherPanelRead::Found:
      break;
  }
  const int32_t icon = MapWeatherCode(day.code);
  DrawPanelTemperatures(day, toCelsius);
  LoadWeatherNumberPicture(icon);
  PlaceSinglePicture(false);
  WeatherForecast.IconNumber.store(icon, std::memory_order_relaxed);
}
