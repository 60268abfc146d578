// The weather text.
#include "lockscreen/paint/weather_text.h"

#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/weather/weather_forecast.h"

// Passes the shared staging surface to RenderLineText and returns that call's own result
// unchanged.
bool DrawWeatherText(const WCHAR* text) { return RenderLineText(&WeatherStaging.Text, ScalePixels(12), 600, text); }
