// The weather the lock screen draws and the weather thread's staging.
#include "lockscreen/weather/weather_forecast.h"

#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/weather_sources.h"

WeatherForecastValues WeatherForecast;
WeatherStagingValues WeatherStaging;

bool IsWeatherShown() {
  return LockSettings.ShowWeather != 0 && WeatherForecast.IconNumber.load(std::memory_order_relaxed) != 0;
}

int32_t WeatherIconY(int32_t bottomAreaTop) {
  int32_t y = bottomAreaTop - GetSurfaceSize(&WeatherForecast.Icon).cy;
  if (LockSettings.ShowWeather == kWeatherSpb) y -= 1;  // one pixel, not scaled
  if (LockSettings.ShowWeather == kWeatherTouchFlo3D) y -= 2 * WeatherForecast.IconX;
  return y;
}
