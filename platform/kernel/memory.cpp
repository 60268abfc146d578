// Local and heap blocks over the C heap; each block keeps its size in front of it.
#include "platform/kernel/memory.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHeader = 16;  // keeps the block 16-byte aligned

// The caller gets an address 16 bytes into the C heap's block, so it must come back through Free
// or Realloc here, not std::free. The recorded size leaves out the header: a request for 100 bytes
// takes 116 and records 100.
void* Alloc(size_t bytes, bool zero) {
  auto* p = static_cast<uint8_t*>(zero ? std::calloc(1, bytes + kHeader) : std::malloc(bytes + kHeader));
  if (!p) return nullptr;
  std::memcpy(p, &bytes, sizeof bytes);
  return p + kHeader;
}

size_t SizeOf(const void* mem) {
  size_t n;
  std::memcpy(&n, static_cast<const uint8_t*>(mem) - kHeader, sizeof n);
  return n;
}

void* Realloc(void* mem, size_t bytes, bool zero) {
  if (!mem) return Alloc(bytes, zero);
  size_t old = SizeOf(mem);
  auto* p = static_cast<uint8_t*>(std::realloc(static_cast<uint8_t*>(mem) - kHeader, bytes + kHeader));
  // On failure the old block stays valid with its old size, and the caller still owns it.
  if (!p) return nullptr;
  std::memcpy(p, &bytes, sizeof bytes);
  // Only the grown tail is cleared: going from 10 to 30 bytes zeroes 20 bytes from offset 10.
  if (zero && bytes > old) std::memset(p + kHeader + old, 0, bytes - old);
  return p + kHeader;
}

void Free(void* mem) {
  if (mem) std::free(static_cast<uint8_t*>(mem) - kHeader);
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, size_t bytes) { return static_cast<HLOCAL>(Alloc(bytes, flags & LMEM_ZEROINIT)); }
HLOCAL LocalReAlloc(HLOCAL mem, size_t bytes, UINT flags) {
  return static_cast<HLOCAL>(Realloc(mem, bytes, flags & LMEM_ZEROINIT));
}
HLOCAL LocalFree(HLOCAL mem) {
  Free(mem);
  return nullptr;
}
size_t LocalSize(HLOCAL mem) { return mem ? SizeOf(mem) : 0; }
// A fixed non-null value; the heap calls below ignore their handle and share one allocator with
// the Local calls.
HANDLE GetProcessHeap() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x50000)); }
LPVOID HeapAlloc(HANDLE, DWORD flags, size_t bytes) { return Alloc(bytes, flags & HEAP_ZERO_MEMORY); }
LPVOID HeapReAlloc(HANDLE, DWORD flags, LPVOID mem, size_t bytes) { return Realloc(mem, bytes, flags & HEAP_ZERO_MEMORY); }
BOOL HeapFree(HANDLE, DWORD, LPVOID mem) {
  Free(mem);
  return TRUE;
}
