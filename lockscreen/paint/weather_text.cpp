// The weather text.
#include "lockscreen/paint/weather_text.h"

#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/paint/panel_surfaces.h"

bool DrawWeatherText(const WCHAR* text) {
  return RenderLineText(&Panels.WeatherTextStaging, ScalePixels(12), 600, text);
}
