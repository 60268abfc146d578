// The lock screen scene of the composition tests and the frame benchmark.
#include "tests/support/lockscreen/lock_frame_scene.h"

#include <string>

#include "library/image_loading.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/paint/unread_count.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "platform/text/utf.h"

namespace lock_frame_scene {
namespace {

// Builds a complete lock screen in the global state from fixed values, so that tests and the
// benchmark draw the same clock, date, weather and unread counts on each run. LoadLockScene resets
// the animation, loads skin and texts, makes the surfaces and only then computes the layout, after
// which the weather icon, wallpaper and knob are placed. ClearLockScene releases a chosen set of
// surfaces and resets the counters, weather values and slider flags; clock cells, date and weather
// icon stay loaded.
bool LoadGfx(Surface* s, const std::string& name) {
  std::u16string path = u"\\Program Files\\Kelo\\gfx\\" + platform::Utf8ToUtf16(name);
  return LoadSurface(s, &LockState.LockDisplay, path.c_str(), SCALE_NATURAL, 0, 0, 0);
}

// As the clock's renderers draw their lines: with the halo when TextShadow is on.
void Line(Surface* s, const char16_t* text) {
  if (LockSettings.TextShadow)
    DrawShadowText(s, ScalePixels(14), 400, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0,
                   LockSettings.ShadowColor);
  else
    RenderText(s, &LockState.LockDisplay, ScalePixels(14), 400, LockSettings.TextColor, text, DT_SINGLELINE, 0, 0, 0,
               LockSettings.ShadowColor, LockSettings.TextEffectShadow, LockSettings.TextEffectOffset);
}

void Empty(Surface& s) {
  ReleaseSurface(&s, true);
  // Zeroing after the release keeps a later reader from using the old size or pixels.
  s = Surface{};
}

}  // namespace

void LoadLockScene() {
  ResetLockAnimation();
  LoadSkinGraphics();
  LoadLangTexts();
  SetUnlockCaption();

  // The clock at 12:34 in the skin's digit clock.
  ClockFace.type = Clock_Digits;
  // Five cells spell 12:34, with C.png standing between the hours and the minutes.
  const char* digits[] = {"1", "2", "C", "3", "4"};
  for (int i = 0; i < 5; ++i) LoadGfx(&ClockFace.cells[i], std::string("clock\\") + digits[i] + ".png");
  ClockFace.characterCount = 5;
  ClockFace.height = ClockFace.cells[0].height;
  Line(&Panels.DateSurface, u"Saturday, 26 December");

  // The weather: an icon and its text.
  LockSettings.ShowWeather = 1;
  LoadGfx(&WeatherForecast.Icon, "weather\\1.png");
  DrawWeatherText(u"21\u00B0/12\u00B0");
  // Takes the drawn text from the staging surface into the one shown; TextX below needs its width.
  CropSurface(&WeatherForecast.Text, &WeatherStaging.Text, 0, 0, 0, 0, 0);
  WeatherForecast.IconNumber = 1;
  WeatherForecast.IconX = ScalePixels(6);
  // Centres the text in a strip S(44) wide: if that is 88 and the text 60, x is 14. A text wider
  // than the strip gets a negative x.
  WeatherForecast.TextX = (ScalePixels(44) - WeatherForecast.Text.width) / 2;
  LockAnimation.weatherAlpha = 32;

  Kept.UnreadCounters[kCounterSms].count = 3;
  // The counts must be stored before DrawUnreadCount, which is told only which counter to draw.
  // One count has one digit and the other two, so both widths occur.
  Kept.UnreadCounters[kCounterEmail].count = 12;
  DrawUnreadCount(kCounterSms);
  DrawUnreadCount(kCounterEmail);
  ResetUnreadHighlights();

  ComputeLayout();
  ComputeTopBarHeight();
  // Needs bottomAreaTop from ComputeLayout. The icon's lower edge rests on the bottom area: top
  // 700 and height 80 give y = 620.
  ScreenLayout.weatherIconY = ScreenLayout.bottomAreaTop - WeatherForecast.Icon.height;
  UpdateWallpaper();
  LoadWallpaper();
  // The knob starts at rest, not grabbed part way along.
  Slider.KnobX = Slider.SliderRest;
  LockState.RedrawPending = 0;
}

void ClearLockScene() {
  for (Surface* s : {&WeatherStaging.Text, &Panels.BottomCurtainStrip, &Panels.AboutLine,
                     &Panels.SmallClockSurface, &Panels.LastCallTimeSurface})
    Empty(*s);
  for (Surface& s : Panels.CaptionGlint) Empty(s);
  for (Surface& s : Panels.UnreadCountText) Empty(s);
  // Clears every counter, not just the two that the scene sets.
  for (UnreadCounter& c : Kept.UnreadCounters) c = UnreadCounter{};
  WeatherForecast.IconNumber = 0;
  WeatherForecast.TextX = 0;
  Slider.KnobGrabbed = 0;
  Slider.SliderDone = 0;
  ResetLockAnimation();
}

}  // namespace lock_frame_scene
