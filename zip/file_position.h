// 64-bit positions of file handles over SetFilePointer. Each gives false when the
// handle cannot seek (or the move fails).
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

bool GetFilePosition(HANDLE file, uint64_t* position);
bool SetFilePosition(HANDLE file, uint64_t position);
// method: FILE_BEGIN, FILE_CURRENT or FILE_END; the new position goes to *position.
bool MoveFilePosition(HANDLE file, int64_t distance, DWORD method, uint64_t* position);
