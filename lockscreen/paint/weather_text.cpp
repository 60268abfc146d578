// The weather text.
#include "lockscreen/paint/weather_text.h"

#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/lock_state.h"

namespace {

// The lock screen draws its texts over black.
constexpr COLORREF kLockBackground = 0x000000;

}  // namespace

bool DrawWeatherText(const WCHAR* text) {
  if (LockSettings.TextShadow)
    return DrawShadowText(&WeatherStaging.Text, ScalePixels(12), 600, LockSettings.TextColor, text, DT_SINGLELINE,
                          0, 0, 0, kLockBackground);
  return RenderText(&WeatherStaging.Text, &LockState.LockDisplay, ScalePixels(12), 600, LockSettings.TextColor,
                    text, DT_SINGLELINE, 0, 0, 0, kLockBackground, 0, 0);
}
