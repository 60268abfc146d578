// The small clock, the date line and the minute's follow-up.
#include "lockscreen/clock/clock_lines.h"

#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/clock/clock_values.h"
#include "lockscreen/clock/next_alarm.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_format.h"
#include "platform/windows/window.h"

namespace {

// The date in `DateFormat`; an empty text when the format fails.
void FormatDate(WCHAR* text) {
  if (GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, nullptr, LockSettings.DateFormat, text, kDateTextUnits) == 0)
    text[0] = 0;
}

void RenderDateLine(const WCHAR* text) {
  RenderLineText(&Panels.DateSurface, ScalePixels(14), 500, text);
  ScreenLayout.dateX = (ScreenLayout.screenWidth - Panels.DateSurface.width) >> 1;
}

// The date text changed: kept, the weather fetched again in a second and, with
// `ShowAppointment` and unless quiet, the appointments exported again for the new day.
void KeepNewDate(const WCHAR* text, BYTE quiet) {
  wcsncpy(Clock.dateText, text, kDateTextUnits - 1);
  SetTimer(LockState.LockWindow, kTimerWeather, kWeatherTimerMs, nullptr);
  if (LockSettings.ShowAppointment && !quiet) PostToWatcher(WM_PimItemChanged, 0, 0);
}

}  // namespace

bool IsMusicTitleOverDate() { return IsFenuTitleShown() && !Panels.FenuTitleBlank; }

void UpdateSmallTime() {
  WCHAR text[kClockTextUnits] = {};
  if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, nullptr, LockSettings.SmallTimeFormat, text, kClockTextUnits) == 0)
    text[0] = 0;
  if (wcsncmp(text, Clock.smallTimeText, wcslen(text)) == 0) return;
  wcsncpy(Clock.smallTimeText, text, kClockTextUnits - 1);
  RenderSmallText(&Panels.SmallClockSurface, ScalePixels(13), 400, LockSettings.TextColor, text);
}

void UpdateMinute() {
  WCHAR text[kMinuteTextUnits] = {};
  if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS | TIME_FORCE24HOURFORMAT, nullptr, nullptr, text,
                     kMinuteTextUnits) == 0)
    text[0] = 0;
  if (wcscmp(text, Clock.minuteText) == 0) return;
  if (LockSettings.DebugOn) LogPrintf(u"HHmm update %s", Clock.minuteText);
  wcsncpy(Clock.minuteText, text, kMinuteTextUnits - 1);
  if (!LockSettings.ShowAlarm) return;
  FormatNextAlarm();
  ComputeTopBarHeight();
}

void UpdateDate(BYTE quiet) {
  WCHAR text[kDateTextUnits] = {};
  FormatDate(text);
  if (wcscmp(text, Clock.dateText) == 0) return;
  if (LockSettings.DebugOn) LogPrintf(u"Update Date: %s", text);
  // A music title of one blank leaves the date line to the date, so a new day shows there.
  if (!IsMusicTitleOverDate()) RenderDateLine(text);
  KeepNewDate(text, quiet);
  RequestRedraw(0);
}

void UpdateDateOnly() {
  WCHAR text[kDateTextUnits] = {};
  FormatDate(text);
  if (LockSettings.DebugOn) LogPrintf(u"Update Date only: %s", text);
  RenderDateLine(text);
  RequestRedraw(0);
  if (wcscmp(text, Clock.dateText) != 0) KeepNewDate(text, 0);
}
