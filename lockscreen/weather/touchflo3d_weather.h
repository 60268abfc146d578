// TouchFLO 3D (`ShowWeather` 7): the current city's code from the registry, its id from the
// city database "\Windows\2330fc3c_manila", and today's forecast (or tomorrow's) from the
// forecast cache database, both read through SQLiteQuery with the values bound.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr const WCHAR* kManilaCityDatabase = u"\\Windows\\2330fc3c_manila";
inline constexpr const WCHAR* kForecastCacheDatabase = u"\\Application Data\\HTC\\databases\\forecast_cache.db";

// A forecast row as the databases hold it, cut to 3, 7 and 7 characters.
struct TouchFlo3DForecast {
  WCHAR icon[4] = {};
  WCHAR high[8] = {};
  WCHAR low[8] = {};
};

// The forecast of the city with the code for the day of the week (0 Sunday to 6 Saturday),
// or of the next day when that day has none; false when there is none or a database cannot
// be read (logged "SQL error: %s").
bool ReadTouchFlo3DForecast(const WCHAR* cityCode, bool fahrenheit, int32_t dayOfWeek, TouchFlo3DForecast* out);

void LoadTouchFlo3DWeather();
