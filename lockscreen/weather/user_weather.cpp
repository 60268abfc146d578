// LoadUserWeather.
#include "lockscreen/weather/user_weather.h"

#include <cstdint>

#include "library/debug_on.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/weather/list_field.h"
#include "lockscreen/weather/outside_values.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/weather/weather_pictures.h"
#include "platform/text/format.h"

namespace {

constexpr UINT kValueUnits = 130;  // at most 260 bytes

int32_t NumberField(const WCHAR* value, int32_t n) { return SeparatedNumber(value, u'|', n); }

}  // namespace

void LoadUserWeather() {
  WCHAR value[kValueUnits];
  // Without the value the update ends here, and the staging and the icon number stay as they were.
  if (!ReadOutsideString(HKEY_CURRENT_USER, kConfigurationKey, u"UserWeather", value, kValueUnits)) return;
  const int32_t second = NumberField(value, 2);
  // Field 2 is the icon number itself for C and S; P and W replace it below with the mapped code.
  // For "P|12|21|9" the code is 12, the high 21 and the low 9.
  int32_t icon = second;
  switch (value[0]) {
    case u'C': {
      const WCHAR* text = TextAfterSeparator(value, u'|', 2);
      // The text after the second separator may be absent; a null result is drawn as an empty
      // text.
      DrawWeatherText(text ? text : u"");
      LoadWeatherNumberPicture(icon);
      PlaceSinglePicture(true);
      break;
    }
    case u'S':
      DrawTemperatures(NumberField(value, 3), NumberField(value, 4));
      LoadWeatherStripCell(icon);
      PlaceStripCell();
      break;
    case u'P':
    case u'W':
      icon = MapWeatherCode(second);
      DrawTemperatures(NumberField(value, 3), NumberField(value, 4));
      LoadWeatherNumberPicture(icon);
      // The placing reads the widths of the staged surfaces, so it follows the drawing and the
      // loading in each case.
      PlaceSinglePicture(true);
      break;
    default:
      // Another kind draws nothing and still gives its icon number.
      break;
  }
  WeatherForecast.IconNumber.store(icon, std::memory_order_relaxed);
}
