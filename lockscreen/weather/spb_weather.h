// Spb Weather (`ShowWeather` 1): today's entries of the chosen client's city, kept by the
// program in the registry as key=value day lists; the condition is a cell of weather.png.
#pragma once

void LoadSpbWeather();
