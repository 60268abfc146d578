// GetAP and the rendering of the appointment lines' texts.
#include "lockscreen/paint/appointment_texts.h"

#include <cmath>

#include "library/date_helpers.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/locales.h"
#include "platform/time/time_format.h"

namespace {

// Turns the appointment records in the registry into rendered text surfaces, a time line and a
// subject line for each record. GetAP drives it: it drops the old surfaces, works out today's
// midnight and then handles record after record. The time line comes first, because reading it
// yields the all-day and tomorrow flags that shape the subject. Days are compared as DATE values,
// whose whole part is the day and whose fraction is the time of day.
constexpr char16_t kAppointmentsKey[] = u"Software\\Dovra\\Kelo\\Appointments";
// Also the size FormatAppointmentTime assumes for its output. A start or end part of 2 * 50 units
// just holds a date of 49 characters, a space, a time of 49 and the terminator.
constexpr int kTimeUnits = 50;
// Two dates, two times, the separators and the location.
constexpr int kLineUnits = 4 * kTimeUnits + kAppointmentTextUnits + 16;
// The lock screen draws its texts over black.
constexpr COLORREF kLockBackground = 0x000000;

// The key buffer must have 64 units; the fixed path takes 32 of them, before the backslash and the
// index.
void RecordKey(int i, WCHAR* key) { _snwprintf(key, 64, u"%s\\%d", kAppointmentsKey, i); }

// A binary value of exactly `size` bytes.
bool ReadBinary(const WCHAR* key, const WCHAR* name, void* data, DWORD size) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  // got goes in as the buffer's capacity and comes back as the stored size. A longer value makes
  // the query fail, and a shorter one is caught by the comparison with size.
  DWORD type = 0, got = size;
  const bool ok = RegQueryValueExW(h, name, nullptr, &type, static_cast<LPBYTE>(data), &got) == ERROR_SUCCESS &&
                  got == size;
  RegCloseKey(h);
  return ok;
}

void LogDay(int i, const char16_t* which, const FILETIME* fileTime) {
  SYSTEMTIME st;
  if (!LockSettings.DebugOn || !FileTimeToSystemTime(fileTime, &st)) return;
  LogPrintf(u"AP%d %s:%d/%d/%d", i, which, static_cast<int>(st.wYear), static_cast<int>(st.wMonth),
            static_cast<int>(st.wDay));
}

// A DATE counts in days, so taking off 1.0 keeps the time of day: 00:00 on the 5th becomes 00:00
// on the 4th.
FILETIME DayBefore(const FILETIME& fileTime) {
  DATE d = 0;
  FileTimeToDate(fileTime, &d);
  FILETIME out;
  DateToFileTime(d - 1.0, &out);
  return out;
}

void RenderLine(Surface* surface, HFONT font, const WCHAR* text) {
  // AlignAppointment goes in directly as DT_ alignment bits: 0 is left, 1 centred and 2 right.
  const UINT format = static_cast<UINT>(LockSettings.AlignAppointment) | DT_WORDBREAK | DT_WORD_ELLIPSIS;
  const int32_t width = GetAppointmentWidth();
  const int32_t height = ScreenLayout.screenHeight;
  if (LockSettings.TextShadow)
    DrawShadowTextFont(surface, font, LockSettings.TextColor, text, format, width, height, 0, kLockBackground);
  else
    RenderTextFont(surface, &LockState.LockDisplay, font, LockSettings.TextColor, text, format, width, height, 0,
                   kLockBackground, 0, 0);
}

}  // namespace

void GetAP() {
  if (LockSettings.DebugOn) LogPrintf(u"GetAP");
  LockAnimation.appointmentAlpha = 0;
  SYSTEMTIME st;
  GetLocalTime(&st);
  // With the time cleared, today is a whole number and can be compared exactly with the floor of a
  // start time.
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  DATE today = 0;
  SystemTimeToVariantTime(&st, &today);
  const DATE tomorrow = today + 1.0, dayAfter = today + 2.0;
  // All slots are emptied, also those beyond the lines rendered below, so that a lowered setting
  // or a removed record leaves no old text on the screen.
  for (int i = 0; i < kAppointmentLineCount; ++i) {
    ReleaseSurface(&Panels.AppointmentTimeLines[i], true);
    ReleaseSurface(&Panels.AppointmentSubjectLines[i], true);
  }
  HFONT bold = CreateTahomaFont(ScalePixels(14), 700);
  HFONT normal = CreateTahomaFont(ScalePixels(14), 400);
  const int lines = LockSettings.ShowAppointment < kAppointmentLineCount ? LockSettings.ShowAppointment
                                                                          : kAppointmentLineCount;
  for (int i = 0; i < lines; ++i) {
    // Both flags must start at 0 for each record: DrawAppointmentTime returns without setting them
    // when a value cannot be read, and the subject is still drawn with them.
    BYTE allDay = 0, startsTomorrow = 0;
    DrawAppointmentTime(i, normal, today, tomorrow, dayAfter, &allDay, &startsTomorrow);
    DrawAppointmentSubject(i, bold, allDay, startsTomorrow);
  }
  if (bold) DeleteObject(bold);
  if (normal) DeleteObject(normal);
}

void DrawAppointmentTime(int i, HFONT font, DATE today, DATE tomorrow, DATE dayAfter, BYTE* allDay,
                         BYTE* startsTomorrow) {
  WCHAR key[64];
  RecordKey(i, key);
  FILETIME startTime{}, endTime{};
  BYTE allDayByte = 0;
  if (!ReadBinary(key, u"StartTime", &startTime, sizeof startTime) ||
      !ReadBinary(key, u"EndTime", &endTime, sizeof endTime) ||
      !ReadBinary(key, u"AllDayEvent", &allDayByte, sizeof allDayByte))
    return;
  *allDay = allDayByte;
  DATE start = 0, end = 0;
  FileTimeToDate(startTime, &start);
  FileTimeToDate(endTime, &end);
  // A start of 45000.75 (18:00) gives 45000, which equals today if today is day 45000, and
  // tomorrow if today is 44999.
  const DATE startDay = std::floor(start);
  const bool startsToday = startDay == today;
  *startsTomorrow = startDay == tomorrow ? 1 : 0;
  if (LockSettings.DebugOn)
    LogPrintf(u"AP%d ST=%g TT=%g T?%d", i, startDay, tomorrow, static_cast<int>(*startsTomorrow));
  WCHAR startDate[kAppointmentDateUnits], endDate[kAppointmentDateUnits], startClock[kTimeUnits],
      endClock[kTimeUnits];
  WCHAR text[kLineUnits] = {};
  // Longer than 24 hours, not merely past midnight: an all-day event of one day is exactly 1.0 and
  // not longer, and neither is a meeting from 22:00 to 06:00.
  const bool longer = end - start > 1.0;
  if (*allDay) {
    FormatAppointmentDate(&startTime, startDate);
    if (longer) {
      // An all-day event ends at 00:00 of the day after its last day.
      const FILETIME lastDay = DayBefore(endTime);
      FormatAppointmentDate(&lastDay, endDate);
      _snwprintf(text, kLineUnits, u"%s-%s", startDate, endDate);
    } else if (!startsToday && !*startsTomorrow) {
      // An event of today gets no date, and for one of tomorrow the subject line already has the
      // prefix. In both cases the text stays empty here and can still get the location.
      _snwprintf(text, kLineUnits, u"%s", startDate);
    }
  } else {
    FormatAppointmentDate(&startTime, startDate);
    FormatAppointmentDate(&endTime, endDate);
    FormatAppointmentTime(&startTime, startClock);
    FormatAppointmentTime(&endTime, endClock);
    WCHAR startPart[2 * kTimeUnits] = {}, endPart[2 * kTimeUnits] = {};
    if (longer) {
      // The start date is left out for tomorrow, since the subject line names that day; the end
      // date stays because the event ends on another day.
      if (*startsTomorrow)
        _snwprintf(startPart, 2 * kTimeUnits, u"%s", startClock);
      else
        _snwprintf(startPart, 2 * kTimeUnits, u"%s %s", startDate, startClock);
      _snwprintf(endPart, 2 * kTimeUnits, u"%s %s", endDate, endClock);
    } else {
      // With dayAfter 45002, a start of 45002.375 shows its date and 9:00, while 45001.375 shows
      // the time alone.
      if (start >= dayAfter)
        _snwprintf(startPart, 2 * kTimeUnits, u"%s %s", startDate, startClock);
      else
        _snwprintf(startPart, 2 * kTimeUnits, u"%s", startClock);
      _snwprintf(endPart, 2 * kTimeUnits, u"%s", endClock);
    }
    LogDay(i, u"ST", &startTime);
    LogDay(i, u"ET", &endTime);
    // An event without duration shows one time instead of a range with equal ends.
    if (start == end)
      _snwprintf(text, kLineUnits, u"%s", startPart);
    else
      _snwprintf(text, kLineUnits, u"%s-%s", startPart, endPart);
  }
  WCHAR location[kAppointmentTextUnits] = {};
  if (SUCCEEDED(RegistryGetString(HKEY_CURRENT_USER, key, u"Location", location, kAppointmentTextUnits)) &&
      location[0]) {
    // A second buffer is needed because _snwprintf must not read from the buffer it writes. The
    // longest result fits: 99 + 1 + 99 for the times, 3 for the space and brackets, 259 for the
    // location, so 461 of 476 units before the terminator.
    WCHAR withPlace[kLineUnits];
    _snwprintf(withPlace, kLineUnits, u"%s (%s)", text, location);
    _snwprintf(text, kLineUnits, u"%s", withPlace);
  }
  if (LockSettings.DebugOn) LogPrintf(u"AP%d %s", i, text);
  RenderLine(&Panels.AppointmentTimeLines[i], font, text);
}

void DrawAppointmentSubject(int i, HFONT font, BYTE allDay, BYTE startsTomorrow) {
  WCHAR key[64];
  RecordKey(i, key);
  WCHAR subject[kAppointmentTextUnits] = {};
  // Without a subject the slot stays empty, and DrawAppointmentLines then skips the time line of
  // this record too.
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, key, u"Subject", subject, kAppointmentTextUnits))) return;
  WCHAR text[kAppointmentTextUnits + 32] = {};
  if (startsTomorrow)
    _snwprintf(text, kAppointmentTextUnits + 32, u"%s: %s", LangTexts.Tomorrow, subject);
  else
    _snwprintf(text, kAppointmentTextUnits + 32, u"%s", subject);
  DWORD occurred = 0;
  // The count goes behind the whole text, prefix included, as in "subject (3)"; a missing or zero
  // count adds nothing.
  if (allDay && SUCCEEDED(RegistryGetDWORD(HKEY_CURRENT_USER, key, u"OccurredTimes", &occurred)) && occurred > 0) {
    WCHAR counted[kAppointmentTextUnits + 48];
    _snwprintf(counted, kAppointmentTextUnits + 48, u"%s (%d)", text, static_cast<int>(occurred));
    _snwprintf(text, kAppointmentTextUnits + 32, u"%s", counted);
  }
  if (LockSettings.DebugOn) LogPrintf(u"AP%d %s", i, text);
  RenderLine(&Panels.AppointmentSubjectLines[i], font, text);
}

void FormatAppointmentDate(const FILETIME* fileTime, WCHAR* out) {
  // The text is empty if the conversion below fails. That conversion applies no time zone, so the
  // record's local time is shown as stored.
  out[0] = 0;
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(fileTime, &st)) return;
  // A format string of its own requires flags of 0; DATE_SHORTDATE can be used only with a null
  // format.
  if (LockSettings.AppointmentDateFormat[0])
    GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &st, LockSettings.AppointmentDateFormat, out, kAppointmentDateUnits);
  else
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, out, kAppointmentDateUnits);
}

void FormatAppointmentTime(const FILETIME* fileTime, WCHAR* out) {
  out[0] = 0;
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(fileTime, &st)) return;
  GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, &st, LockSettings.AppointmentTimeFormat, out, kTimeUnits);
  // Lowers the day-half marker, so 9:30 PM becomes 9:30 pm.
  CharLowerW(out);
}

int32_t GetAppointmentWidth() {
  const int32_t base = LockSettings.TopCurtain == 2 ? Panels.TopCurtainSurface.width : ScreenLayout.screenWidth;
  // Centred text may use the full base width. Other alignments give up 6 scaled pixels on each
  // side, the same inset the separators have: 480 becomes 468 at scale 1.
  return LockSettings.AlignAppointment == 1 ? base : base - ScalePixels(12);
}
