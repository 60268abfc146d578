// CaptureScreen: what the screen shows into a screen-sized surface in the back
// buffer's layout: the frame memory itself (raw frame buffer; DirectDraw under a
// lock), or through GDI a bit copy of the screen's DC into a 16-bit DIB whose
// bottom-up RGB555 rows are turned into top-down RGB565 ones; and CaptureBackBuffer, the
// back buffer copied the same way.
#include <cstring>

#include "library/blit.h"
#include "library/display_internal.h"
#include "library/frame_recording.h"

namespace {

bool CaptureFrameMemory(Surface* s, Display* d) {
  if (!d->framePointer) return false;
  std::memcpy(s->pixels, d->framePointer, d->backBufferBytes);
  return true;
}

// The lock keeps the device from presenting into the memory while it is read.
bool CaptureDirectDraw(Surface* s, Display* d) {
  if (!d->primarySurface || !d->directDraw) return false;
  DDSURFACEDESC lock{};
  lock.dwSize = sizeof lock;
  HRESULT hr = d->primarySurface->Lock(nullptr, &lock, 1, nullptr);
  if (hr == DDERR_SURFACELOST) {
    if (FAILED(d->directDraw->RestoreAllSurfaces())) return false;
    hr = d->primarySurface->Lock(nullptr, &lock, 1, nullptr);
  }
  if (FAILED(hr)) return false;
  FrameLayout l = NormaliseDirectDrawLayout(static_cast<uint8_t*>(lock.lpSurface), lock.lXPitch, lock.lPitch,
                                            static_cast<int32_t>(lock.dwWidth), static_cast<int32_t>(lock.dwHeight));
  const bool same = l.frame && l.xStep == d->xStep && l.yStep == d->yStep &&
                    uint64_t{lock.dwWidth} * lock.dwHeight == d->pixelCount;
  if (same) std::memcpy(s->pixels, l.frame, d->backBufferBytes);
  d->primarySurface->Unlock(nullptr);
  return same;
}

bool CaptureGdi(Surface* s, Display* d) {
  const int32_t w = d->screenWidth, h = d->screenHeight;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC memory = CreateCompatibleDC(screen);
  if (!memory) {
    ReleaseDC(nullptr, screen);
    return false;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 16;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ previous = SelectObject(memory, dib);
    ok = BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, previous);
    if (ok) {
      const size_t stride = (size_t(w) + 1) * 2 & ~size_t{3};
      for (int32_t i = 0; i < h; ++i) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(bits) + size_t(h - 1 - i) * stride);
        uint16_t* out = s->pixels + size_t(i) * size_t(w);
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t p = row[x];
          out[x] = static_cast<uint16_t>((p & 0x1F) | ((p & 0xFFE0) << 1));
        }
      }
    }
  }
  if (dib) DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace

bool CaptureScreen(Surface* surface, Display* display) {
  NoteSurfaceWrite(surface);
  const int32_t w = display->screenWidth, h = display->screenHeight;
  if (w <= 0 || h <= 0) return false;
  // The surface takes the screen's size with room for the whole back buffer.
  if (!ReserveSurfacePixels(surface, w, h)) return false;
  if (surface->pixelBytes < display->backBufferBytes) return false;
  surface->width = w;
  surface->height = h;
  surface->alphaBytes = 0;
  bool ok = false;
  switch (display->backEnd) {
    case BACKEND_RAW:
      RestoreLostSurface(display);
      ok = CaptureFrameMemory(surface, display);
      break;
    case BACKEND_DIRECTDRAW:
      RestoreLostSurface(display);
      ok = CaptureDirectDraw(surface, display);
      break;
    case BACKEND_GDI: ok = CaptureGdi(surface, display); break;
    default: break;
  }
  if (!ok) std::memset(surface->pixels, 0, surface->pixelBytes);  // never stale pixels
  return ok;
}

bool CaptureBackBuffer(Surface* surface, const Display* display) {
  NoteSurfaceWrite(surface);
  NoteDisplayRead(display);
  const int32_t w = display->screenWidth, h = display->screenHeight;
  if (w <= 0 || h <= 0 || !display->backBuffer) return false;
  if (!ReserveSurfacePixels(surface, w, h) || surface->pixelBytes < display->backBufferBytes) return false;
  surface->width = w;
  surface->height = h;
  surface->alphaBytes = 0;
  std::memcpy(surface->pixels, display->backBuffer, display->backBufferBytes);
  return true;
}
