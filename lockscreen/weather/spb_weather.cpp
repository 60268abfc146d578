// LoadSpbWeather.
#include "lockscreen/weather/spb_weather.h"

#include <algorithm>
#include <cstdint>

#include "library/number_helpers.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_helpers.h"
#include "lockscreen/weather/outside_values.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

// Shows today's weather for the city chosen in one Spb Weather client. The settings give the
// client and the wanted unit, the client gives a city id, and the id is searched for among the
// numbered city keys. ReadToday then gathers all of today's entries into one SpbToday, from which
// the temperatures, unit and picture cell are taken. If any step after the settings check finds
// nothing, the condition flag stays false and the old text is released.
constexpr const WCHAR* kSettingsKey = u"Software\\Spb Software House\\Spb Weather\\Settings\\";
constexpr int32_t kCityKeys = 11;  // Cities\0 to Cities\10
constexpr int32_t kDayValues = 51;  // Day0 to Day50
constexpr UINT kDayUnits = 130;     // 260 bytes
constexpr int32_t kFahrenheitUnitsFrom = 514;  // unit codes from here on are Fahrenheit

// What today's entries give.
struct SpbToday {
  // The two start beyond any real temperature and on the wrong sides, so the first entry of today
  // replaces both.
  int32_t high = -200;
  int32_t low = 200;
  bool condition = false;
  int32_t cell = 0;
  int32_t unitCode = 0;
};

// The city key whose "ID" is the city id, or false.
bool FindCityKey(DWORD cityId, WCHAR* key, size_t units) {
  for (int32_t i = 0; i < kCityKeys; ++i) {
    if (FAILED(StringCchPrintfW(key, units, u"%sCities\\%d", kSettingsKey, i))) return false;
    // A gap in the numbering is skipped, since a later number may still hold the city.
    if (!OutsideKeyExists(HKEY_CURRENT_USER, key)) continue;
    if (OutsideDword(HKEY_CURRENT_USER, key, u"ID") == cityId) return true;
  }
  return false;
}

// Every day value of the city whose date is today adds to the result; the condition is that
// of the afternoon entry (12 to 17 h) or, without one, of the first entry.
void ReadToday(const WCHAR* cityKey, const WCHAR* today, SpbToday* out) {
  for (int32_t d = 0; d < kDayValues; ++d) {
    WCHAR name[16];
    StringCchPrintfW(name, 16, u"Day%d", d);
    WCHAR day[kDayUnits];
    if (!ReadOutsideString(HKEY_CURRENT_USER, cityKey, name, day, kDayUnits) || !day[0]) continue;
    WCHAR date[kKeyValueMaxLength + 1];
    GetKeyTextValue(day, u"fd=", date);
    // Entries of other days are passed over rather than ending the loop, so the values need not be
    // in date order.
    if (_wcsicmp(date, today) != 0) continue;
    // High and low span all of today's entries: highs of 18 and 23 give 23.
    out->high = std::max(out->high, GetKeyIntValue(day, u"thi="));
    out->low = std::min(out->low, GetKeyIntValue(day, u"tlo="));
    const int32_t hour = GetKeyIntValue(day, u"fhr=");
    // The first entry fills the condition and each afternoon entry replaces it, so the last one
    // wins: with hours 9, 13 and 16 the 16 h entry stays.
    if (!out->condition || (hour >= 12 && hour <= 17)) {
      out->condition = true;
      // Only the low byte is the cell: 259 (0x103) gives cell 3.
      out->cell = GetKeyIntValue(day, u"sc=") & 0xFF;
      out->unitCode = GetKeyIntValue(day, u"un=");
    }
  }
}

}  // namespace

void LoadSpbWeather() {
  if (!OutsideKeyExists(HKEY_CURRENT_USER, kSettingsKey)) return;
  // The client number is in bits 8 to 11: 0x0300 gives client 3. A value of 15 falls back to
  // client 0.
  DWORD client = (OutsideDword(HKEY_CURRENT_USER, kSettingsKey, u"Views Options") >> 8) & 0xF;
  if (client == 15) client = 0;
  const bool fahrenheit = (OutsideDword(HKEY_CURRENT_USER, kSettingsKey, u"Units") & 0xF) != 0;

  WCHAR clientKey[MAX_PATH];
  // The settings key already ends in a backslash, so the subkey follows it directly.
  if (FAILED(StringCchPrintfW(clientKey, MAX_PATH, u"%sClients\\Spb Weather\\%d", kSettingsKey,
                              static_cast<int32_t>(client))))
    return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR today[16] = {};
  GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &now, u"yyyyMMdd", today, 16);

  SpbToday found;
  if (OutsideKeyExists(HKEY_CURRENT_USER, clientKey)) {
    const DWORD cityId = OutsideDword(HKEY_CURRENT_USER, clientKey, u"City ID");
    WCHAR cityKey[MAX_PATH];
    if (FindCityKey(cityId, cityKey, MAX_PATH)) ReadToday(cityKey, today, &found);
  }

  // Reached alike for a missing client key, an unknown city and a city without an entry for today.
  if (!found.condition) {
    WeatherStaging.IconX = ScalePixels(6);
    // Releasing the text keeps earlier temperatures from staying beside an icon number of 0.
    ReleaseSurface(&WeatherStaging.Text, false);
    WeatherForecast.IconNumber.store(0, std::memory_order_relaxed);
    return;
  }
  int32_t high = found.high, low = found.low;
  // Converts only when the stored unit differs from the wanted one: code 513 is converted for a
  // Fahrenheit display, 514 is not. The code of the entry that gave the condition counts for both
  // high and low.
  if (fahrenheit && found.unitCode < kFahrenheitUnitsFrom) {
    high = CelsiusToFahrenheit(high);
    low = CelsiusToFahrenheit(low);
  } else if (!fahrenheit && found.unitCode >= kFahrenheitUnitsFrom) {
    high = FahrenheitToCelsius(high);
    low = FahrenheitToCelsius(low);
  }
  DrawTemperatures(high, low);
  LoadWeatherStripCell(found.cell);
  PlaceStripCell();
  WeatherForecast.IconNumber.store(found.cell, std::memory_order_relaxed);
}
