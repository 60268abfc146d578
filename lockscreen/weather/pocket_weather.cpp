// LoadPocketWeather.
#include "lockscreen/weather/pocket_weather.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "library/number_helpers.h"
#include "lockscreen/weather/list_field.h"
#include "lockscreen/weather/outside_values.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

// Finds the home city's entry for today in Pocket Weather's registry values and shows its
// temperatures and condition. The program key gives the unit and the home city's number, that
// number leads to a city code, and the code names the subkey holding the day values. Those are
// tried under several name patterns until one contains today's date, and its fields are then split
// out by number. Missing keys leave the display untouched; a city without an entry for today sets
// the icon number to 0.
constexpr const WCHAR* kProgramKey = u"Software\\SBSH\\PocketWeather";
constexpr UINT kCityCodeUnits = 15;  // at most 30 bytes
constexpr UINT kDayUnits = 130;      // 260 bytes
// Field numbers count from 1, as GetSeparatedField does, so field 2 is the text after the first
// "|".
constexpr int32_t kHighField = 2;
constexpr int32_t kLowField = 3;
constexpr int32_t kConditionField = 9;

// The day value names in the order they are tried: WD001..WD009, WD010..WD099, WD1..WD100.
bool DayValueName(int32_t attempt, WCHAR* name) {
  if (attempt < 9) return SUCCEEDED(StringCchPrintfW(name, 16, u"WD00%d", attempt + 1));
  if (attempt < 99) return SUCCEEDED(StringCchPrintfW(name, 16, u"WD0%d", attempt + 1));
  // Attempt 99 gives WD1 and attempt 198 gives WD100; the next one returns false and ends the
  // caller's loop.
  if (attempt < 199) return SUCCEEDED(StringCchPrintfW(name, 16, u"WD%d", attempt - 98));
  return false;
}

// Half a degree up, truncated toward zero (20.5 shows 21, -3.7 shows -3); held at the int range.
int32_t RoundedCelsius(double value) {
  double x = value + 0.5;
  // NaN and values outside the range are caught before the cast, which is undefined for them.
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (x <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

double FieldNumber(const WCHAR* value, int32_t field) {
  WCHAR text[kDayUnits];
  GetSeparatedField(value, u'|', field, text, kDayUnits);
  // A missing field or one that is no number leaves this 0.
  float number = 0;
  swscanf(text, u"%f", &number);
  return number;
}

}  // namespace

void LoadPocketWeather() {
  if (!OutsideKeyExists(HKEY_CURRENT_USER, kProgramKey)) return;
  const DWORD fahrenheit = OutsideDword(HKEY_CURRENT_USER, kProgramKey, u"TemperatureUnits");
  const DWORD homeCity = OutsideDword(HKEY_CURRENT_USER, kProgramKey, u"HomeCity");
  WCHAR name[16];
  // HomeCity counts from 0 and the value names from 1, so 0, also the result for a missing value,
  // reads CityCode1.
  StringCchPrintfW(name, 16, u"CityCode%d", static_cast<int32_t>(homeCity + 1));
  WCHAR code[kCityCodeUnits];
  ReadOutsideString(HKEY_CURRENT_USER, kProgramKey, name, code, kCityCodeUnits);
  WCHAR cityKey[MAX_PATH];
  if (FAILED(StringCchPrintfW(cityKey, MAX_PATH, u"%s\\%s", kProgramKey, code))) return;
  if (!OutsideKeyExists(HKEY_CURRENT_USER, cityKey)) return;

  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR today[24] = {};
  // The closing "|" is part of the searched text, so the date matches only where a separator
  // follows it.
  GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &now, u"yyyy/MM/dd|", today, 24);

  WCHAR day[kDayUnits];
  bool found = false;
  // An empty `today` would be found in any text by wcsstr, so without the today[0] test a failed
  // date format would accept the first day value.
  for (int32_t attempt = 0; !found && DayValueName(attempt, name); ++attempt)
    found = ReadOutsideString(HKEY_CURRENT_USER, cityKey, name, day, kDayUnits) && today[0] && wcsstr(day, today);
  if (!found) {
    WeatherForecast.IconNumber.store(0, std::memory_order_relaxed);
    return;
  }

  const double high = FieldNumber(day, kHighField), low = FieldNumber(day, kLowField);
  // The stored condition is mapped first; the picture and IconNumber both use the mapped number.
  const int32_t icon = MapWeatherCode(SeparatedNumber(day, u'|', kConditionField));
  // The values are taken as Celsius, so 20 is drawn as 68 when Fahrenheit is set.
  if (fahrenheit) DrawTemperatures(CelsiusToFahrenheit(high), CelsiusToFahrenheit(low));
  else DrawTemperatures(RoundedCelsius(high), RoundedCelsius(low));
  LoadWeatherNumberPicture(icon);
  PlaceSinglePicture(false);
  WeatherForecast.IconNumber.store(icon, std::memory_order_relaxed);
}
