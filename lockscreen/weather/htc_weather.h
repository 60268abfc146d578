// HTC Home (`ShowWeather` 4) and TouchFLO 2D (`ShowWeather` 6): five forecast keys in the
// local machine's registry, the one whose day code is today's English day name used.
#pragma once

void LoadHtcHomeWeather();
void LoadTouchFlo2DWeather();
