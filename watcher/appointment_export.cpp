// ExportAppointments and the AppointmentEntry records.
#include "watcher/appointment_export.h"

#include <cmath>

#include "library/date_helpers.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "watcher/pim_export_state.h"

namespace {

// The local date and time as an OLE date.
DATE LocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  // Stays 0 if the conversion fails. Whole days are the integer part and the time of day the
  // fraction, so noon ends in .5.
  DATE d = 0;
  SystemTimeToVariantTime(&st, &d);
  return d;
}

// The registry wants the size in bytes with the closing null: "abc" is stored as 8 bytes. The text
// must not be null, so callers pass u"" for a missing string.
LONG SetText(HKEY key, const WCHAR* name, const WCHAR* text) {
  DWORD units = 0;
  while (text[units]) ++units;
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (units + 1) * sizeof(WCHAR));
}

// The value is the raw FILETIME, 8 bytes, not the OLE date.
LONG SetDate(HKEY key, const WCHAR* name, DATE date) {
  FILETIME ft;
  DateToFileTime(date, &ft);
  return RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&ft), sizeof ft);
}

// The fields of one appointment as read from the store.
struct AppointmentFields {
  DATE start = 0;
  DATE end = 0;
  VARIANT_BOOL allDay = VARIANT_FALSE;
  VARIANT_BOOL recurring = VARIANT_FALSE;
  BSTR location = nullptr;
  BSTR subject = nullptr;
  // SysFreeString accepts null, so a record that was only partly read is freed correctly. The
  // struct owns both strings; a copy of it would free them twice.
  ~AppointmentFields() {
    SysFreeString(location);
    SysFreeString(subject);
  }
};

// Record r: Subject, Location, StartTime, EndTime, AllDayEvent and, when not 0, OccurredTimes.
bool WriteAppointmentEntry(int r, const AppointmentFields& f, int occurred) {
  WCHAR path[kRestrictionUnits] = {};
  _snwprintf(path, kRestrictionUnits, u"%s\\%d", kAppointmentsKey, r);
  HKEY key = nullptr;
  DWORD disposition = 0;
  // Opens the key if it already exists, in which case values not written below would remain.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return false;
  SetText(key, u"Subject", f.subject ? f.subject : u"");
  SetText(key, u"Location", f.location ? f.location : u"");
  SetDate(key, u"StartTime", f.start);
  SetDate(key, u"EndTime", f.end);
  // VARIANT_TRUE is -1, so a true flag is stored as 0xFF, not 1; readers should test for nonzero.
  const BYTE allDay = static_cast<BYTE>(f.allDay & 0xFF);
  RegSetValueExW(key, u"AllDayEvent", 0, REG_BINARY, &allDay, 1);
  if (occurred != 0) {
    const DWORD times = static_cast<DWORD>(occurred);
    RegSetValueExW(key, u"OccurredTimes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&times), sizeof times);
  }
  RegCloseKey(key);
  return true;
}

// The restricted calendar items, sorted by start with each occurrence an item; null on the
// first failing step.
IPOutlookItemCollection* PrepareCalendar(IPOutlookApp* app, DATE today) {
  IFolder* folder = nullptr;
  if (FAILED(app->GetDefaultFolder(olFolderCalendar, &folder)) || !folder) return nullptr;
  IPOutlookItemCollection* items = nullptr;
  HRESULT hr = folder->get_Items(&items);
  // The collection holds its own reference, so the folder is released before the result is checked
  // and no return path leaks it.
  folder->Release();
  if (FAILED(hr) || !items) return nullptr;
  IPOutlookItemCollection* restricted = nullptr;
  WCHAR restriction[kRestrictionUnits] = {};
  // The filter reaches back one day from today's midnight, so appointments that ended since then
  // still pass; ExportAppointments drops them by comparing their end with the current time.
  _snwprintf(restriction, kRestrictionUnits, u"[End] > <%g ", today - 1.0);
  // The export loop stops at the first start beyond its horizon and so depends on this ascending
  // sort. If either call fails, restricted stays null. The caller releases the collection it gets.
  if (SUCCEEDED(items->Sort(u"[Start]", VARIANT_FALSE)) && SUCCEEDED(items->put_IncludeRecurrences(VARIANT_TRUE)))
    items->Restrict(restriction, &restricted);
  items->Release();
  return restricted;
}

// Stops at the first failure; strings fetched by then are freed with the record.
bool ReadFields(IAppointment* a, AppointmentFields* f) {
  return SUCCEEDED(a->get_IsRecurring(&f->recurring)) && SUCCEEDED(a->get_Location(&f->location)) &&
         SUCCEEDED(a->get_Subject(&f->subject));
}

}  // namespace

// Subtracts calendar years only: a yearly pattern begun in 1980 gives 29 for its 2009 occurrence.
// The first occurrence, other kinds of recurrence and any failure give 0, for which no
// OccurredTimes is written.
int YearsSinceFirstOccurrence(IAppointment* appointment, DATE start) {
  IRecurrencePattern* pattern = nullptr;
  if (FAILED(appointment->GetRecurrencePattern(&pattern)) || !pattern) return 0;
  LONG type = -1;
  DATE first = 0;
  int years = 0;
  SYSTEMTIME a, b;
  // The chain stops at the first failure, so a and b are read only when both were filled.
  if (pattern->get_RecurrenceType(&type) == S_OK && type == olRecursYearly &&
      pattern->get_PatternStartDate(&first) == S_OK && VariantTimeToSystemTime(start, &a) &&
      VariantTimeToSystemTime(first, &b))
    years = static_cast<int>(a.wYear) - static_cast<int>(b.wYear);
  pattern->Release();
  return years;
}

// Walks the sorted calendar and writes appointments not yet over as records 0, 1, 2 and so on,
// until the horizon, maxCount, a stop request or an error ends it. What was written by then stays.
// A negative maxCount sets no limit.
void ExportAppointments(int maxCount, int days, bool includeAllDay) {
  PimExport.AppointmentExportRunning = 1;
  // A stop requested before this point is forgotten; only one made during the export counts.
  PimExport.AppointmentStopRequest = 0;
  // No reference is added here, so PoomApp must stay alive until the export ends.
  IPOutlookApp* app = PimExport.PoomApp.load();
  const DATE now = LocalNow();
  const DATE today = std::floor(now);
  // Counted from midnight, not from now: with days = 1, only appointments that start before the
  // coming midnight are taken.
  const DATE limit = today + days;
  IPOutlookItemCollection* items = app ? PrepareCalendar(app, today) : nullptr;
  int n = 0;
  if (items && SUCCEEDED(items->get_Count(&n))) {
    // Deleted only once the calendar is open and counted, so an earlier failure leaves the
    // previous export in place.
    RegDeleteKeyW(HKEY_CURRENT_USER, kAppointmentsKey);
    int r = 0;
    // Items count from 1 and records from 0; r advances only after a successful write, so skipped
    // items leave no gaps.
    for (int i = 1; i <= n; ++i) {
      if (PimExport.AppointmentStopRequest) break;
      IUnknown* item = nullptr;
      if (FAILED(items->Item(i, &item)) || !item) break;
      void* object = nullptr;
      HRESULT hr = item->QueryInterface(IID_IAppointment, &object);
      // QueryInterface gave object a reference of its own, which is released at the end of the
      // round.
      item->Release();
      if (FAILED(hr) || !object) break;
      auto* appointment = static_cast<IAppointment*>(object);
      AppointmentFields f;
      bool stop = false, write = true;
      if (FAILED(appointment->get_Start(&f.start))) {
        stop = true;
        write = false;
      } else if (f.start >= limit) {
        // The first appointment beyond the horizon ends the export (they come in start order).
        stop = true;
        write = false;
      } else if (FAILED(appointment->get_End(&f.end))) {
        stop = true;
        write = false;
      } else if (f.end < now) {
        // Skipped without ending the loop, since the order is by start and later items may still
        // be running or to come.
        write = false;
      } else if (FAILED(appointment->get_AllDayEvent(&f.allDay))) {
        stop = true;
        write = false;
      } else if (f.allDay && !includeAllDay) {
        write = false;
      } else if (!ReadFields(appointment, &f)) {
        stop = true;
        write = false;
      }
      if (write) {
        const int occurred = f.allDay && f.recurring ? YearsSinceFirstOccurrence(appointment, f.start) : 0;
        if (WriteAppointmentEntry(r, f, occurred))
          ++r;
        else
          stop = true;
      }
      appointment->Release();
      // Tested after the release, so leaving here leaks nothing; f frees its strings on the way
      // out.
      if (stop || r == maxCount) break;
    }
  }
  if (items) items->Release();
  PimExport.AppointmentExportRunning = 0;
}

// Only raises a flag. The loop looks at it before each item, so the export may still finish the
// current one; IsAppointmentExportRunning tells when it has ended.
void RequestAppointmentStop() { PimExport.AppointmentStopRequest = 1; }

BYTE IsAppointmentExportRunning() { return PimExport.AppointmentExportRunning; }
