// The table from `ShowWeather` to its source.
#include "lockscreen/weather/weather_sources.h"

#include "lockscreen/weather/htc_weather.h"
#include "lockscreen/weather/pocket_weather.h"
#include "lockscreen/weather/spb_weather.h"
#include "lockscreen/weather/touchflo3d_weather.h"
#include "lockscreen/weather/user_weather.h"
#include "lockscreen/weather/weather_panel.h"

namespace {

struct SourceRow {
  WeatherSource source;
  WeatherSourceFunction load;
};

// Rows are found by their value, not their position, so their order is free. kWeatherNone has no
// row, which is how 0 comes to give null.
constexpr SourceRow kSources[] = {
    {kWeatherSpb, LoadSpbWeather},
    {kWeatherPanel, LoadWeatherPanel},
    {kWeatherPocket, LoadPocketWeather},
    {kWeatherHtcHome, LoadHtcHomeWeather},
    {kWeatherUser, LoadUserWeather},
    {kWeatherTouchFlo2D, LoadTouchFlo2DWeather},
    {kWeatherTouchFlo3D, LoadTouchFlo3DWeather},
    {kWeatherNothing, LoadNoWeather},
};

}  // namespace

// Searches the table from the top; a caller has to test the result for null before calling it.
WeatherSourceFunction WeatherSourceOf(uint8_t showWeather) {
  for (const SourceRow& row : kSources)
    if (row.source == showWeather) return row.load;
  return nullptr;
}

// Gives source 8 a function that can be called like the others; the staging and the icon number
// stay untouched.
void LoadNoWeather() {}
