// The weather at the bottom of the lock screen: what the painter draws (WeatherForecast, the
// window thread's) and the weather thread's result on its way there (WeatherStaging).
//
// The weather thread renders a source's picture and text into the staging and posts
// WM_WeatherReady; the lock window then takes the staging over into the forecast and frees it
// (weather_ready.h). The staging's positions travel with it, so the painter never sees a new
// position with an old picture. The icon number is the one value both threads touch: the
// weather thread's sources write it, the painter reads it.
#pragma once

#include <atomic>
#include <cstdint>

#include "library/surface.h"

struct WeatherForecastValues {
  Surface Icon = {};   // the condition picture, drawn at (IconX, the layout's weather icon y)
  Surface Text = {};   // the temperature text, drawn at (TextX, the layout's weather text y)
  int32_t IconX = 0;   // from the left of the screen
  int32_t TextX = 0;
  // 0: no weather is shown. Every source sets it at its end; one that stops early keeps it.
  std::atomic<int32_t> IconNumber{0};
};

// Written by the sources on the weather thread while no hand-off is under way (the weather
// thread's staging-in-use flag is clear), read and freed by the lock window while it is set.
struct WeatherStagingValues {
  Surface Icon = {};
  Surface Text = {};
  int32_t IconX = 0;
  int32_t TextX = 0;
};

extern WeatherForecastValues WeatherForecast;
extern WeatherStagingValues WeatherStaging;

// The weather is drawn: a source is chosen and the icon number is known.
bool IsWeatherShown();
// The icon's row: on the bottom area, one pixel higher for Spb Weather (source 1) and higher
// by twice the icon's x for TouchFLO 3D (source 7), whose x is negative.
int32_t WeatherIconY(int32_t bottomAreaTop);
