// OLE dates and FILETIME values through the platform's SYSTEMTIME conversions.
#include "library/date_helpers.h"

void DateToFileTime(DATE date, FILETIME* out) {
  uint32_t low = 0, high = 0;
  DateToFileTimeValue(date, &low, &high);
  if (!out) return;
  out->dwLowDateTime = low;
  out->dwHighDateTime = high;
}

BOOL DateToFileTimeValue(DATE date, uint32_t* low, uint32_t* high) {
  FILETIME fileTime{0, 0};
  SYSTEMTIME systemTime{};
  // The second conversion runs only on a SYSTEMTIME that the first one filled.
  BOOL ok = VariantTimeToSystemTime(date, &systemTime) ? SystemTimeToFileTime(&systemTime, &fileTime) : FALSE;
  if (!ok) fileTime = FILETIME{0, 0};
  // Either pointer may be null, and the words are stored on failure too.
  if (low) *low = fileTime.dwLowDateTime;
  if (high) *high = fileTime.dwHighDateTime;
  return ok;
}

BOOL FileTimeToDate(FILETIME fileTime, DATE* out) {
  SYSTEMTIME systemTime{};
  DATE date = 0;
  BOOL ok = FileTimeToSystemTime(&fileTime, &systemTime) ? (SystemTimeToVariantTime(&systemTime, &date) ? TRUE : FALSE)
                                                         : FALSE;
  // Date 0 is also a real date, midnight on 30 December 1899, so only the result tells a failure
  // from it.
  if (out) *out = ok ? date : 0;
  return ok;
}

void CopyFileTime(const FILETIME* source, FILETIME* destination) {
  if (!source || !destination) return;
  destination->dwLowDateTime = source->dwLowDateTime;
  destination->dwHighDateTime = source->dwHighDateTime;
}

int64_t FileTimeValue(const FILETIME& time) {
  // The high word is widened first, as a 32-bit value cannot be shifted by 32. High 1 and low 5
  // give 4294967301.
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FileTimeOfValue(int64_t value) {
  // Negative values survive the round trip: -1 becomes two words of 0xFFFFFFFF.
  const uint64_t bits = static_cast<uint64_t>(value);
  return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

FILETIME LocalFileTimeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME time{};
  // SYSTEMTIME stops at milliseconds, so the count moves in steps of 10000.
  SystemTimeToFileTime(&now, &time);
  return time;
}
