// Weather Panel (`ShowWeather` 2): the first city of the program's registry list and its
// forecast text file "<program path>\data\<city>-forecast" (UTF-16 lines), read in blocks of
// 17 lines a day.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The value of a missing temperature in the forecast file.
inline constexpr int32_t kWeatherPanelMissing = -9999;

// Today's block of a forecast file.
struct WeatherPanelDay {
  int32_t high = kWeatherPanelMissing;
  int32_t low = kWeatherPanelMissing;
  int32_t code = 0;  // the program's condition code
};

enum class WeatherPanelRead : uint8_t {
  Found,     // today's block was read
  NoToday,   // the file ended before a block of today (or inside it)
  NoFile,    // the file cannot be opened
};

// Reads the forecast file at a device path for the day number `today` (an OLE date's whole
// days).
WeatherPanelRead ReadWeatherPanelForecast(const WCHAR* path, int32_t today, WeatherPanelDay* out);

void LoadWeatherPanel();
