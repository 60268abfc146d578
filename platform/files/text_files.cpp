// The wide-character streams over file handles, with one buffer that serves either
// reading or writing at a time.
#include "platform/files/text_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"

// Buffers reads and writes over Win32-style file handles. _wfopen turns the mode string into an
// access and a disposition and allocates the stream, which fclose flushes and frees. Reads go
// through Fill and the read-ahead, writes through WriteBytes and the write buffer. Changing
// direction first empties the other buffer, so unread and unwritten bytes do not exist together,
// and Position relies on that. The helpers expect the stream's mutex to be held; the public calls
// on an open stream take it.
struct KFILE {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool canRead = false;
  bool canWrite = false;
  bool append = false;  // every write goes to the end
  bool atEnd = false;   // a read met the end of the file
  // Sticky: set by a failed read or write and by a call in a direction the mode does not allow.
  // rewind and clearerr reset it, fseek does not.
  bool failed = false;
  std::mutex m;
  // Read-ahead: bytes [readPos, readLen) of `readBuf` come next. The handle's position is past them.
  char readBuf[4096];
  size_t readPos = 0;
  size_t readLen = 0;
  // Bytes written but not yet handed to the handle.
  std::string writeBuf;
};

namespace {

// A threshold, not a cap: with 4090 bytes waiting, 10 more make 4100, and all of them go out in
// one WriteFile.
constexpr size_t kWriteBufferSize = 4096;

// Sharing violations and denied access both become EACCES, so a caller that must tell them apart
// needs the last error. Codes not listed become EINVAL.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EINVAL;
  }
}

// Hands the written bytes to the handle.
bool FlushWrites(KFILE* f) {
  if (f->writeBuf.empty()) return true;
  // Seeking right before the write keeps appends at the end even after an fseek, or after another
  // open has made the file longer.
  if (f->append) {
    LONG high = 0;
    SetFilePointer(f->handle, 0, &high, FILE_END);
  }
  DWORD written = 0;
  bool ok = WriteFile(f->handle, f->writeBuf.data(), static_cast<DWORD>(f->writeBuf.size()), &written, nullptr) &&
            written == f->writeBuf.size();
  // The bytes are dropped even when the write failed, so a later flush does not send them twice;
  // the failure lives on in `failed`.
  f->writeBuf.clear();
  if (!ok) f->failed = true;
  return ok;
}

// Gives back the read-ahead: the handle moves back to the stream's position.
void DropReadAhead(KFILE* f) {
  if (f->readLen > f->readPos) {
    LONG high = -1;  // a negative 64-bit distance
    // With 4096 bytes read ahead and 100 consumed, the distance is -3996. The buffer size bounds
    // it, so it fits a LONG.
    LONG back = -static_cast<LONG>(f->readLen - f->readPos);
    SetFilePointer(f->handle, back, &high, FILE_CURRENT);
  }
  f->readPos = f->readLen = 0;
}

// Makes at least `need` bytes available in the read-ahead unless the file ends first.
bool Fill(KFILE* f, size_t need) {
  // Unread bytes imply an empty write buffer, so this shortcut needs no flush.
  if (f->readLen - f->readPos >= need) return true;
  if (!FlushWrites(f)) return false;
  size_t left = f->readLen - f->readPos;
  // A unit can straddle two reads: a single byte left at index 4095 moves to index 0 and the next
  // read continues at index 1. `need` must not exceed the buffer size; callers pass 1 or 2.
  std::memmove(f->readBuf, f->readBuf + f->readPos, left);
  f->readPos = 0;
  f->readLen = left;
  while (f->readLen < need) {
    DWORD got = 0;
    if (!ReadFile(f->handle, f->readBuf + f->readLen, static_cast<DWORD>(sizeof f->readBuf - f->readLen), &got,
                  nullptr)) {
      f->failed = true;
      return false;
    }
    // False covers both the end and an error; the flags tell them apart. Bytes short of `need`
    // stay in the read-ahead, so the odd last byte of a file can still be fetched by fread.
    if (got == 0) {
      f->atEnd = true;
      return false;
    }
    f->readLen += got;
  }
  return true;
}

bool WriteBytes(KFILE* f, const void* data, size_t size) {
  // The handle stands past the unread bytes, so without this step the write would land too far on.
  DropReadAhead(f);
  f->writeBuf.append(static_cast<const char*>(data), size);
  if (f->writeBuf.size() >= kWriteBufferSize) return FlushWrites(f);
  return true;
}

// The position the caller sees, worked out without flushing: a handle at 4096 with 3996 unread
// bytes gives 100, and a handle at 100 with 20 bytes waiting gives 120.
int64_t Position(KFILE* f) {
  LONG high = 0;
  DWORD low = SetFilePointer(f->handle, 0, &high, FILE_CURRENT);
  // 0xFFFFFFFF is also a valid low half, so the last error has to confirm a failure.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  int64_t pos = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
  pos -= static_cast<int64_t>(f->readLen - f->readPos);
  // Waiting appends will land at the end wherever the handle is now: a 500-byte file with 20 bytes
  // waiting gives 520.
  if (f->append && !f->writeBuf.empty()) {
    LONG sizeHigh = 0;
    DWORD sizeLow = GetFileSize(f->handle, reinterpret_cast<LPDWORD>(&sizeHigh));
    pos = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(sizeHigh)) << 32) | sizeLow);
  }
  return pos + static_cast<int64_t>(f->writeBuf.size());
}

}  // namespace

KFILE* _wfopen(const char16_t* path, const char16_t* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD access = 0, disposition = 0;
  bool append = false;
  switch (mode[0]) {
    case u'r': access = GENERIC_READ; disposition = OPEN_EXISTING; break;
    case u'w': access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case u'a': access = GENERIC_WRITE; disposition = OPEN_ALWAYS; append = true; break;
    default:
      errno = EINVAL;
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  for (const char16_t* m = mode + 1; *m; ++m) {
    if (*m == u'+') {
      // "+" widens the access but leaves the disposition, so "r+" still needs an existing file and
      // "w+" still empties it.
      access = GENERIC_READ | GENERIC_WRITE;
    } else if (*m != u'b' && *m != u't') {
      errno = EINVAL;
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  HANDLE h = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return nullptr;
  }
  auto* f = new KFILE();
  f->handle = h;
  f->canRead = access & GENERIC_READ;
  f->canWrite = access & GENERIC_WRITE;
  f->append = append;
  return f;
}

int fclose(KFILE* stream) {
  if (!stream) {
    errno = EINVAL;
    return EOF;
  }
  // The inner scope unlocks the mutex before delete destroys it. The handle is closed even when
  // the flush failed, and no other thread may still be using the stream.
  bool ok;
  {
    std::lock_guard<std::mutex> g(stream->m);
    ok = FlushWrites(stream);
    CloseHandle(stream->handle);
  }
  delete stream;
  return ok ? 0 : EOF;
}

char16_t* fgetws(char16_t* buffer, int n, KFILE* stream) {
  if (!stream || !buffer || n <= 0) {
    errno = EINVAL;
    return nullptr;
  }
  std::lock_guard<std::mutex> g(stream->m);
  if (!stream->canRead) {
    stream->failed = true;
    errno = EBADF;
    return nullptr;
  }
  int count = 0;
  while (count < n - 1) {
    // Units read before the end or an error are still returned; the next call then reports the
    // null.
    if (!Fill(stream, 2)) break;
    // The unsigned casts stop a byte such as 0xE9 from being sign-extended into the high half;
    // bytes 41 00 give 0x0041.
    char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(stream->readBuf[stream->readPos]) |
                                          (static_cast<unsigned char>(stream->readBuf[stream->readPos + 1]) << 8));
    stream->readPos += 2;
    buffer[count++] = unit;
    if (unit == u'\n') break;
  }
  if (stream->failed && count == 0) return nullptr;
  // With n == 1 there is room for the terminator alone, so an empty string is returned without
  // reading.
  if (count == 0 && n > 1) return nullptr;  // the end of the file
  buffer[count] = 0;
  return buffer;
}

int fputws(const char16_t* text, KFILE* stream) {
  if (!stream || !text) {
    errno = EINVAL;
    return -1;
  }
  std::lock_guard<std::mutex> g(stream->m);
  if (!stream->canWrite) {
    stream->failed = true;
    errno = EBADF;
    return -1;
  }
  // Low byte first: 0x20AC becomes AC 20. Success means the bytes were accepted into the buffer; a
  // write error may surface at a later flush.
  std::string bytes;
  for (const char16_t* p = text; *p; ++p) {
    bytes += static_cast<char>(*p & 0xFF);
    bytes += static_cast<char>(*p >> 8);
  }
  return WriteBytes(stream, bytes.data(), bytes.size()) ? 0 : -1;
}

size_t fread(void* buffer, size_t size, size_t count, KFILE* stream) {
  if (!stream || !buffer || size == 0 || count == 0) return 0;
  std::lock_guard<std::mutex> g(stream->m);
  if (!stream->canRead) {
    stream->failed = true;
    errno = EBADF;
    return 0;
  }
  size_t total = size * count, done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < total) {
    if (!Fill(stream, 1)) break;
    size_t take = std::min(total - done, stream->readLen - stream->readPos);
    std::memcpy(out + done, stream->readBuf + stream->readPos, take);
    stream->readPos += take;
    done += take;
  }
  // Counts whole items: 10 bytes read for items of 4 return 2, though the last 2 bytes were copied
  // and consumed as well.
  return done / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, KFILE* stream) {
  if (!stream || !buffer || size == 0 || count == 0) return 0;
  std::lock_guard<std::mutex> g(stream->m);
  if (!stream->canWrite) {
    stream->failed = true;
    errno = EBADF;
    return 0;
  }
  return WriteBytes(stream, buffer, size * count) ? count : 0;
}

int fseek(KFILE* stream, long offset, int origin) {
  if (!stream) {
    errno = EINVAL;
    return -1;
  }
  std::lock_guard<std::mutex> g(stream->m);
  int64_t target;
  if (origin == SEEK_SET) {
    target = offset;
  } else if (origin == SEEK_CUR) {
    int64_t pos = Position(stream);
    if (pos < 0) return -1;
    target = pos + offset;
  } else if (origin == SEEK_END) {
    // Waiting bytes must reach the file first, or its size would leave them out.
    if (!FlushWrites(stream)) return -1;
    DWORD high = 0;
    DWORD low = GetFileSize(stream->handle, &high);
    target = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low) + offset;
  } else {
    errno = EINVAL;
    return -1;
  }
  if (target < 0) {
    errno = EINVAL;
    return -1;
  }
  if (!FlushWrites(stream)) return -1;
  // The read-ahead can be discarded without moving the handle back because the seek below is
  // absolute. SEEK_CUR has already counted it through Position.
  stream->readPos = stream->readLen = 0;
  // The target is split into halves: 0x100000010 becomes high 1 and low 0x10.
  LONG high = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  DWORD low = SetFilePointer(stream->handle, static_cast<LONG>(static_cast<uint32_t>(target)), &high, FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
    errno = EINVAL;
    return -1;
  }
  stream->atEnd = false;
  return 0;
}

long ftell(KFILE* stream) {
  if (!stream) {
    errno = EINVAL;
    return -1;
  }
  std::lock_guard<std::mutex> g(stream->m);
  return static_cast<long>(Position(stream));
}

void rewind(KFILE* stream) {
  if (!stream) return;
  // fseek locks the same non-recursive mutex, so it must run before the lock here is taken. It
  // clears the end mark; the failure mark is cleared below.
  fseek(stream, 0, SEEK_SET);
  std::lock_guard<std::mutex> g(stream->m);
  stream->failed = false;
}

int feof(KFILE* stream) {
  if (!stream) return 0;
  std::lock_guard<std::mutex> g(stream->m);
  // Set once a read runs into the end: fread of exactly the remaining bytes leaves it 0.
  return stream->atEnd ? 1 : 0;
}

int ferror(KFILE* stream) {
  if (!stream) return 0;
  std::lock_guard<std::mutex> g(stream->m);
  return stream->failed ? 1 : 0;
}

void clearerr(KFILE* stream) {
  if (!stream) return;
  std::lock_guard<std::mutex> g(stream->m);
  stream->failed = false;
  stream->atEnd = false;
}
