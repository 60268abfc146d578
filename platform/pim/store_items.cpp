// The store's items from the device and the occurrences of recurring appointments.
#include "platform/pim/store_items.h"

#include <cmath>

#include "platform/link/device_link.h"

namespace platform::pim {
namespace {

// Fetches a folder's items from the device, converts their times to OLE dates and unfolds
// recurring appointments into single entries. ListFolder yields the masters as the device keeps
// them; WithOccurrences takes such a list and replaces each recurring master by copies moved to
// their own dates. The constants bound that unfolding to a window around `today`, without which a
// recurrence would have no last occurrence.
constexpr int kYearsAhead = 2;
constexpr double kDaysBehind = 400;
constexpr double kDaysAhead = 366.0 * kYearsAhead;

bool ToSystemTime(DATE date, SYSTEMTIME* st) { return VariantTimeToSystemTime(date, st) != 0; }

DATE ToDate(const SYSTEMTIME& st) {
  SYSTEMTIME copy = st;
  // A failed conversion gives 0, which is also a real OLE date, 30 December 1899.
  DATE d = 0;
  return SystemTimeToVariantTime(&copy, &d) ? d : 0;
}

bool ValidDay(const SYSTEMTIME& st) {
  FILETIME ft;
  return SystemTimeToFileTime(&st, &ft) != 0;
}

StoreEntry Occurrence(const StoreEntry& master, DATE start) {
  StoreEntry e = master;
  // The master's length is kept: one from 100.5 to 100.75 moved to 107.5 ends at 107.75.
  e.end = start + (master.end - master.start);
  e.start = start;
  return e;
}

void AddOccurrences(const StoreEntry& master, DATE today, std::vector<StoreEntry>* out) {
  const DATE from = today - kDaysBehind, to = today + kDaysAhead;
  const uint32_t type = master.appointment.recurrence;
  if (type == wire::kPimRecursDaily || type == wire::kPimRecursWeekly) {
    const double step = type == wire::kPimRecursDaily ? 1.0 : 7.0;
    double first = 0;
    // Jumps to the first occurrence inside the window. Weekly from 1000 with today 2000: the
    // window starts at 1600, 600 / 7 rounds up to 86, and the first start is 1602.
    if (master.start < from) first = std::ceil((from - master.start) / step);
    for (double k = first;; ++k) {
      // Computed from the master each time rather than by adding to the previous start, so
      // rounding errors do not build up.
      const DATE start = master.start + k * step;
      if (start >= to) break;
      out->push_back(Occurrence(master, start));
    }
    return;
  }
  // Types other than daily and weekly recur once a year, on the master's month, day and time.
  SYSTEMTIME st;
  if (!ToSystemTime(master.start, &st)) return;
  SYSTEMTIME last;
  if (!ToSystemTime(to, &last)) return;
  SYSTEMTIME begin;
  const int firstYear = ToSystemTime(from, &begin) && begin.wYear > st.wYear ? begin.wYear : st.wYear;
  for (int year = firstYear; year <= last.wYear; ++year) {
    SYSTEMTIME y = st;
    y.wYear = static_cast<WORD>(year);
    if (!ValidDay(y)) continue;  // 29 February in a common year
    const DATE start = ToDate(y);
    if (start >= to) break;
    // The window can begin in mid-year, so the first year's date may still lie before it.
    if (start < from) continue;
    out->push_back(Occurrence(master, start));
  }
}

}  // namespace

DATE LocalFileTimeToDate(uint64_t fileTime) {
  FILETIME ft{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(&ft, &st)) return 0;
  return ToDate(st);
}

StoreEntries ListFolder(int folder) {
  wire::PimListAnswer answer;
  if (!platform::link::Call(wire::PimListRequest{static_cast<uint32_t>(folder)}, &answer) || !answer.ok)
    return nullptr;
  auto entries = std::make_shared<std::vector<StoreEntry>>();
  for (auto& a : answer.appointments) {
    StoreEntry e;
    e.start = LocalFileTimeToDate(a.start);
    e.end = LocalFileTimeToDate(a.end);
    e.patternStart = std::floor(e.start);
    e.appointment = std::move(a);
    entries->push_back(std::move(e));
  }
  for (auto& t : answer.tasks) {
    StoreEntry e;
    e.isTask = true;
    e.due = LocalFileTimeToDate(t.due);
    e.task = std::move(t);
    entries->push_back(std::move(e));
  }
  return entries;
}

std::vector<StoreEntry> WithOccurrences(const std::vector<StoreEntry>& entries, DATE today) {
  std::vector<StoreEntry> out;
  for (const StoreEntry& e : entries) {
    // Entries keep the order of their masters; the result is not sorted by start.
    if (e.isTask || e.appointment.recurrence == wire::kPimNoRecurrence)
      out.push_back(e);
    else
      AddOccurrences(e, today, &out);
  }
  return out;
}

}  // namespace platform::pim
