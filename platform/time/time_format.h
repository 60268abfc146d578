// Time and date pictures of a locale: GetTimeFormatW and GetDateFormatW.
//
// Time pictures: h hh (12-hour), H HH (24-hour), m mm, s ss, t (first unit of the
// marker, "A"/"P"), tt (the marker, "AM"/"PM"). Date pictures: d dd (day), ddd dddd
// (day name), M MM (month), MMM MMMM (month name), y yy (year in its century), yyyy
// (year), gg (era). Text in single quotes is copied ('' is one quote); other
// characters are copied as they are. A null picture takes the locale's default.
//
// Both return the units written, the terminator included; with cch 0 the units
// needed (the buffer is not touched); a buffer that is too short gives 0 and
// ERROR_INSUFFICIENT_BUFFER (122). A null time means the current local time.
#pragma once

#include "platform/kernel/types.h"
#include "platform/time/locales.h"

#define TIME_NOMINUTESORSECONDS 0x00000001u
#define TIME_NOSECONDS 0x00000002u
#define TIME_NOTIMEMARKER 0x00000004u
#define TIME_FORCE24HOURFORMAT 0x00000008u

#define DATE_SHORTDATE 0x00000001u
#define DATE_LONGDATE 0x00000002u

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif

// The TIME_NO* flags leave out their parts of the picture together with the
// separator before each (after it, for a part at the picture's start);
// TIME_FORCE24HOURFORMAT reads h as H (a marker in the picture stays unless
// TIME_NOTIMEMARKER leaves it out).
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR buffer, int cch);
// DATE_SHORTDATE or DATE_LONGDATE choose the locale's picture and need a null picture;
// without either a null picture means the short date.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR buffer, int cch);
