// The weather pictures, texts and positions of the staging.
#include "lockscreen/weather/weather_pictures.h"

#include "library/image_loading.h"
#include "library/number_helpers.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

int32_t S(int32_t n) { return ScalePixels(n); }

// A picture of the install folder's weather folder, at its own size; a missing or damaged
// picture leaves the surface empty (it is not drawn).
bool LoadWeatherFile(Surface* surface, const WCHAR* path) {
  return LoadSurface(surface, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

int32_t Width(const Surface& s) { return GetSurfaceSize(&s).cx; }

}  // namespace

int32_t MapWeatherCode(int32_t code) {
  // The range is checked before the cast, which keeps only the low byte: 257 would otherwise be
  // looked up as code 1.
  if (code < 0 || code > 0xFF) return 0;
  return MapWeatherIcon(static_cast<uint8_t>(code));
}

void ClearWeatherStaging() {
  ReleaseSurface(&WeatherStaging.Icon, false);
  ReleaseSurface(&WeatherStaging.Text, false);
}

bool LoadWeatherNumberPicture(int32_t iconNumber) {
  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\gfx\\weather\\%d.png", LockState.InstallFolder, iconNumber)))
    return false;
  return LoadWeatherFile(&WeatherStaging.Icon, path);
}

bool LoadHtcWeatherPicture(const WCHAR* iconText, bool padOneCharacter) {
  WCHAR path[MAX_PATH];
  // Only a text of exactly one character is padded: "7" selects HH_WEATHER_07.png, while "12" and
  // an empty text go into the name unchanged.
  const bool pad = padOneCharacter && wcslen(iconText) == 1;
  const WCHAR* format = pad ? u"%s\\gfx\\weather\\HH_WEATHER_0%s.png" : u"%s\\gfx\\weather\\HH_WEATHER_%s.png";
  if (FAILED(StringCchPrintfW(path, MAX_PATH, format, LockState.InstallFolder, iconText))) return false;
  return LoadWeatherFile(&WeatherStaging.Icon, path);
}

bool LoadWeatherStripCell(int32_t cell) {
  // Keeps the cut inside the strip. On this return the staged icon is left as it was.
  if (cell < 0 || cell >= kWeatherStripCells) return false;
  WCHAR path[MAX_PATH];
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\gfx\\weather\\weather.png", LockState.InstallFolder)))
    return false;
  Surface strip;
  ConstructSurface(&strip);
  bool loaded = LoadWeatherFile(&strip, path);
  // Whole-number division: a strip 1000 pixels wide gives cells of 32 and leaves the last 8 pixels
  // unused, so cell 2 starts at x 64. A strip narrower than 31 pixels gives width 0, and the test
  // below then refuses the cut.
  const int32_t cellWidth = strip.width / kWeatherStripCells;
  bool cut = loaded && cellWidth > 0 &&
             CropSurface(&WeatherStaging.Icon, &strip, cellWidth, strip.height, cell * cellWidth, 0, 0);
  // The strip is a local surface that only lends its pixels to the cut, so it is destroyed whether
  // the loading and the cut succeeded or not.
  DestroySurface(&strip);
  return cut;
}

bool DrawTemperatures(int32_t high, int32_t low) {
  WCHAR text[64];
  StringCchPrintfW(text, 64, u"%d\u00B0/%d\u00B0", high, low);
  return DrawWeatherText(text);
}

// Must run after the picture and the text are staged, as both positions come from their widths.
// With S(50) being 50, a text 70 wide gives (50 - 70) / 2 = -10, which clampText turns into 0. The
// picture's x is not clamped.
void PlaceSinglePicture(bool clampText) {
  WeatherStaging.IconX = (S(50) - Width(WeatherStaging.Icon)) / 2;
  WeatherStaging.TextX = (S(50) - Width(WeatherStaging.Text)) / 2;
  if (clampText && WeatherStaging.TextX < 0) WeatherStaging.TextX = 0;
}

void PlaceStripCell() {
  WeatherStaging.IconX = S(6);
  WeatherStaging.TextX = (S(44) - Width(WeatherStaging.Text)) / 2;
  if (WeatherStaging.TextX < 0) WeatherStaging.TextX = 0;
}

void PlaceHtcPicture(int32_t iconX) {
  WeatherStaging.IconX = iconX;
  // With iconX -1, a picture 60 wide and a text 40 wide, the text starts at -1 + (60 - 40) / 2 =
  // 9; a text 80 wide would start at -11 and is moved to 0.
  WeatherStaging.TextX = iconX + (Width(WeatherStaging.Icon) - Width(WeatherStaging.Text)) / 2;
  if (WeatherStaging.TextX < 0) WeatherStaging.TextX = 0;
}
