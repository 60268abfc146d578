// Entry information from statx and the folder's attribute table.
#include "base/files/entry_info.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

#include "base/error_codes.h"
#include "base/files/directory_listing.h"
#include "base/files/file_attributes.h"

namespace base {
namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kEpochDifference = 11644473600LL;

// The same identity as stat's st_dev and st_ino give.
FileId IdOf(const struct statx& sx) {
  return FileId{static_cast<uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino};
}

// Shared end of the path and descriptor readers. An error returns before *out is written, so the
// caller's earlier values survive it. A null `table` makes it look the record up itself.
uint32_t Fill(const struct statx& sx, const std::string& hostFolder, const std::string& hostName,
              const AttrTable* table, EntryInfo* out) {
  bool isDir = S_ISDIR(sx.stx_mode);
  // A symbolic link read with AT_SYMLINK_NOFOLLOW ends here too, as do devices and sockets.
  if (!isDir && !S_ISREG(sx.stx_mode)) return ERROR_FILE_NOT_FOUND;
  AttrRecord record;
  bool hasRecord = false;
  // A table handed in is final: a name missing from it has no record, and FindAttrRecord is not
  // tried.
  if (table) {
    auto it = table->find(hostName);
    if (it != table->end()) {
      record = it->second;
      hasRecord = true;
    }
  } else {
    hasRecord = FindAttrRecord(hostFolder, hostName, &record);
  }
  *out = EntryInfo{};
  out->isDirectory = isDir;
  out->attributes = ComposeAttributes(isDir, (sx.stx_mode & S_IWUSR) == 0, hasRecord ? &record : nullptr);
  out->lastAccess = FileTimeFromUnix(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  out->lastWrite = FileTimeFromUnix(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  // A creation time kept in the table wins over the host's. Not every file system reports a birth
  // time, so the mask is checked before stx_btime is used, and the last write stands in otherwise.
  if (hasRecord && record.hasCreation)
    out->creation = record.creation;
  else if (sx.stx_mask & STATX_BTIME)
    out->creation = FileTimeFromUnix(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
  else
    out->creation = out->lastWrite;
  out->size = isDir ? 0 : sx.stx_size;
  out->id = IdOf(sx);
  out->links = sx.stx_nlink;
  return 0;
}

// The entry `name` names relative to `at` (a folder's descriptor, or AT_FDCWD with a whole
// host path), described as the entry `hostName` of `hostFolder`.
uint32_t ReadEntryInfoOf(int at, const char* name, const std::string& hostFolder, const std::string& hostName,
                         EntryInfo* out, const AttrTable* table) {
  struct statx sx;
  // Only ENOTDIR is told apart; other failures, EACCES included, come back as
  // ERROR_FILE_NOT_FOUND.
  if (statx(at, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
  return Fill(sx, hostFolder, hostName, table, out);
}

}  // namespace

uint32_t ComposeAttributes(bool isDirectory, bool readOnly, const AttrRecord* record) {
  constexpr uint32_t kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  // A record with no bits differs from no record: a writable file gives 0x80 (normal) with the
  // first and 0x20 (archive) with the second.
  uint32_t a = record ? (record->bits & kKept) : (isDirectory ? 0 : FILE_ATTRIBUTE_ARCHIVE);
  if (isDirectory) a |= FILE_ATTRIBUTE_DIRECTORY;
  if (readOnly) a |= FILE_ATTRIBUTE_READONLY;
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

uint32_t ReadEntryInfo(const std::string& hostFolder, const std::string& hostName, EntryInfo* out,
                       const AttrTable* table) {
  // An empty name means the folder itself.
  std::string path = hostName.empty() ? hostFolder : JoinHostPath(hostFolder, hostName);
  return ReadEntryInfoOf(AT_FDCWD, path.c_str(), hostFolder, hostName, out, table);
}

uint32_t ReadEntryInfoAt(int folderFd, const std::string& hostFolder, const std::string& hostName, EntryInfo* out,
                         const AttrTable* table) {
  // The name must not be empty here: without AT_EMPTY_PATH statx fails with ENOENT on an empty
  // name.
  return ReadEntryInfoOf(folderFd, hostName.c_str(), hostFolder, hostName, out, table);
}

uint32_t ReadOpenFileInfo(int fd, const std::string& hostFolder, const std::string& hostName, EntryInfo* out) {
  struct statx sx;
  // The empty path with AT_EMPTY_PATH reads the descriptor itself, so a rename or removal of the
  // entry does not matter here.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode)) {
    // A pipe or another stream: no attributes of its own beyond "normal".
    *out = EntryInfo{};
    out->attributes = FILE_ATTRIBUTE_NORMAL;
    out->id = IdOf(sx);
    out->links = sx.stx_nlink;
    return 0;
  }
  static const AttrTable kNoTable;  // adopted descriptors have no folder and so no table
  // The empty table, being non-null, keeps Fill from searching for a record without a folder.
  if (hostFolder.empty()) return Fill(sx, hostFolder, hostName, &kNoTable, out);
  return Fill(sx, hostFolder, hostName, nullptr, out);
}

uint64_t FileTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  // FILETIME counts 100 ns steps: Unix second 0 becomes 116444736000000000. Times before 1601
  // become 0, and a remainder under 100 ns is dropped.
  int64_t s = seconds + kEpochDifference;
  if (s < 0) return 0;
  return static_cast<uint64_t>(s) * 10000000ULL + nanoseconds / 100;
}

// Dividing before the epoch is subtracted keeps the nanoseconds non-negative for times before
// 1970: 116444735995000000 gives -1 s and 500000000 ns.
void UnixFromFileTime(uint64_t fileTime, int64_t* seconds, long* nanoseconds) {
  *seconds = static_cast<int64_t>(fileTime / 10000000ULL) - kEpochDifference;
  *nanoseconds = static_cast<long>(fileTime % 10000000ULL) * 100;
}

uint64_t FileTimeNow() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return FileTimeFromUnix(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
}

// Zero maps to success, so errno must be taken right after the failed call. ENOENT does not tell a
// missing parent folder from a missing entry; a caller that needs ERROR_PATH_NOT_FOUND for the
// former must find that out itself.
uint32_t ErrorFromErrno(int e) {
  switch (e) {
    case 0: return 0;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ELOOP: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC: case EDQUOT: case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ESPIPE: return ERROR_INVALID_FUNCTION;
    // Nonzero, so that an unlisted errno still counts as a failure.
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace base
