// File mappings over host descriptors: a file's own (duplicated) or a memfd for page-file
// memory, and views mapped from them with mmap.
#include "platform/files/file_mapping.h"

#include <errno.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/files/file_object.h"
#include "platform/files/open_files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"

namespace platform {
namespace {

// Backs mapping handles with host descriptors and gives out mmap views of them. CreateFileMappingW
// wraps a descriptor and its size in a MappingObject; MapViewOfFile maps a range of it and records
// the view under its base address, and UnmapViewOfFile finds the length there again. The record
// shares ownership of the mapping, so the descriptor and the open-file entry last until both the
// handle and the last view are gone. The table of views is used only under g_viewsMutex.
constexpr uint64_t kViewAlignment = 65536;

// Owns its descriptor and its entry in the open-file table. Copying is barred because two copies
// would close the same descriptor.
class MappingObject : public KernelObject {
 public:
  MappingObject(int fd, uint64_t size, bool writable, FileId id, uint64_t token)
      : fd_(fd), size_(size), writable_(writable), id_(id), token_(token) {}
  ~MappingObject() override {
    if (token_) RemoveOpen(id_, token_);
    close(fd_);
  }
  MappingObject(const MappingObject&) = delete;
  MappingObject& operator=(const MappingObject&) = delete;
  int fd() const { return fd_; }
  uint64_t size() const { return size_; }
  bool writable() const { return writable_; }

 private:
  int fd_;
  uint64_t size_;
  bool writable_;
  FileId id_;
  uint64_t token_;  // the file's entry in the open-file table (0 for page-file memory)
};

struct View {
  std::shared_ptr<MappingObject> mapping;  // keeps the mapping while the view lives
  size_t length;
};

std::mutex g_viewsMutex;
// Allocated once and never destroyed, so views can still be unmapped while the process runs its
// exit code.
std::map<const void*, View>& Views() {
  static auto* views = new std::map<const void*, View>();
  return *views;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace
}  // namespace platform

using namespace platform;

HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                          DWORD dwMaximumSizeLow, LPCWSTR lpName) {
  if (lpName) return Fail(ERROR_NOT_SUPPORTED);
  DWORD protection = flProtect & 0xFF;  // the section flags above are accepted and change nothing
  uint64_t size = (static_cast<uint64_t>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;

  if (hFile == INVALID_HANDLE_VALUE) {
    if (protection != PAGE_READWRITE && protection != PAGE_READONLY) return Fail(ERROR_INVALID_PARAMETER);
    if (size == 0) return Fail(ERROR_INVALID_PARAMETER);
    int fd = memfd_create("kelo-mapping", MFD_CLOEXEC);
    if (fd < 0) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    // A new memfd has length 0, and touching a view past its end would raise SIGBUS. The growth
    // gives it the asked size, which reads as zeros.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
      close(fd);
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return RegisterHandle(std::make_shared<MappingObject>(fd, size, protection == PAGE_READWRITE, FileId{}, 0));
  }

  auto file = LookupFileHandle(hFile);
  if (!file) return nullptr;
  if (protection == PAGE_READWRITE || protection == PAGE_WRITECOPY) return Fail(ERROR_NOT_SUPPORTED);
  if (protection != PAGE_READONLY) return Fail(ERROR_INVALID_PARAMETER);
  if (!file->canRead()) return Fail(ERROR_ACCESS_DENIED);
  struct stat st;
  if (fstat(file->fd(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(ERROR_INVALID_HANDLE);
  auto fileSize = static_cast<uint64_t>(st.st_size);
  // For a 5000-byte file, 0 becomes 5000, while 6000 is refused below.
  if (size == 0) size = fileSize;
  if (size == 0) return Fail(ERROR_FILE_INVALID);
  if (size > fileSize) return Fail(ERROR_INVALID_PARAMETER);
  // The mapping gets a descriptor of its own, so it goes on working after the file handle is
  // closed.
  int fd = dup(file->fd());
  if (fd < 0) return Fail(ErrorFromErrno(errno));
  uint64_t token;
  {
    auto lock = LockOpenFiles();
    token = AddOpen(FileIdOf(st), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  }
  return RegisterHandle(std::make_shared<MappingObject>(fd, size, false, FileIdOf(st), token));
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                     DWORD dwNumberOfBytesToMap) {
  auto mapping = LookupHandleAs<MappingObject>(hFileMappingObject);
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Compared as a whole, because FILE_MAP_ALL_ACCESS (0xF001F) contains the copy bit too; a bit
  // test would turn it into a private copy.
  bool copy = dwDesiredAccess == FILE_MAP_COPY;
  bool write = !copy && (dwDesiredAccess & FILE_MAP_WRITE);
  if (write && !mapping->writable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  uint64_t offset = (static_cast<uint64_t>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
  if (offset % kViewAlignment) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  if (offset >= mapping->size()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // With a size of 100000 and an offset of 65536, 0 bytes means 34464, and 40000 is refused. The
  // subtraction cannot wrap, since the offset is already known to be below the size.
  uint64_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->size() - offset;
  if (length > mapping->size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int prot = (write || copy) ? PROT_READ | PROT_WRITE : PROT_READ;
  void* p = mmap(nullptr, static_cast<size_t>(length), prot, copy ? MAP_PRIVATE : MAP_SHARED, mapping->fd(),
                 static_cast<off_t>(offset));
  if (p == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_viewsMutex);
  Views()[p] = View{std::move(mapping), static_cast<size_t>(length)};
  return p;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
  // Declared outside the locked block, so that a mapping whose last owner this is gets destroyed
  // after the lock is released.
  View view;
  {
    std::lock_guard<std::mutex> g(g_viewsMutex);
    auto it = Views().find(lpBaseAddress);
    if (it == Views().end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    // The record goes before the munmap. Once unmapped, the address can be given to another
    // thread's view, whose new record a later erase would remove.
    Views().erase(it);
  }
  munmap(const_cast<void*>(lpBaseAddress), view.length);
  return TRUE;
}
