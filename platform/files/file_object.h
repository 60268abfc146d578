// The kernel object behind a file handle: a host descriptor with the access it was opened
// with, its place in the process's table of open files and the lock that makes each read,
// write and seek one atomic step. Text streams and file mappings work on these too.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/files/file_entries.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/types.h"

namespace platform {

class FileObject : public KernelObject {
 public:
  // Takes ownership of `fd`; `token` is its entry in the open-file table (0 for none), by
  // the file's identity, or by none for a file it made (AddMadeOpen).
  FileObject(int fd, DWORD access, bool seekable, std::optional<FileId> id, uint64_t token, std::string hostFolder,
             std::string hostName);
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int fd() const { return fd_; }
  bool canRead() const;
  bool canWrite() const;
  bool seekable() const { return seekable_; }
  const std::string& hostFolder() const { return hostFolder_; }
  const std::string& hostName() const { return hostName_; }
  // Held for the whole of each ReadFile, WriteFile and SetFilePointer call.
  std::mutex& mutex() { return mutex_; }

 private:
  int fd_;
  DWORD access_;
  bool seekable_;
  std::optional<FileId> id_;
  uint64_t token_;
  std::string hostFolder_;  // empty for adopted descriptors
  std::string hostName_;
  std::mutex mutex_;
};

// The file object of a handle; null with ERROR_INVALID_HANDLE when the handle is no file.
std::shared_ptr<FileObject> LookupFileHandle(HANDLE handle);

// Opens a device path under `root` as CreateFileW does. Returns the object, or null with *error.
// *successError receives the last error a success leaves (ERROR_ALREADY_EXISTS or 0).
std::shared_ptr<FileObject> OpenFileIn(const std::string& root, std::u16string_view devicePath, DWORD access,
                                       DWORD share, DWORD disposition, DWORD flagsAndAttributes, DWORD* error,
                                       DWORD* successError);

}  // namespace platform
