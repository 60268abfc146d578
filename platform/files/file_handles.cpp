// File handles: CreateFileW and the calls on an open handle (read, write, seek, size,
// times, information, flush).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/device_paths.h"
#include "platform/files/file_entries.h"
#include "platform/files/file_object.h"
#include "platform/files/files.h"
#include "platform/files/open_files.h"
#include "platform/kernel/errors.h"

namespace platform {

// Opens device paths as host descriptors and carries out the calls on the handles that stand for
// them. CreateFileW passes the path to OpenFileIn, which resolves it, checks it against the
// process's open-file table and returns a FileObject that CreateFileW registers as a handle. The
// later calls find that object through LookupFileHandle, test the access or kind it was opened
// with where the operation depends on it, and then work on the descriptor. Calls that use or move
// the file position hold the object's mutex. In OpenFileIn the creation mutex is taken before the
// open-file lock, and that order must stay.
FileObject::FileObject(int fd, DWORD access, bool seekable, std::optional<FileId> id, uint64_t token,
                       std::string hostFolder, std::string hostName)
    : fd_(fd),
      access_(access),
      seekable_(seekable),
      id_(id),
      token_(token),
      hostFolder_(std::move(hostFolder)),
      hostName_(std::move(hostName)) {}

// Undoes what the open set up. A token of 0 means the object has no table entry; otherwise the
// presence of an identity selects the removal that matches AddOpen or AddMadeOpen. The entry goes
// first, while the descriptor number still belongs to this file.
FileObject::~FileObject() {
  if (token_) {
    if (id_)
      RemoveOpen(*id_, token_);
    else
      RemoveMadeOpen(token_);
  }
  if (fd_ >= 0) close(fd_);
}

// Looks at the generic bits alone, so an access of 0 gives a handle that can neither read nor
// write but still answers queries such as GetFileSize.
bool FileObject::canRead() const { return access_ & (GENERIC_READ | GENERIC_ALL); }
bool FileObject::canWrite() const { return access_ & (GENERIC_WRITE | GENERIC_ALL); }

// The returned pointer shares ownership, so the object and its descriptor last until the caller is
// done, even if another thread closes the handle in the meantime.
std::shared_ptr<FileObject> LookupFileHandle(HANDLE handle) {
  auto file = LookupHandleAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// Makes at most two rounds of resolve, check and open; the second is for a name that another
// process made or removed between the steps. Failures are reported through *error, and the caller
// turns that into the last error.
std::shared_ptr<FileObject> OpenFileIn(const std::string& root, std::u16string_view devicePath, DWORD access,
                                       DWORD share, DWORD disposition, DWORD flagsAndAttributes, DWORD* error,
                                       DWORD* successError) {
  *error = 0;
  *successError = 0;
  // The range test relies on the dispositions being the consecutive values 1 to 5.
  // TRUNCATE_EXISTING demands write access from the caller, whereas CREATE_ALWAYS may truncate for
  // a handle that only reads.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING || (flagsAndAttributes & FILE_FLAG_OVERLAPPED) ||
      (disposition == TRUNCATE_EXISTING && !(access & (GENERIC_WRITE | GENERIC_ALL)))) {
    *error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  bool reads = access & (GENERIC_READ | GENERIC_ALL), writes = access & (GENERIC_WRITE | GENERIC_ALL);
  bool mayCreate = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  // Left unlocked for OPEN_EXISTING and TRUNCATE_EXISTING, which make no name. For the others it
  // is held until the return, so the lookup, the creation and the attribute record form one step
  // among this process's creators.
  std::unique_lock<std::mutex> createLock(CreationMutex(), std::defer_lock);
  if (mayCreate) createLock.lock();

  for (int attempt = 0; attempt < 2; ++attempt) {
    ResolvedPath r;
    // A missing last entry is no error here: it comes back with r.exists false and is handled
    // after the block for existing files.
    if ((*error = ResolveDevicePathIn(root, devicePath, &r))) return nullptr;
    if (r.isRoot || (r.exists && r.isDirectory)) {
      *error = ERROR_ACCESS_DENIED;
      return nullptr;
    }
    if (r.namesFolder) {  // "new.txt\" names a folder: no file is made under that name
      *error = ERROR_PATH_NOT_FOUND;
      return nullptr;
    }
    // To an opener a reserved name looks absent; to a creator it is forbidden.
    if (r.reserved) {
      *error = mayCreate ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
      return nullptr;
    }
    // The host descriptor may write for a truncation even when the handle only reads;
    // the handle's own access is checked by the calls.
    int hostFlags = O_CLOEXEC | O_NOFOLLOW;
    // GENERIC_WRITE alone gives O_WRONLY. GENERIC_READ with CREATE_ALWAYS gives O_RDWR, since the
    // truncation needs a writable descriptor, and so does an access of 0 with CREATE_ALWAYS.
    // GENERIC_READ with OPEN_EXISTING gives O_RDONLY.
    if (writes || truncates)
      hostFlags |= (reads || !writes) ? O_RDWR : O_WRONLY;
    else
      hostFlags |= O_RDONLY;

    if (r.exists) {
      if (disposition == CREATE_NEW) {
        *error = ERROR_FILE_EXISTS;
        return nullptr;
      }
      const EntryPlace place = PlaceOf(r);
      struct stat st;
      if (fstatat(place.at, place.name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT && attempt == 0) continue;  // gone meanwhile: look again
        *error = ErrorFromErrno(errno);
        return nullptr;
      }
      // Tested before the open, because merely opening a FIFO can block until its other end is
      // opened.
      if (!S_ISREG(st.st_mode)) {
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
      }
      // The owner's write bit stands for the read-only attribute. It is tested here and not left
      // to openat, which would let a privileged process through.
      if ((writes || truncates) && !(st.st_mode & S_IWUSR)) {
        *error = ERROR_ACCESS_DENIED;  // read-only
        return nullptr;
      }
      // O_TRUNC is left out on purpose: the file must keep its contents if the sharing check below
      // refuses the open.
      int fd = openat(place.at, place.name, hostFlags);
      if (fd < 0) {
        if (errno == ENOENT && attempt == 0) continue;
        *error = ErrorFromErrno(errno);
        return nullptr;
      }
      // The name may have been given to another entry since the first look, so type and identity
      // are taken from the descriptor that is now open.
      if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
      }
      FileId id = FileIdOf(st);
      uint64_t token;
      {
        // Check and registration share one hold of the lock. With a gap between them, two opens
        // that exclude each other could both pass the check.
        auto lock = LockOpenFiles();
        if (OpenConflicts(id, access, share)) {
          close(fd);
          *error = ERROR_SHARING_VIOLATION;
          return nullptr;
        }
        token = AddOpen(id, access, share);
      }
      // From here the object owns the descriptor and the table entry, so the return on a failed
      // truncation needs no cleanup of its own.
      auto file = std::make_shared<FileObject>(fd, access, true, id, token, r.hostFolder, r.hostName);
      if (truncates && ftruncate(fd, 0) != 0) {
        *error = ErrorFromErrno(errno);
        return nullptr;
      }
      if (disposition == CREATE_ALWAYS) {
        // A rewritten file is changed: it gets the archive bit and the hidden or system bits asked for.
        DWORD asked = flagsAndAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        AttrRecord old;
        // The update runs only if there is a record to change or a bit to store; a plain file
        // rewritten without special bits gets no record.
        if (AttributeTablesKept() && (FindAttrRecord(r.hostFolder, r.hostName, &old, r.folderTable) || asked))
          UpdateAttrRecord(r.hostFolder, r.hostName, [&](std::optional<AttrRecord>& rec) {
            if (!rec) rec = AttrRecord{FILE_ATTRIBUTE_ARCHIVE, false, 0};
            // Bits already recorded stay. A hidden file (0x2) rewritten with the system bit asked
            // for (0x4) ends as 0x2 | 0x4 | 0x20 = 0x26.
            rec->bits |= asked | FILE_ATTRIBUTE_ARCHIVE;
          });
      }
      *successError = (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS) ? ERROR_ALREADY_EXISTS : 0;
      return file;
    }

    // The name is missing. The dispositions that get past this test are the three for which the
    // creation mutex is held.
    if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
      *error = ERROR_FILE_NOT_FOUND;
      return nullptr;
    }
    // The mode governs later opens only: the descriptor that creates a file may write to it even
    // at 0444, so a new read-only file can still be filled through this handle.
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const EntryPlace place = PlaceOf(r);
    // O_EXCL makes success mean that this call made the file, which the registration without a
    // conflict check and the clearing of old records below depend on.
    int fd = openat(place.at, place.name, hostFlags | O_CREAT | O_EXCL, mode);
    if (fd < 0) {
      if (errno == EEXIST && attempt == 0) continue;  // made by another process meanwhile: look again
      // Still there but not seen: a host symbolic link holds the name.
      *error = errno == EEXIST ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno);
      return nullptr;
    }
    NoteMadeFile(r.hostFolder, r.hostName, r.listedAt);
    // A made file is registered by its descriptor and not by a FileId. The object therefore gets
    // no identity, and its destructor takes the RemoveMadeOpen path.
    uint64_t token;
    {
      auto lock = LockOpenFiles();
      token = AddMadeOpen(fd, access, share);
    }
    auto file = std::make_shared<FileObject>(fd, access, true, std::nullopt, token, r.hostFolder, r.hostName);
    // A record left by an entry of the same name that was removed behind our back must not carry
    // over; the new file's own bits are written when it asks for any.
    DWORD asked = flagsAndAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    AttrRecord stale;
    if (AttributeTablesKept() && (FindAttrRecord(r.hostFolder, r.hostName, &stale, r.folderTable) || asked))
      UpdateAttrRecord(r.hostFolder, r.hostName, [&](std::optional<AttrRecord>& rec) {
        if (asked)
          rec = AttrRecord{asked | FILE_ATTRIBUTE_ARCHIVE, false, 0};
        else
          rec.reset();
      });
    *successError = 0;
    return file;
  }
  *error = ERROR_ACCESS_DENIED;
  return nullptr;
}

// Gives a host descriptor a handle and passes ownership to it; on failure the descriptor stays
// open and remains the caller's. Anything but a regular file counts as a stream. The token of 0
// keeps it out of the open-file table, and the empty folder and name mean that it has no place for
// an attribute record.
HANDLE AdoptHostDescriptor(int fd, DWORD access) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  // OpenFileIn sets close-on-exec as it opens; an adopted descriptor gets it here, so that a
  // program started with exec does not inherit it.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return RegisterHandle(std::make_shared<FileObject>(fd, access, S_ISREG(st.st_mode), FileIdOf(st), 0, std::string(),
                                                     std::string()));
}

}  // namespace platform

using platform::FileObject;
using platform::LookupFileHandle;

// The security attributes and the template handle are accepted and ignored.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DWORD error = 0, successError = 0;
  auto file = platform::OpenFileIn(platform::DefaultFileTreeRoot(), lpFileName, dwDesiredAccess, dwShareMode,
                                   dwCreationDisposition, dwFlagsAndAttributes, &error, &successError);
  if (!file) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = platform::RegisterHandle(std::move(file));
  // Set after the registration, so that this is the value the caller finds. After OPEN_ALWAYS,
  // ERROR_ALREADY_EXISTS tells an opened file from a newly made one, which leaves 0.
  SetLastError(successError);
  return h;
}

// A regular file is read until the buffer is full or the file ends: asking for 100 bytes with 40
// left returns TRUE and 40, and the next call returns TRUE and 0. A stream returns after the first
// bytes that arrive. The count is zeroed first, so early failures report 0.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  if (lpOverlapped || (!lpBuffer && nNumberOfBytesToRead)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->canRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Held across the loop, so that one call's bytes are consecutive even when several threads read
  // through the same handle.
  std::lock_guard<std::mutex> g(file->mutex());
  auto* p = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToRead) {
    ssize_t n = read(file->fd(), p + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes from earlier rounds are already in the buffer and the position has moved past them,
      // so the failure still reports how many there are.
      if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
      SetLastError(platform::ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) {
      if (!file->seekable() && done == 0) {
        SetLastError(ERROR_BROKEN_PIPE);  // a stream whose writer has gone
        return FALSE;
      }
      break;
    }
    done += static_cast<DWORD>(n);
    if (!file->seekable()) break;  // a stream gives what has arrived
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  return TRUE;
}

// Goes on after short writes, for streams as well: if the host takes 60 of 100 bytes, the next
// round sends the remaining 40 from offset 60.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  if (lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The handle's lock makes the whole call one step: writers on other threads wait for it.
  std::lock_guard<std::mutex> g(file->mutex());
  const auto* p = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = write(file->fd(), p + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing must end the loop too, or it could repeat without end.
    if (n <= 0) {
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      SetLastError(n == 0 ? ERROR_DISK_FULL : platform::ErrorFromErrno(errno));
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

// Works out the target first and moves only once it has passed the checks, so a refused move
// leaves the position as it was.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  auto file = LookupFileHandle(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  if (!file->seekable()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return INVALID_SET_FILE_POINTER;
  }
  // With a high part, the two halves form one signed 64-bit distance: high -1 and low 0xFFFFFFF0
  // make -16, high 1 and low 0 make 4294967296. The low half passes through uint32_t because sign
  // extension would overwrite the high half. Without a high part, the low half is itself signed.
  int64_t distance = lpDistanceToMoveHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh))
                                                 << 32) |
                                                static_cast<uint32_t>(lDistanceToMove))
                         : static_cast<int64_t>(lDistanceToMove);
  std::lock_guard<std::mutex> g(file->mutex());
  int64_t base;
  if (dwMoveMethod == FILE_BEGIN) {
    base = 0;
  } else if (dwMoveMethod == FILE_CURRENT) {
    base = lseek(file->fd(), 0, SEEK_CUR);
  } else if (dwMoveMethod == FILE_END) {
    struct stat st;
    // The size comes from fstat and not from a seek to the end, which would already move the
    // position.
    base = fstat(file->fd(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // From position 10, a distance of -20 would give -10 and is refused.
  if ((distance < 0 && base + distance < 0)) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t target = base + distance;
  // The limit is 4294967295, which as a return value would look like failure; 4294967294 is the
  // last position accepted without a high part.
  if (!lpDistanceToMoveHigh && target >= static_cast<int64_t>(INVALID_SET_FILE_POINTER)) {
    SetLastError(ERROR_INVALID_PARAMETER);  // a position past 32 bits needs the high part
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(file->fd(), target, SEEK_SET) < 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  DWORD low = static_cast<DWORD>(target);
  // Position 0x1FFFFFFFF has a low half equal to the failure value. Clearing the last error lets
  // the caller tell this success from a failure.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);
  return low;
}

// Makes the current position the file's end. With 100 bytes and the position at 40, the file
// shrinks to 40; at 150 it grows, and the added bytes read as zero.
BOOL SetEndOfFile(HANDLE hFile) {
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!file->seekable()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  // Keeps other calls on this handle from moving the position between reading it and cutting
  // there.
  std::lock_guard<std::mutex> g(file->mutex());
  off_t pos = lseek(file->fd(), 0, SEEK_CUR);
  if (pos < 0 || ftruncate(file->fd(), pos) != 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// Needs no lock, since fstat does not touch the position. Without a high pointer only the low half
// is reported: a size of 4294967396 returns 100.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  auto file = LookupFileHandle(hFile);
  if (!file) return INVALID_FILE_SIZE;
  if (!file->seekable()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return INVALID_FILE_SIZE;
  }
  struct stat st;
  if (fstat(file->fd(), &st) != 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<uint64_t>(st.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  DWORD low = static_cast<DWORD>(size);
  // As in SetFilePointer, a low half of 0xFFFFFFFF can be a real size, and a cleared last error
  // marks it as one.
  if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return low;
}

BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  if (!lpFileInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  platform::EntryInfo info;
  if (DWORD err = platform::ReadOpenFileInfo(file->fd(), file->hostFolder(), file->hostName(), &info)) {
    SetLastError(err);
    return FALSE;
  }
  BY_HANDLE_FILE_INFORMATION& out = *lpFileInformation;
  out = BY_HANDLE_FILE_INFORMATION{};
  out.dwFileAttributes = info.attributes;
  out.ftCreationTime = platform::ToFILETIME(info.creation);
  out.ftLastAccessTime = platform::ToFILETIME(info.lastAccess);
  out.ftLastWriteTime = platform::ToFILETIME(info.lastWrite);
  // Folds a 64-bit device number into 32 bits: 0x200000005 gives 5 ^ 2 = 7.
  out.dwVolumeSerialNumber = static_cast<DWORD>(info.id.dev ^ (info.id.dev >> 32));
  out.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
  out.nFileSizeLow = static_cast<DWORD>(info.size);
  out.nNumberOfLinks = info.links;
  out.nFileIndexHigh = static_cast<DWORD>(info.id.ino >> 32);
  out.nFileIndexLow = static_cast<DWORD>(info.id.ino);
  return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  platform::EntryInfo info;
  if (DWORD err = platform::ReadOpenFileInfo(file->fd(), file->hostFolder(), file->hostName(), &info)) {
    SetLastError(err);
    return FALSE;
  }
  if (lpCreationTime) *lpCreationTime = platform::ToFILETIME(info.creation);
  if (lpLastAccessTime) *lpLastAccessTime = platform::ToFILETIME(info.lastAccess);
  if (lpLastWriteTime) *lpLastWriteTime = platform::ToFILETIME(info.lastWrite);
  return TRUE;
}

// The access and write times go to the host file. The creation time goes into the folder's
// attribute record, so an adopted descriptor, which has no folder, skips it and still succeeds.
// The host times are set first and stay set if the record update fails.
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime) {
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  timespec times[2];
  auto fill = [](const FILETIME* t, timespec* ts) {
    if (!t) {
      ts->tv_sec = 0;
      // Tells futimens to leave this time unchanged, which is what a null pointer asks for.
      ts->tv_nsec = UTIME_OMIT;
      return;
    }
    int64_t s;
    long ns;
    platform::UnixFromFileTime(platform::FromFILETIME(*t), &s, &ns);
    ts->tv_sec = static_cast<time_t>(s);
    ts->tv_nsec = ns;
  };
  // futimens expects the access time first and the modification time second.
  fill(lpLastAccessTime, &times[0]);
  fill(lpLastWriteTime, &times[1]);
  if ((lpLastAccessTime || lpLastWriteTime) && futimens(file->fd(), times) != 0) {
    SetLastError(platform::ErrorFromErrno(errno));
    return FALSE;
  }
  if (lpCreationTime && !file->hostFolder().empty()) {
    uint64_t creation = platform::FromFILETIME(*lpCreationTime);
    DWORD err = platform::UpdateAttrRecord(file->hostFolder(), file->hostName(),
                                           [&](std::optional<platform::AttrRecord>& rec) {
                                             // A file without a record starts from the archive
                                             // bit, as in OpenFileIn; an existing record keeps its
                                             // bits.
                                             if (!rec) rec = platform::AttrRecord{FILE_ATTRIBUTE_ARCHIVE, false, 0};
                                             rec->hasCreation = true;
                                             rec->creation = creation;
                                           });
    if (err) {
      SetLastError(err);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  auto file = LookupFileHandle(hFile);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // WriteFile keeps no buffer of its own, so only the host's has to be flushed. Streams succeed
  // with nothing done, and EINVAL, the host's answer for a descriptor that cannot be synced,
  // counts as success.
  if (file->seekable() && fsync(file->fd()) != 0 && errno != EINVAL) {
    SetLastError(platform::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
