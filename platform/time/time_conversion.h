// Calendar times: the local and UTC clock as SYSTEMTIME, FILETIME conversions, the
// time zone, and OLE automation dates as the phone computes them.
#pragma once

#include "platform/kernel/types.h"

// Days since 30 Dec 1899 at midnight; the fraction is the time of day. Days before
// 30 Dec 1899 have a negative whole part and a positive time of day
// (29 Dec 1899 06:00 is -1.25).
using DATE = double;

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

struct TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes; UTC = local time + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

// The device's local wall clock, and UTC (local time plus the zone's bias).
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME fileTime);

// Fields out of range (year 1601..30827, month, day of that month, hour, minute,
// second, milliseconds) fail with ERROR_INVALID_PARAMETER; wDayOfWeek is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// A value above 0x7FFFFFFFFFFFFFFF fails; wDayOfWeek is filled in.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// Between UTC and local time with the zone's current bias; a result outside the
// FILETIME range fails.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

// The zone from the device: its standard bias and, when it has one, its daylight rule
// (TIME_ZONE_ID_STANDARD or _DAYLIGHT by the local time now); without a rule
// TIME_ZONE_ID_UNKNOWN.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);

// OLE dates in whole seconds, as on the phone: milliseconds are ignored on the way
// in; on the way out the time is rounded to the nearest second. Years 100..9999;
// TRUE or FALSE.
INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* variantTime);
INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME systemTime);
