// The clock texts of the status bar and the time samples.
#include "settings/status/clock_texts.h"

#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "platform/text/wide_strings.h"
#include "platform/time/locales.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"
#include "settings/layout/text_colours.h"
#include "settings/sleep/sleep_timer.h"
#include "settings/status/status_values.h"
#include "settings/store/config_values.h"
#include "settings/store/store_state.h"
#include "settings/texts/value_texts.h"
#include "settings/window/settings_state.h"

namespace {

constexpr int32_t kClockFontHeight = 13;
constexpr int32_t kClockFontWeight = 400;

// The time now in `format`, at most 19 characters; empty when it cannot be formatted.
void FormatNow(const WCHAR* format, WCHAR (&text)[kClockTextUnits]) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, &now, format, text, kClockTextUnits) == 0) text[0] = 0;
  text[kClockTextUnits - 1] = 0;
}

// True when `text` differs from `kept` over the length of `text`, letters in either case.
bool Changed(const WCHAR* text, const WCHAR* kept) { return _wcsnicmp(text, kept, wcslen(text)) != 0; }

void Keep(const WCHAR* text, WCHAR (&kept)[kClockTextUnits]) {
  wcsncpy(kept, text, kClockTextUnits - 1);
  kept[kClockTextUnits - 1] = 0;
}

}  // namespace

void UpdateClockTexts() {
  SettingsStatusValues& s = SettingsStatus;
  WCHAR time[kClockTextUnits] = {};
  FormatNow(ConfigValues.TimeFormat, time);
  if (Changed(time, s.clockText)) {
    Keep(time, s.clockText);
    SetDirty();
    RenderText(&s.clockSurface, &SettingsState.SettingsDisplay, ScalePixels(kClockFontHeight), kClockFontWeight,
               kDarkText, time, DT_SINGLELINE, 0, 0, 0, kKeyBackground, 0, 0);
    RenderFormatSample(Sample_Time, ConfigValues.TimeFormat, time);
    RenderAppointmentTimeSample();
  }
  WCHAR time2[kClockTextUnits] = {};
  FormatNow(ConfigValues.Time2Format, time2);
  if (Changed(time2, s.clock2Text)) {
    Keep(time2, s.clock2Text);
    SetDirty();
    RenderFormatSample(Sample_Time2, ConfigValues.Time2Format, time2);
  }
  FormatSleepTimer();
}
