// The C wide-string helpers of the phone platform over UTF-16 (char16_t), so that
// the system's string code reads as it does on the phone. They are C++ overloads in
// the global namespace beside the host C library's wchar_t functions.
//
// Every case-insensitive operation goes through platform::FoldLower/FoldUpper
// (one simple case mapping of the Basic Multilingual Plane, no locale).
// Robustness beyond the C library: a null string reads as the empty string, a null
// destination is left alone (the call returns null), so that bad input never crashes.
#pragma once

// The host's wide-character headers come first: their using-declarations in std must
// see only the host's wchar_t functions, not the overloads declared here.
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/kernel/types.h"

#ifndef STRSAFE_MAX_CCH
#define STRSAFE_MAX_CCH 2147483647u
#endif
#ifndef STRSAFE_E_INSUFFICIENT_BUFFER
#define STRSAFE_E_INSUFFICIENT_BUFFER static_cast<HRESULT>(0x8007007Au)
#endif
#ifndef STRSAFE_E_INVALID_PARAMETER
#define STRSAFE_E_INVALID_PARAMETER static_cast<HRESULT>(0x80070057u)
#endif

// Class masks of iswctype, as the phone's C library numbers them.
#ifndef _UPPER
#define _UPPER 0x0001
#define _LOWER 0x0002
#define _DIGIT 0x0004
#define _SPACE 0x0008
#define _PUNCT 0x0010
#define _CONTROL 0x0020
#define _BLANK 0x0040
#define _HEX 0x0080
#define _ALPHA (0x0100 | _UPPER | _LOWER)
#endif

// ---- length, copy, concatenation (C semantics) ----
size_t wcslen(const char16_t* s);
char16_t* wcscpy(char16_t* dst, const char16_t* src);
// Copies at most n units and pads with zeros up to n; the result is not terminated
// when src has n or more units (as in C).
char16_t* wcsncpy(char16_t* dst, const char16_t* src, size_t n);
char16_t* wcscat(char16_t* dst, const char16_t* src);
// Appends at most n units of src and always terminates.
char16_t* wcsncat(char16_t* dst, const char16_t* src, size_t n);

// ---- comparison: negative, zero or positive; units compared as unsigned ----
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t n);
int _wcsicmp(const char16_t* a, const char16_t* b);
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n);

// ---- search ----
const char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcschr(char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
char16_t* wcsrchr(char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* find);
char16_t* wcsstr(char16_t* s, const char16_t* find);

// ---- case conversion in place; return the string ----
char16_t* _wcslwr(char16_t* s);
char16_t* _wcsupr(char16_t* s);

// Splits s at any unit of delim; pass s on the first call and null afterwards.
// The position is kept in *context (one per caller, so it is safe across threads).
char16_t* wcstok(char16_t* s, const char16_t* delim, char16_t** context);
// The older two-argument form; its position is kept per thread.
char16_t* wcstok(char16_t* s, const char16_t* delim);

// ---- numbers (32-bit LONG as on the phone) ----
// Leading white space, an optional sign, decimal digits; 0 when there are none;
// values beyond the 32-bit range are clamped.
int _wtoi(const char16_t* s);
LONG _wtol(const char16_t* s);
// Base 0 (prefix decides: 0x hexadecimal, 0 octal) or 2..36. Out of range: LONG_MAX/
// LONG_MIN (ULONG_MAX) of 32 bits. *end gets the first unit not read (s when no digits).
LONG wcstol(const char16_t* s, char16_t** end, int base);
ULONG wcstoul(const char16_t* s, char16_t** end, int base);

// ---- character classes ----
// Spaces: the Unicode white space of the BMP (tab to carriage return, space, U+0085,
// no-break spaces, the U+2000 spaces, line and paragraph separators, ideographic space).
// Digits: '0'..'9' only. Letters: Unicode letters of the BMP. Upper/lower: by the case
// table (a unit with a lower-case partner is upper case and the reverse), plus the
// letters without a partner (such as U+00DF). The int forms take any value (outside
// 0..0xFFFF: not in any class) so that a call with an int is not ambiguous with the
// host library's wint_t forms.
int iswspace(char16_t c);
int iswdigit(char16_t c);
int iswxdigit(char16_t c);
int iswalpha(char16_t c);
int iswalnum(char16_t c);
int iswupper(char16_t c);
int iswlower(char16_t c);
int iswcntrl(char16_t c);
// Visible units that are neither letters, digits nor spaces.
int iswpunct(char16_t c);
// Nonzero when c is in any of the classes of mask (_UPPER, _DIGIT, ...).
int iswctype(char16_t c, int mask);
int iswspace(int c);
int iswdigit(int c);
int iswxdigit(int c);
int iswalpha(int c);
int iswalnum(int c);
int iswupper(int c);
int iswlower(int c);
int iswcntrl(int c);
int iswpunct(int c);
int iswctype(int c, int mask);

char16_t towlower(char16_t c);
char16_t towupper(char16_t c);
int towlower(int c);
int towupper(int c);

// ---- the phone's user-interface string calls ----
// A pointer value below 0x10000 is a single character in the low word, converted and
// returned the same way; otherwise the string is converted in place and returned.
LPWSTR CharLowerW(LPWSTR s);
LPWSTR CharUpperW(LPWSTR s);
// Converts exactly length units in place; returns the number converted.
DWORD CharLowerBuffW(LPWSTR s, DWORD length);
DWORD CharUpperBuffW(LPWSTR s, DWORD length);
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
// -1, 0 or 1 by unit order; lstrcmpiW through the case table.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);

// ---- bounded string calls: S_OK, or STRSAFE_E_INSUFFICIENT_BUFFER when the text was
// cut (the destination then holds what fits, terminated), or STRSAFE_E_INVALID_PARAMETER
// for a null destination, cch 0 or cch above STRSAFE_MAX_CCH ----
HRESULT StringCchCopyW(LPWSTR dst, size_t cch, LPCWSTR src);
// Copies at most count units of src.
HRESULT StringCchCopyNW(LPWSTR dst, size_t cch, LPCWSTR src, size_t count);
// A destination without a terminator within cch is invalid: it is then terminated at
// its last unit so that it is a string again, and STRSAFE_E_INVALID_PARAMETER returned.
HRESULT StringCchCatW(LPWSTR dst, size_t cch, LPCWSTR src);
HRESULT StringCchCatNW(LPWSTR dst, size_t cch, LPCWSTR src, size_t count);
// *length (when given) gets the length; invalid (and 0) for a null string, cchMax 0 or
// above STRSAFE_MAX_CCH, or no terminator within cchMax.
HRESULT StringCchLengthW(LPCWSTR s, size_t cchMax, size_t* length);

// ---- 8-bit forms used with byte strings (zip names, UTF-8 for SQL) ----
// ASCII letters only are folded: the bytes' code page is the caller's.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
int lstrlenA(LPCSTR s);
HRESULT StringCchCopyA(LPSTR dst, size_t cch, LPCSTR src);
HRESULT StringCchCatA(LPSTR dst, size_t cch, LPCSTR src);
HRESULT StringCchLengthA(LPCSTR s, size_t cchMax, size_t* length);
