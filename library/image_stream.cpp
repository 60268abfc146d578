// Picture streams: a file read whole into a memory stream, a stream's size, and
// a picture decoded from a stream into a surface.
#include <cstring>

#include "library/image_loading.h"
#include "library/image_render.h"
#include "platform/files/file_mapping.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "library/frame_recording.h"

namespace {

// Setting the top bit makes the result negative, so FAILED holds even when the last error is 0;
// error 8 becomes 0x80000008.
HRESULT LastErrorResult() { return static_cast<HRESULT>(GetLastError() | 0x80000000u); }

}  // namespace

HRESULT ReadFileToStream(const WCHAR* name, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;  // no stream: the caller tests the stream
  HRESULT hr;
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  // An empty file cannot be mapped, so it ends in the error branch and yields no stream.
  const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
  DWORD size = GetFileSize(file, nullptr);
  if (!view) {
    hr = LastErrorResult();
  } else {
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, size);
    if (!block) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      hr = LastErrorResult();
    } else {
      std::memcpy(block, view, size);
      // FALSE leaves the block with whoever holds the stream. When creation fails there is no
      // stream to find it through, so it is freed here.
      hr = CreateStreamOnHGlobal(block, FALSE, stream);
      if (FAILED(hr)) LocalFree(block);
    }
  }
  // The view goes before its mapping and file; the stream has its own copy of the bytes and needs
  // none of them.
  if (view) UnmapViewOfFile(view);
  if (mapping) CloseHandle(mapping);
  CloseHandle(file);
  return hr;
}

HRESULT GetStreamSize(IStream* stream, uint32_t* size) {
  if (!stream || !size) return E_FAIL;
  LARGE_INTEGER zero{};
  ULARGE_INTEGER end{};
  // Seeking zero bytes from the end reports the end position, which is the size. The stream's
  // earlier position is lost: on success it stands at the start, ready for a decoder.
  HRESULT hr = stream->Seek(zero, STREAM_SEEK_END, &end);
  if (FAILED(hr)) return hr;
  *size = end.LowPart;
  return stream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

HRESULT DecodeStreamImage(Surface* surface, const Display* display, IStream* stream, const int32_t* boxW,
                          const int32_t* boxH, uint8_t longerSide) {
  NoteSurfaceWrite(surface);
  if (!stream || !boxW || !boxH) return 0;
  IImagingFactory* factory = ImagingFactoryOf(display);
  if (!factory) return E_FAIL;
  IImage* image = nullptr;
  HRESULT hr = factory->CreateImageFromStream(stream, &image);
  if (FAILED(hr) || !image) return FAILED(hr) ? hr : E_FAIL;
  ImageInfo info{};
  HRESULT infoResult = image->GetImageInfo(&info);
  if (FAILED(infoResult)) {
    image->Release();
    return infoResult;
  }
  // Keeps the casts below in range and the sizing functions from dividing by zero.
  if (info.Width == 0 || info.Height == 0 || info.Width > INT32_MAX || info.Height > INT32_MAX) {
    image->Release();
    return E_FAIL;
  }
  int32_t w = static_cast<int32_t>(info.Width), h = static_cast<int32_t>(info.Height);
  if (longerSide)
    ScaleToLongerSide(*boxW, *boxH, &w, &h);
  else
    FitKeepAspect(*boxW, *boxH, &w, &h);
  // Sizing may produce a zero side for a very narrow picture, or one cut to INT32_MAX, so the
  // result is checked again before pixels are reserved.
  bool ok = w > 0 && h > 0 && ReserveSurfacePixels(surface, w, h);
  if (ok) {
    surface->width = w;
    surface->height = h;
    // RenderImage checks the rectangle against the reserved buffer and clears the alpha count, so
    // the result is opaque even for a picture with alpha.
    ok = RenderImage(surface, display, image, w, h, RECT{0, 0, w, h});
  }
  image->Release();
  if (!ok) {
    // A picture that could not be rendered is no picture: the callers fall back to theirs.
    surface->width = surface->height = 0;
    surface->alphaBytes = 0;
    return E_FAIL;
  }
  return infoResult;
}
