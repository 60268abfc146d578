// Streams over a block of local memory: the stream's content is the whole block,
// and writes past its end grow the block.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/imaging/stream.h"
#include "platform/kernel/com_object.h"
#include "platform/kernel/memory.h"

namespace {

// {6C9C7BA3-1B0E-4F5A-9E2D-4B454C4F4D53}: the query that finds a memory stream behind an IStream.
constexpr IID kIidMemoryStream = {0x6C9C7BA3, 0x1B0E, 0x4F5A, {0x9E, 0x2D, 0x4B, 0x45, 0x4C, 0x4F, 0x4D, 0x53}};

// Serves IStream calls over one block of local memory, with one mutex guarding the block handle
// and the position that calls share. Read, Write and Seek work from that position, and both Write
// and SetSize change the block through Resize, which expects the mutex to be held already.
// CreateStreamOnHGlobal makes the object around the caller's block or a new empty one.
// GetHGlobalFromStream goes back from an IStream to the block by querying for a private
// identifier.
class MemoryStream final : public platform::com::Object<IStream> {
 public:
  MemoryStream(HGLOBAL block, bool deleteOnRelease) : block_(block), deleteOnRelease_(deleteOnRelease) {}
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IStream || iid == IID_IUnknown || iid == kIidMemoryStream) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> g(mutex_);
    size_t size = LocalSize(block_);
    // A position at or past the end gives 0, which also keeps the unsigned subtraction from
    // wrapping. With 10 bytes, position 6 and count 8, n is 4: a short read still returns S_OK, so
    // callers must look at the count.
    size_t n = position_ >= size ? 0 : std::min<size_t>(count, size - position_);
    if (n) std::memcpy(buffer, static_cast<const uint8_t*>(block_) + position_, n);
    position_ += n;
    if (read) *read = static_cast<ULONG>(n);
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    std::lock_guard<std::mutex> g(mutex_);
    uint64_t end = position_ + uint64_t{count};
    if (end > UINT32_MAX) return STG_E_MEDIUMFULL;
    // Growing comes before the copy and the position change, so a failed write leaves both content
    // and position as they were. Writing 2 bytes at position 10 of a 4-byte block grows it to 12,
    // and bytes 4 to 9 read as zero.
    if (end > LocalSize(block_) && !Resize(static_cast<size_t>(end))) return E_OUTOFMEMORY;
    if (count) std::memcpy(static_cast<uint8_t*>(block_) + position_, buffer, count);
    position_ = end;
    if (written) *written = count;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    std::lock_guard<std::mutex> g(mutex_);
    int64_t base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
      case STREAM_SEEK_END: base = static_cast<int64_t>(LocalSize(block_)); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    int64_t target = base + move.QuadPart;
    if ((move.QuadPart < 0 && target > base) || target < 0) return STG_E_INVALIDFUNCTION;
    // A target past the end is accepted and does not grow the block; a later write does that.
    position_ = static_cast<uint64_t>(target);
    if (position) position->QuadPart = position_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > UINT32_MAX) return STG_E_MEDIUMFULL;
    std::lock_guard<std::mutex> g(mutex_);
    // The position is left alone, so after shrinking it may lie past the end, where Read returns
    // no bytes.
    return Resize(static_cast<size_t>(size.QuadPart)) ? S_OK : E_OUTOFMEMORY;
  }

  HGLOBAL block() {
    std::lock_guard<std::mutex> g(mutex_);
    return block_;
  }

 private:
  ~MemoryStream() {
    if (deleteOnRelease_) LocalFree(block_);
  }
  // Grown bytes are zero.
  bool Resize(size_t bytes) {
    HLOCAL grown = LocalReAlloc(block_, bytes, LMEM_MOVEABLE | LMEM_ZEROINIT);
    if (!grown) return false;
    // Reallocation may return a different handle. The old one is replaced only on success, because
    // a failed call leaves the old block valid.
    block_ = grown;
    return true;
  }

  std::mutex mutex_;
  HGLOBAL block_;
  bool deleteOnRelease_;
  uint64_t position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  bool ownBlock = block == nullptr;
  if (ownBlock) {
    block = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 0);
    if (!block) return E_OUTOFMEMORY;
  }
  auto* s = new (std::nothrow) MemoryStream(block, deleteOnRelease != FALSE);
  if (!s) {
    // Only a block made here is freed; one passed in stays with the caller when creation fails.
    if (ownBlock) LocalFree(block);
    return E_OUTOFMEMORY;
  }
  *stream = s;
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  if (!stream) return E_INVALIDARG;
  void* found = nullptr;
  if (FAILED(stream->QueryInterface(kIidMemoryStream, &found)) || !found) return E_INVALIDARG;
  // The query stored an IStream pointer as void, so it must become an IStream again before the
  // downcast.
  auto* memory = static_cast<MemoryStream*>(static_cast<IStream*>(found));
  *block = memory->block();
  // Gives back the reference the query added. The returned handle carries no ownership, and a
  // later resize can replace it.
  memory->Release();
  return S_OK;
}
