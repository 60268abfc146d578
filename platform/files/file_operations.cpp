// Calls on whole files and folders by path: attributes, copies, moves, deletes and folders,
// each over an explicit root (file_operations.h, base/files/file_tree.h) with the phone's call
// over the program's tree.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/file_entries.h"
#include "platform/files/file_operations.h"
#include "platform/files/files.h"
#include "platform/files/open_files.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

// Carries out operations on whole files and folders and returns error codes, which Run turns into
// a BOOL and the last error. Each operation resolves its paths under the given root, checks the
// entry, changes it on the host and only then drops or carries its attribute record. The checks
// for files in use and the change that follows share one hold of the open-file lock. Copies and
// moves also hold the creation mutex from before the target is resolved until they return, and
// take it before the open-file lock. CopyContents serves the copy and the move between host file
// systems; it resumes after signals and short writes.
DWORD CopyContents(int from, int to) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrorFromErrno(errno);
    if (n == 0) return 0;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w == 0 ? ERROR_DISK_FULL : ErrorFromErrno(errno);
      done += w;
    }
  }
}

// Removes the attribute table (and any temporary table left by a writer that died) of a folder
// about to be removed.
void RemoveTables(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  // The names are gathered first and unlinked after closedir, because removing entries during a
  // readdir pass can affect what the pass returns.
  std::vector<std::string> names;
  while (dirent* d = readdir(dir))
    if (IsAttributeTableHostName(d->d_name)) names.emplace_back(d->d_name);
  closedir(dir);
  for (const auto& n : names) unlink(JoinHostPath(folder, n).c_str());
}

}  // namespace

DWORD DeleteFileIn(const std::string& root, std::u16string_view path) {
  ResolvedPath r;
  if (DWORD err = ResolveExistingIn(root, path, &r)) return err;
  if (r.isDirectory) return ERROR_ACCESS_DENIED;
  {
    const EntryPlace place = PlaceOf(r);
    // Held over the look, the use check and the unlink, so that no open can be registered in
    // between.
    auto lock = LockOpenFiles();
    struct stat st;
    if (fstatat(place.at, place.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return ErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    // The host's unlink asks for permission on the folder, not the file, so without this test a
    // read-only file would be deleted.
    if (!(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;  // read-only
    if (FileInUse(FileIdOf(st))) return ERROR_SHARING_VIOLATION;
    if (unlinkat(place.at, place.name, 0) != 0) return ErrorFromErrno(errno);
  }
  // Reached only after the removal, so a refused delete keeps the file's record.
  DropAttrRecord(r);
  return 0;
}

DWORD RemoveDirectoryIn(const std::string& root, std::u16string_view path) {
  ResolvedPath r;
  if (DWORD err = ResolveExistingIn(root, path, &r)) return err;
  if (r.isRoot) return ERROR_ACCESS_DENIED;
  if (!r.isDirectory) return ERROR_DIRECTORY;
  DWORD attributes = 0;
  // Only a read-only bit actually seen refuses the removal; a failed attribute read lets it go on.
  if (GetAttributesIn(root, path, &attributes) == 0 && (attributes & FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;
  DWORD err = 0;
  auto listing = ListHostFolder(r.host, &err);
  if (!listing) return err;
  if (!listing->entries.empty()) return ERROR_DIR_NOT_EMPTY;
  // rmdir takes only an empty folder, so the tables must go first, but not before the listing has
  // proved empty: a folder that stays must keep its records.
  RemoveTables(r.host);
  // The host can still find an entry that appeared after the listing. POSIX allows EEXIST for a
  // folder that is not empty.
  if (rmdir(r.host.c_str()) != 0) return errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno);
  DropAttrRecord(r);
  return 0;
}

// Opens both files under the open-file lock, copies the contents, then sets times, mode and
// attribute record. The contents come first because writing would change the modification time
// again.
DWORD CopyFileIn(const std::string& root, std::u16string_view from, std::u16string_view to, bool failIfExists) {
  ResolvedPath src;
  if (DWORD err = ResolveExistingIn(root, from, &src)) return err;
  if (src.isDirectory) return ERROR_ACCESS_DENIED;
  std::lock_guard<std::mutex> g(CreationMutex());
  ResolvedPath dst;
  if (DWORD err = ResolveDevicePathIn(root, to, &dst)) return err;
  if (dst.reserved || dst.isRoot || (dst.exists && dst.isDirectory)) return ERROR_ACCESS_DENIED;
  if (dst.exists && failIfExists) return ERROR_FILE_EXISTS;

  // Opened ahead of the sharing check, so that the identity checked is that of the very file that
  // will be read.
  int in = open(src.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return ErrorFromErrno(errno);
  struct stat sst;
  if (fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode)) {
    close(in);
    return ERROR_ACCESS_DENIED;
  }
  int out = -1;
  {
    auto lock = LockOpenFiles();
    // The copy reads the source as an open for reading shared with readers would.
    DWORD err = OpenConflicts(FileIdOf(sst), GENERIC_READ, FILE_SHARE_READ) ? ERROR_SHARING_VIOLATION : 0;
    struct stat dstSt;
    if (!err && dst.exists) {
      // Comparing identities catches a copy onto itself, even through a hard link with another
      // name. Truncating the target would empty the source.
      if (lstat(dst.host.c_str(), &dstSt) != 0)
        err = ErrorFromErrno(errno);
      else if (FileIdOf(dstSt) == FileIdOf(sst) || FileInUse(FileIdOf(dstSt)))
        err = ERROR_SHARING_VIOLATION;
      else if (!(dstSt.st_mode & S_IWUSR))
        err = ERROR_ACCESS_DENIED;
    }
    if (!err) {
      // The truncation happens within this open, so it must come after the checks and under the
      // same lock.
      out = dst.exists ? open(dst.host.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW)
                       : open(dst.host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (out < 0) err = errno == EEXIST ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno);
    }
    if (err) {
      close(in);
      return err;
    }
  }
  // Runs without the open-file lock, so a long copy does not hold up other opens and deletes.
  DWORD err = CopyContents(in, out);
  if (!err) {
    timespec times[2] = {{0, UTIME_NOW}, sst.st_mtim};
    futimens(out, times);
    // Passes on the read-only state by clearing the write bits: a source mode of 0464 gives 0444.
    // A writable source leaves the target's mode alone.
    if (!(sst.st_mode & S_IWUSR)) fchmod(out, sst.st_mode & 07555);
  }
  close(in);
  close(out);
  if (err) {
    // Only a file made by this call is removed again; a target that was there before stays in
    // place.
    if (!dst.exists) unlink(dst.host.c_str());
    return err;
  }
  // The copy has the source's hidden and system bits and is marked for archiving.
  AttrRecord srcRecord;
  bool srcHas = FindAttrRecord(src.hostFolder, src.hostName, &srcRecord, src.folderTable);
  AttrRecord dstRecord;
  // A record at the target is reason enough, since it describes what the target was before the
  // copy.
  if (srcHas || FindAttrRecord(dst.hostFolder, dst.hostName, &dstRecord, dst.folderTable)) {
    DWORD bits = (srcHas ? srcRecord.bits : 0) | FILE_ATTRIBUTE_ARCHIVE;
    UpdateAttrRecord(dst.hostFolder, dst.hostName, [&](std::optional<AttrRecord>& rec) {
      // A hidden source gives 0x2 | 0x20 = 0x22, which is stored. The archive bit alone needs no
      // record, so an old one is removed. The source's creation time is not carried over.
      if (bits == FILE_ATTRIBUTE_ARCHIVE)
        rec.reset();
      else
        rec = AttrRecord{bits, false, 0};
    });
  }
  return 0;
}

// Renames where the host can and falls back to copying a file between host file systems. An entry
// already at the target is not replaced; the only existing target accepted is the source itself.
DWORD MoveFileIn(const std::string& root, std::u16string_view from, std::u16string_view to) {
  ResolvedPath src;
  if (DWORD err = ResolveExistingIn(root, from, &src)) return err;
  if (src.isRoot) return ERROR_ACCESS_DENIED;
  std::lock_guard<std::mutex> g(CreationMutex());
  ResolvedPath dst;
  if (DWORD err = ResolveDevicePathIn(root, to, &dst)) return err;
  if (dst.reserved) return ERROR_ACCESS_DENIED;
  if (dst.isRoot) return ERROR_ALREADY_EXISTS;
  // The new name as written: a move onto the same entry in another case changes its case.
  std::string newName = Utf16ToUtf8(dst.components.back());
  if (dst.exists) {
    // Moving "Note.txt" to "note.txt" finds the source itself as the target and goes on to the
    // rename; with exactly the same spelling there is nothing to do.
    if (dst.host != src.host) return ERROR_ALREADY_EXISTS;
    if (newName == src.hostName) return 0;
  }
  // Built from the name as written, because dst.host has the existing entry's spelling and would
  // undo a change of case.
  std::string newHost = JoinHostPath(dst.hostFolder, newName);
  {
    auto lock = LockOpenFiles();
    struct stat st;
    if (lstat(src.host.c_str(), &st) != 0) return ErrorFromErrno(errno);
    if (!src.isDirectory && FileInUse(FileIdOf(st))) return ERROR_SHARING_VIOLATION;
    // Never over an entry that is there after all (made meanwhile, or a host link that is not seen).
    int rc = renameat2(AT_FDCWD, src.host.c_str(), AT_FDCWD, newHost.c_str(), RENAME_NOREPLACE);
    // EINVAL can mean a host file system without RENAME_NOREPLACE or a folder moved into itself.
    // Only a file rules out the second meaning, so folders do not take this fallback.
    if (rc != 0 && errno == EINVAL && !src.isDirectory) {
      // The host file system cannot refuse to replace: check, then rename.
      struct stat there;
      if (lstat(newHost.c_str(), &there) == 0) return ERROR_ALREADY_EXISTS;
      rc = rename(src.host.c_str(), newHost.c_str());
    }
    if (rc != 0) {
      int e = errno;
      if (e == EEXIST || e == ENOTEMPTY) return ERROR_ALREADY_EXISTS;
      if (e == EINVAL) return ERROR_ACCESS_DENIED;  // a folder into itself
      if (e != EXDEV) return ErrorFromErrno(e);
      if (src.isDirectory) return ERROR_NOT_SAME_DEVICE;
      // The copy may take long, so opens may proceed during it; the creation mutex stays held.
      lock.unlock();
      // Another host file system: copy, then remove the original.
      int in = open(src.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (in < 0) return ErrorFromErrno(errno);
      // O_EXCL refuses an existing target just as the rename did. The source's mode can be given
      // at once, since even a read-only mode leaves this descriptor writable.
      int out = open(newHost.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, st.st_mode & 07777);
      if (out < 0) {
        close(in);
        return errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno);
      }
      DWORD err = CopyContents(in, out);
      if (!err) {
        // A move keeps both times, while CopyFileIn sets the access time to now.
        timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
      }
      close(in);
      close(out);
      if (err) {
        unlink(newHost.c_str());
        return err;
      }
      // The original goes last, so a copy that failed leaves it untouched.
      unlink(src.host.c_str());
    }
  }
  // Most entries have no record at either place: two looks at the tables then spare the
  // folder locks and table reads of a carry.
  AttrRecord record;
  if (FindAttrRecord(src.hostFolder, src.hostName, &record, src.folderTable) ||
      FindAttrRecord(dst.hostFolder, newName, &record, dst.folderTable))
    MoveAttrRecord(src.hostFolder, src.hostName, dst.hostFolder, newName);
  return 0;
}

}  // namespace platform

namespace {

// Runs a root-explicit form on the program's tree and turns its result into the call's.
template <typename F>
BOOL Run(F&& f) {
  // Run itself leaves the last error alone on success, unlike CreateFileW, which sets it either
  // way.
  DWORD err = f(platform::DefaultFileTreeRoot());
  if (err) {
    SetLastError(err);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Does not use Run, because its failure value is INVALID_FILE_ATTRIBUTES and not FALSE.
DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  if (!lpFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  DWORD err = platform::GetAttributesIn(platform::DefaultFileTreeRoot(), lpFileName, &attributes);
  if (err) {
    SetLastError(err);
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributes;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  // Null is caught before the call below, where the pointer becomes a string view; making one from
  // a null pointer is undefined.
  if (!lpFileName) return Run([](const std::string&) { return DWORD(ERROR_PATH_NOT_FOUND); });
  return Run([&](const std::string& root) { return platform::SetAttributesIn(root, lpFileName, dwFileAttributes); });
}

// Any nonzero bFailIfExists counts as true.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName) return Run([](const std::string&) { return DWORD(ERROR_PATH_NOT_FOUND); });
  return Run([&](const std::string& root) {
    return platform::CopyFileIn(root, lpExistingFileName, lpNewFileName, bFailIfExists != FALSE);
  });
}

// Serves files and folders alike, but a folder cannot go to another host file system and fails
// there with ERROR_NOT_SAME_DEVICE.
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  if (!lpExistingFileName || !lpNewFileName) return Run([](const std::string&) { return DWORD(ERROR_PATH_NOT_FOUND); });
  return Run([&](const std::string& root) { return platform::MoveFileIn(root, lpExistingFileName, lpNewFileName); });
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  if (!lpFileName) return Run([](const std::string&) { return DWORD(ERROR_PATH_NOT_FOUND); });
  return Run([&](const std::string& root) { return platform::DeleteFileIn(root, lpFileName); });
}

// The security attributes are accepted and ignored.
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  if (!lpPathName) return Run([](const std::string&) { return DWORD(ERROR_PATH_NOT_FOUND); });
  return Run([&](const std::string& root) { return platform::CreateDirectoryIn(root, lpPathName); });
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName) return Run([](const std::string&) { return DWORD(ERROR_PATH_NOT_FOUND); });
  return Run([&](const std::string& root) { return platform::RemoveDirectoryIn(root, lpPathName); });
}
