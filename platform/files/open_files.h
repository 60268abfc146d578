// The files this process has open (file handles, text streams, mappings' files and held
// files), by host identity, for the share-mode checks of CreateFileW and the refusals of
// DeleteFileW and MoveFileW. Other processes' opens are not known here.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/files/file_entries.h"
#include "platform/kernel/types.h"

namespace platform {

// The table's lock: held across a check and the host operation it guards, so that no
// other thread opens or deletes the file in between.
std::unique_lock<std::mutex> LockOpenFiles();

// Called with the lock held: whether an open with `access` (GENERIC_READ/GENERIC_WRITE) and `share`
// (FILE_SHARE_*) would clash with the opens already there, as the platform's sharing rules say.
bool OpenConflicts(const FileId& id, DWORD access, DWORD share);
// Called with the lock held: records an open; the token removes it again.
uint64_t AddOpen(const FileId& id, DWORD access, DWORD share);
// Called with the lock held: records the open of a file this process has just made (O_EXCL)
// as `fd`, which stays open until the open is removed. No other open can be of that file
// yet, so its identity is looked at only once a check needs it (most made files are written
// and closed before any check). The token removes it again with RemoveMadeOpen.
uint64_t AddMadeOpen(int fd, DWORD access, DWORD share);
// Called with the lock held: whether the file is open or held at all.
bool FileInUse(const FileId& id);
// Take the lock themselves.
void RemoveOpen(const FileId& id, uint64_t token);
void RemoveMadeOpen(uint64_t token);

}  // namespace platform
