// Conversions between 8-bit code pages and UTF-16: the Windows code page 1252 (the
// phone's ANSI page), the OEM page 437 (zip archive names) and UTF-8 (SQL text).
//
// Both calls follow the phone's size protocol: an output size of 0 asks for the size
// needed; output that does not fit fails (0) with ERROR_INSUFFICIENT_BUFFER and the
// output's content is not defined; a source length of -1 means a zero-terminated text,
// and the terminator is converted and counted. A null source, a source length of 0 or
// below -1, a negative output size, a null output with a nonzero size, an output that is
// the source, an unknown code page, or a default character with UTF-8 fail with
// ERROR_INVALID_PARAMETER; flags other than those listed fail with ERROR_INVALID_FLAGS.
// Errors go through SetLastError (platform/kernel/errors.h).
#pragma once

#include "platform/kernel/errors.h"
#include "platform/kernel/types.h"

#ifndef CP_ACP
#define CP_ACP 0u         // the ANSI page: 1252
#endif
#ifndef CP_OEMCP
#define CP_OEMCP 1u       // the OEM page: 437
#endif
#ifndef CP_THREAD_ACP
#define CP_THREAD_ACP 3u  // 1252 as well
#endif
#ifndef CP_UTF8
#define CP_UTF8 65001u
#endif

// MultiByteToWideChar: MB_PRECOMPOSED is the only form there is (no composition takes
// place, accepted); MB_ERR_INVALID_CHARS makes malformed UTF-8 fail with
// ERROR_NO_UNICODE_TRANSLATION instead of becoming U+FFFD. The single-byte pages map
// every byte (the five unassigned bytes of 1252 to the C1 controls of the same value).
#ifndef MB_PRECOMPOSED
#define MB_PRECOMPOSED 0x00000001u
#endif
#ifndef MB_ERR_INVALID_CHARS
#define MB_ERR_INVALID_CHARS 0x00000008u
#endif
// WideCharToMultiByte: characters the page lacks become the default character ('?' or
// *defaultChar) and set *usedDefaultChar; no best-fit replacement is ever made, so
// WC_NO_BEST_FIT_CHARS is accepted and changes nothing. WC_ERR_INVALID_CHARS makes a
// lone surrogate fail UTF-8 with ERROR_NO_UNICODE_TRANSLATION instead of becoming U+FFFD.
// Each unit of a surrogate pair counts as one character the page lacks.
#ifndef WC_ERR_INVALID_CHARS
#define WC_ERR_INVALID_CHARS 0x00000080u
#endif
#ifndef WC_NO_BEST_FIT_CHARS
#define WC_NO_BEST_FIT_CHARS 0x00000400u
#endif

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif
#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

// Returns the units written (or needed), 0 on failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR output, int outputSize);
// Returns the bytes written (or needed), 0 on failure.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR output, int outputSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

namespace platform {

// One byte of a single-byte page as UTF-16 (the formatter's 8-bit strings use 1252).
char16_t Cp1252ToUnit(unsigned char byte);
char16_t Cp437ToUnit(unsigned char byte);

}  // namespace platform
