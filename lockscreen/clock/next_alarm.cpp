// The next-alarm line.
#include "lockscreen/clock/next_alarm.h"

#include <cstring>

#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_values.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

// Builds the next-alarm line in two stages: UpdateNextAlarm reads the registry value and keeps the
// time and its text in Clock, then FormatNextAlarm adds the distance from now and renders the
// line. The second stage can thus be repeated as time passes without reading the registry again.
// Both times are local and packed into 64-bit counts, so they subtract without a time zone
// conversion. An empty nextAlarmText marks that there is no alarm.
uint64_t LocalFileTimeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME local{};
  SystemTimeToFileTime(&now, &local);
  return (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
}

// The 8-byte "Next" value; false when it is missing or of another size.
bool ReadNextAlarm(uint64_t* fileTime) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"System\\State\\Shell\\Alarms", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  BYTE data[8] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  // A longer value fails the query because the buffer is too small; a shorter one passes it and is
  // caught by the size.
  const bool read = RegQueryValueExW(key, u"Next", nullptr, &type, data, &size) == ERROR_SUCCESS && size == sizeof data;
  RegCloseKey(key);
  if (read) std::memcpy(fileTime, data, sizeof data);
  return read;
}

// " %d word" with the singular for 1.
void AppendUnit(WCHAR* suffix, int64_t count, const WCHAR* one, const WCHAR* many) {
  const size_t used = wcslen(suffix);
  _snwprintf(suffix + used, kAlarmSuffixUnits - used, u" %d %s", static_cast<int>(count), count > 1 ? many : one);
}

}  // namespace

void FormatAlarmSuffix(int64_t ahead, WCHAR* suffix) {
  suffix[0] = 0;
  // Whole units, rounded down: 1 day 2 hours 30 minutes gives days 1, hours 26 % 24 = 2 and
  // minutes 1590 % 60 = 30, of which the minutes are not shown beside a day. A negative distance
  // gives no positive unit and so ends in the empty suffix.
  const int64_t days = ahead / kFileTimeDay;
  const int64_t hours = (ahead / kFileTimeHour) % 24;
  const int64_t minutes = (ahead / kFileTimeMinute) % 60;
  const LangTextsValues& t = LangTexts;
  if (days > 0) {
    _snwprintf(suffix, kAlarmSuffixUnits, u" (%s", t.In);
    AppendUnit(suffix, days, t.Day, t.Days);
    if (hours > 0) AppendUnit(suffix, hours, t.Hour, t.Hours);
  } else if (hours > 0) {
    _snwprintf(suffix, kAlarmSuffixUnits, u" (%s", t.In);
    AppendUnit(suffix, hours, t.Hour, t.Hours);
    if (minutes > 0) AppendUnit(suffix, minutes, t.Minute, t.Minutes);
  } else if (minutes > 0) {
    _snwprintf(suffix, kAlarmSuffixUnits, u" (%s", t.In);
    AppendUnit(suffix, minutes, t.Minute, t.Minutes);
  } else {
    return;
  }
  // wcsncat's limit leaves out the closing zero, hence the one unit held back.
  wcsncat(suffix, u")", kAlarmSuffixUnits - 1 - wcslen(suffix));
}

void UpdateNextAlarm() {
  // Cleared before the read, so that without an alarm later FormatNextAlarm calls return at once.
  Clock.nextAlarmText[0] = 0;
  uint64_t alarm = 0;
  if (!ReadNextAlarm(&alarm)) {
    ReleaseSurface(&Panels.NextAlarmSurface, false);
    return;
  }
  Clock.nextAlarmTime = alarm;
  FILETIME fileTime{static_cast<DWORD>(alarm), static_cast<DWORD>(alarm >> 32)};
  SYSTEMTIME at{};
  if (!FileTimeToSystemTime(&fileTime, &at) ||
      GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, &at, LockSettings.AppointmentTimeFormat, Clock.nextAlarmText,
                     kAlarmTextUnits) == 0)
    Clock.nextAlarmText[0] = 0;
  _wcslwr(Clock.nextAlarmText);
  FormatNextAlarm();
}

void FormatNextAlarm() {
  if (Clock.nextAlarmText[0] == 0) return;
  // The unsigned difference wraps for an alarm in the past, and the cast turns it into a negative
  // distance.
  const int64_t ahead = static_cast<int64_t>(Clock.nextAlarmTime - LocalFileTimeNow());
  WCHAR suffix[kAlarmSuffixUnits] = {};
  FormatAlarmSuffix(ahead, suffix);
  WCHAR line[kAlarmTextUnits + kAlarmSuffixUnits] = {};
  _snwprintf(line, kAlarmTextUnits + kAlarmSuffixUnits, u"%s%s", Clock.nextAlarmText, suffix);
  RenderLineText(&Panels.NextAlarmSurface, ScalePixels(14), 400, line);
  // Worked out after the render, which sets the width: a line of 200 on a screen of 480 starts at
  // 140.
  Panels.NextAlarmX = (ScreenLayout.screenWidth - Panels.NextAlarmSurface.width) / 2;
}
