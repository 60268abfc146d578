// What a program sees of one host file or folder: its attributes (host bits and the
// folder's attribute table together), times as FILETIME, size and identity.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "base/files/attribute_table.h"

namespace base {

// The host's identity of a file; the same file under two spellings has one.
struct FileId {
  uint64_t dev = 0;
  uint64_t ino = 0;
  bool operator==(const FileId&) const = default;
  bool operator<(const FileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

// The identity of a file from stat.
inline FileId FileIdOf(const struct stat& st) {
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

struct EntryInfo {
  uint32_t attributes = 0;
  uint64_t creation = 0;  // FILETIME values
  uint64_t lastAccess = 0;
  uint64_t lastWrite = 0;
  uint64_t size = 0;  // 0 for folders
  FileId id;
  uint32_t links = 0;
  bool isDirectory = false;
};

// Info of the entry `hostName` in `hostFolder` (symbolic links are not followed: one is
// ERROR_FILE_NOT_FOUND). `table` may give the folder's attribute table already read.
uint32_t ReadEntryInfo(const std::string& hostFolder, const std::string& hostName, EntryInfo* out,
                       const AttrTable* table = nullptr);
// The same with the entry looked up in the folder open as `folderFd` (a descriptor of
// `hostFolder`), which spares the host the walk down the folder's path.
uint32_t ReadEntryInfoAt(int folderFd, const std::string& hostFolder, const std::string& hostName, EntryInfo* out,
                         const AttrTable* table = nullptr);
// The same for an open descriptor of that entry.
uint32_t ReadOpenFileInfo(int fd, const std::string& hostFolder, const std::string& hostName, EntryInfo* out);

// Attributes from the host's read-only bit, the kind and the table's record (or its absence).
uint32_t ComposeAttributes(bool isDirectory, bool readOnly, const AttrRecord* record);

uint64_t FileTimeFromUnix(int64_t seconds, uint32_t nanoseconds);
void UnixFromFileTime(uint64_t fileTime, int64_t* seconds, long* nanoseconds);
// The host clock now, as a FILETIME value.
uint64_t FileTimeNow();

// A Win32 error for a host errno (ENOENT as ERROR_FILE_NOT_FOUND, ENOSPC as ERROR_DISK_FULL, ...).
uint32_t ErrorFromErrno(int e);

}  // namespace base
