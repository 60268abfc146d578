// LoadHtcHomeWeather and LoadTouchFlo2DWeather: one reader over the two programs' keys.
#include "lockscreen/weather/htc_weather.h"

#include <cstdint>

#include "library/log_file.h"
#include "library/number_helpers.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/outside_values.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

// Reads today's forecast of either HTC program and puts its temperatures and picture on the
// weather display. Both entry points share one reader and differ only in the settings key and the
// function that builds a forecast key. The reader looks for the forecast whose day code is
// today's, converts the temperatures if asked, draws them, loads the picture and stores the icon
// number last. A missing key leaves the display as it was, while a search without a match sets the
// icon number to 0.
constexpr int32_t kForecastKeys = 5;
// Room for four characters and the terminator, enough for a three-letter day name.
constexpr UINT kDayCodeUnits = 5;   // 10 bytes
constexpr UINT kIconUnits = 3;      // 6 bytes
constexpr UINT kTemperatureUnits = 16;
constexpr LCID kEnglishUnitedStates = 1033;

// The forecast key n of the program (the country index only for TouchFLO 2D).
using ForecastKeyFormat = bool (*)(int32_t n, DWORD country, WCHAR* key);

// Takes the country without using it, so that both key builders fit ForecastKeyFormat.
bool HtcHomeForecastKey(int32_t n, DWORD, WCHAR* key) {
  return SUCCEEDED(StringCchPrintfW(key, MAX_PATH, u"Software\\HTC\\HTCHome\\Weather\\Forecast%d", n));
}

bool TouchFlo2DForecastKey(int32_t n, DWORD country, WCHAR* key) {
  return SUCCEEDED(StringCchPrintfW(key, MAX_PATH, u"Software\\HTC\\Manila2D\\Weather\\%d\\Forecast%d",
                                    static_cast<int32_t>(country), n));
}

int32_t NumberValue(const WCHAR* key, const WCHAR* name) {
  WCHAR text[kTemperatureUnits];
  ReadOutsideString(HKEY_LOCAL_MACHINE, key, name, text, kTemperatureUnits);
  // Stays 0 when the text is empty or no number, because swscanf then writes nothing.
  int32_t value = 0;
  swscanf(text, u"%d", &value);
  return value;
}

void LoadHtcForecast(const WCHAR* settingsKey, ForecastKeyFormat forecastKey) {
  if (!OutsideKeyExists(HKEY_LOCAL_MACHINE, settingsKey)) return;
  const DWORD celsius = OutsideDword(HKEY_LOCAL_MACHINE, settingsKey, u"Celsius");
  const DWORD country = OutsideDword(HKEY_LOCAL_MACHINE, settingsKey, u"CurrentCountryIndex");

  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR dayName[16] = {};
  // The locale is fixed to English whatever the device's language, because the result is compared
  // with the stored day codes.
  GetDateFormatW(kEnglishUnitedStates, 0, &now, u"ddd", dayName, 16);
  if (LockSettings.DebugOn) LogPrintf(u"HTC %s", dayName);

  WCHAR key[MAX_PATH];
  bool found = false;
  for (int32_t n = 0; n < kForecastKeys && !found; ++n) {
    // A gap in the numbered keys ends the whole load here, before anything on the display has
    // changed.
    if (!forecastKey(n, country, key) || !OutsideKeyExists(HKEY_LOCAL_MACHINE, key)) return;
    WCHAR dayCode[kDayCodeUnits];
    ReadOutsideString(HKEY_LOCAL_MACHINE, key, u"DayCode", dayCode, kDayCodeUnits);
    // A match ends the loop before the key is built again, so `key` still names today's forecast
    // for the reads below.
    found = _wcsicmp(dayCode, dayName) == 0;
  }
  if (!found) {
    WeatherForecast.IconNumber.store(0, std::memory_order_relaxed);
    return;
  }

  WCHAR iconText[kIconUnits];
  ReadOutsideString(HKEY_LOCAL_MACHINE, key, u"Icon", iconText, kIconUnits);
  int32_t icon = 0;
  swscanf(iconText, u"%d", &icon);
  int32_t high = NumberValue(key, u"HighTemp"), low = NumberValue(key, u"LowTemp");
  // Only a setting of exactly 1 converts, which treats the stored values as Fahrenheit: 68 becomes
  // 20.
  if (celsius == 1) {
    high = FahrenheitToCelsius(high);
    low = FahrenheitToCelsius(low);
  }
  DrawTemperatures(high, low);
  // The picture is chosen by the text as stored, so a leading zero is kept; the parsed number goes
  // only to IconNumber.
  LoadHtcWeatherPicture(iconText, false);
  PlaceHtcPicture(0);
  WeatherForecast.IconNumber.store(icon, std::memory_order_relaxed);
}

}  // namespace

void LoadHtcHomeWeather() { LoadHtcForecast(u"Software\\HTC\\HTCHome\\Weather\\Settings", HtcHomeForecastKey); }

void LoadTouchFlo2DWeather() {
  LoadHtcForecast(u"Software\\HTC\\Manila2D\\Weather\\Settings", TouchFlo2DForecastKey);
}
