// File positions through SetFilePointer with its high half, so that a failure is
// told from a position whose low half happens to be 0xFFFFFFFF.
#include "zip/file_position.h"

#include "platform/files/files.h"
#include "platform/kernel/errors.h"

bool MoveFilePosition(HANDLE file, int64_t distance, DWORD method, uint64_t* position) {
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return false;
  LONG high = static_cast<LONG>(static_cast<uint64_t>(distance) >> 32);
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer(file, static_cast<LONG>(static_cast<uint32_t>(distance)), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
  if (position) *position = (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low;
  return true;
}

bool GetFilePosition(HANDLE file, uint64_t* position) { return MoveFilePosition(file, 0, FILE_CURRENT, position); }

bool SetFilePosition(HANDLE file, uint64_t position) {
  return MoveFilePosition(file, static_cast<int64_t>(position), FILE_BEGIN, nullptr);
}
