// Dates: OLE automation dates (days since 30 December 1899, the time of day as the
// fraction) to and from FILETIME values, as the personal store and the watcher's
// records carry them. No time zone is applied: a local date gives a local FILETIME.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"
#include "platform/time/time_conversion.h"

// The date as a FILETIME (VariantTimeToSystemTime, then SystemTimeToFileTime); a date
// that cannot be converted gives the FILETIME 0.
void DateToFileTime(DATE date, FILETIME* out);
// The same, with the FILETIME's low and high words copied out; the result is that of
// SystemTimeToFileTime (FALSE, and both words 0, for a date that cannot be converted).
BOOL DateToFileTimeValue(DATE date, uint32_t* low, uint32_t* high);
// The FILETIME as a date (FileTimeToSystemTime, then SystemTimeToVariantTime); the result
// is that of SystemTimeToVariantTime (FALSE, and the date 0, when either step fails).
BOOL FileTimeToDate(FILETIME fileTime, DATE* out);
// Copies both words.
void CopyFileTime(const FILETIME* source, FILETIME* destination);
// The FILETIME's 100-ns count as one signed number, and back.
int64_t FileTimeValue(const FILETIME& time);
FILETIME FileTimeOfValue(int64_t value);
// The phone's local time now as a FILETIME (GetLocalTime, then SystemTimeToFileTime): the
// clock the sleep timer's end is stored in.
FILETIME LocalFileTimeNow();
