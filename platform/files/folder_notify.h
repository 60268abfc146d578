// The shell's folder change notification: a window of this program is told of each entry
// made, removed or renamed in a watched folder (and, when asked, in the folders below it)
// by a message the phone posts to it, wParam the change (SHCNE_...), lParam 0. The changes
// come from any writer: this program, another one, or the phone's control commands.
//
// One platform thread of the program watches every registered folder through inotify on
// the host folder behind the device path; it starts with the first registration and ends
// (joined) with the last. After SHChangeNotifyDeregister returns, nothing more is posted
// for that window. A watched folder that is removed only stops telling; a window that is
// destroyed takes its registrations with it. The attribute tables and their temporary
// files, and host symbolic links, are never told of: programs do not see them.
#pragma once

#include "platform/kernel/types.h"

// The changes, one bit each, as the phone numbers them.
#define SHCNE_RENAMEITEM 0x00000001u    // a file's name changed
#define SHCNE_CREATE 0x00000002u        // a file appeared (made, copied or moved in)
#define SHCNE_DELETE 0x00000004u        // a file went (removed or moved out)
#define SHCNE_MKDIR 0x00000008u         // a folder appeared
#define SHCNE_RMDIR 0x00000010u         // a folder went
#define SHCNE_RENAMEFOLDER 0x00020000u  // a folder's name changed

struct SHCHANGENOTIFYENTRY {
  DWORD dwEventMask;    // the SHCNE_ bits to be told of
  LPCWSTR pszWatchDir;  // the device path of the folder
  BOOL fRecursive;      // the folders below it too, also those made later
};

// Registers `hwnd` (a window of this program) for the changes of `entry`, told as `msg`.
// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that is not this program's,
// ERROR_INVALID_PARAMETER for no entry, no folder or an empty mask, ERROR_PATH_NOT_FOUND
// for a folder that is not there, ERROR_FILENAME_EXCED_RANGE for a path of 260 units or
// more, ERROR_TOO_MANY_OPEN_FILES when the host gives no more watches.
BOOL SHChangeNotifyRegister(HWND hwnd, const SHCHANGENOTIFYENTRY* entry, UINT msg);
// Ends every registration of the window; FALSE with ERROR_INVALID_PARAMETER when it had none.
BOOL SHChangeNotifyDeregister(HWND hwnd);

namespace platform {
// Ends the window's registrations, if it has any, without touching the last error (the
// window's destruction).
void EndFolderNotifications(HWND hwnd);
// Whether the watching thread runs (for the tests of its end).
bool FolderNotifyThreadRuns();
}  // namespace platform
