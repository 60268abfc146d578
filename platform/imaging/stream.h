// Streams: the IStream interface over which pictures are read (the imaging
// factory and decoders, contact pictures of the personal store) and streams
// over a block of local memory (CreateStreamOnHGlobal).
//
// What programs rely on:
// - A memory stream reads and writes its block in place; writing past the end grows the block
//   (LocalReAlloc, so the block's address may change: GetHGlobalFromStream gives the current
//   one). Seeking past the end is allowed; reads there give 0 bytes.
// - Without delete-on-release the block outlives the stream and the caller frees it.
// - Every stream is reference counted and safe to share between threads.
#pragma once

#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"

#define STREAM_SEEK_SET 0u
#define STREAM_SEEK_CUR 1u
#define STREAM_SEEK_END 2u

#define STG_E_INVALIDFUNCTION static_cast<HRESULT>(0x80030001u)
#define STG_E_INVALIDPOINTER static_cast<HRESULT>(0x80030009u)
#define STG_E_MEDIUMFULL static_cast<HRESULT>(0x80030070u)

// {0000000C-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IStream : IUnknown {
  // Up to `count` bytes from the current position; *read (when given) the bytes read. S_OK also
  // at the end (0 bytes).
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
  // origin STREAM_SEEK_SET, CUR or END; a position before the start fails with
  // STG_E_INVALIDFUNCTION; *position (when given) receives the new position.
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;

 protected:
  ~IStream() = default;
};

// A stream over `block` (a LocalAlloc block; its whole LocalSize is the stream's content), or
// over a new empty block when `block` is NULL. deleteOnRelease: the stream frees the block when
// its last reference goes.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
// The block under a stream made by CreateStreamOnHGlobal (E_INVALIDARG for other streams).
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);
