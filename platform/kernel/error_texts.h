// System error texts (FormatMessageW) from the platform's own short table.
#pragma once

#include <cstdarg>

#include "platform/kernel/types.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, `buffer` is a LPWSTR* that receives a LocalAlloc block
// (free it with LocalFree). Returns the length written without the terminator; 0 when the code
// has no text (error 317, ERROR_MR_MID_NOT_FOUND) or the buffer is too small (122).
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments);
