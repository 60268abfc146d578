// The weather sources by `ShowWeather`: which outside program's data the weather thread reads.
// Each source writes the staging, its positions and the icon number (weather_forecast.h).
#pragma once

#include <cstdint>

enum WeatherSource : uint8_t {
  kWeatherNone = 0,        // nothing is read
  kWeatherSpb = 1,         // Spb Weather: registry day lists, a cell of weather.png
  kWeatherPanel = 2,       // Weather Panel: a forecast text file
  kWeatherPocket = 3,      // Pocket Weather: registry day values
  kWeatherHtcHome = 4,     // HTC Home: registry forecast keys
  kWeatherUser = 5,        // the `UserWeather` value any program may write
  kWeatherTouchFlo2D = 6,  // TouchFLO 2D: registry forecast keys per country
  kWeatherTouchFlo3D = 7,  // TouchFLO 3D: two SQLite databases
  kWeatherNothing = 8,     // a source that does nothing
};

using WeatherSourceFunction = void (*)();

// The source of a `ShowWeather` value; null for 0 and for values above 8.
WeatherSourceFunction WeatherSourceOf(uint8_t showWeather);

// Source 8.
void LoadNoWeather();
