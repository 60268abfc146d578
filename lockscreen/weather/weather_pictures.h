// What the sources render into the staging: the condition pictures of the skin's weather
// folder, the temperature texts, and the positions that go with each kind of picture. All of
// it runs on the weather thread.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The cells of the strip weather.png: 31 of equal width (the picture's width / 31).
inline constexpr int32_t kWeatherStripCells = 31;

// The icon number of an outside program's condition code (MapWeatherIcon); a code that is
// not a byte has no icon (0).
int32_t MapWeatherCode(int32_t code);

// Both staging surfaces emptied (their buffers kept).
void ClearWeatherStaging();

// "%s\gfx\weather\%d.png" of the icon number (sources 2, 3 and 5).
bool LoadWeatherNumberPicture(int32_t iconNumber);
// "%s\gfx\weather\HH_WEATHER_%s.png" of the icon text (the HTC sources); with
// padOneCharacter a one-character text gets a leading "0" (source 7).
bool LoadHtcWeatherPicture(const WCHAR* iconText, bool padOneCharacter);
// Cell `cell` of "%s\gfx\weather\weather.png" with the strip's full height (sources 1 and 5).
// A cell outside the strip gives no icon.
bool LoadWeatherStripCell(int32_t cell);

// The usual text "%d°/%d°" with high and low.
bool DrawTemperatures(int32_t high, int32_t low);

// Positions. A single picture is centred in 50 units, its text too; `clampText` makes a
// negative text x 0 (not for sources 2 and 3).
void PlaceSinglePicture(bool clampText);
// A strip cell stands 6 units in, its text centred in 44 units (never left of 0).
void PlaceStripCell();
// An HTC picture stands at iconX, its text centred under it (never left of 0).
void PlaceHtcPicture(int32_t iconX);
