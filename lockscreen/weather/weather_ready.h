// WM_WeatherReady on the lock window: the weather thread's staging becomes the drawn weather.
// The message is taken only while the thread has marked the staging handed over.
#pragma once

#include "platform/kernel/types.h"

// The weather's alpha becomes wParam (kKeepWeatherAlpha keeps it); both staging surfaces
// are copied whole into the drawn ones (an empty one empties its drawn surface) with their
// positions; the icon's row is set; the staging is freed with its buffers and given back to
// the thread, and a request that waited for it is renewed.
void TakeWeatherForecast(WPARAM wParam);
