// Local and heap memory blocks, as the phone's programs allocate them.
#pragma once

#include "platform/kernel/types.h"

// Declares two families of allocation calls, local blocks and process-heap blocks, with the flag
// bits for them; a block goes back through the free call of the family that allocated it.
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
// Equals 0x0040, since LMEM_FIXED adds no bit.
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define HEAP_ZERO_MEMORY 0x00000008

HLOCAL LocalAlloc(UINT flags, size_t bytes);
HLOCAL LocalReAlloc(HLOCAL mem, size_t bytes, UINT flags);
HLOCAL LocalFree(HLOCAL mem);
size_t LocalSize(HLOCAL mem);
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, size_t bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID mem, size_t bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID mem);
