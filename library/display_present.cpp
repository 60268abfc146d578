// Frames: the suspended check around drawing, and presenting the back buffer
// through the Display's back-end.
#include <cstring>

#include "library/display.h"
#include "library/display_internal.h"
#include "library/frame_recording.h"
#include "platform/display/display_escape.h"
#include "platform/gdi/gdi.h"

namespace {

// DirectDraw: the address the back buffer goes to in the current lock, normalised as at
// set-up; null when the lock's layout is not the back buffer's.
uint8_t* PresentTarget(const Display* d, const DDSURFACEDESC& lock) {
  // Worked out for each lock, as the address may differ from the one at set-up. A 320 by 240 lock
  // with pitches -480 and 2 becomes steps 2 and 480, starting 319 * 480 = 153120 bytes lower.
  FrameLayout l = NormaliseDirectDrawLayout(static_cast<uint8_t*>(lock.lpSurface), lock.lXPitch, lock.lPitch,
                                            static_cast<int32_t>(lock.dwWidth), static_cast<int32_t>(lock.dwHeight));
  uint64_t pixels = uint64_t{lock.dwWidth} * lock.dwHeight;
  if (l.xStep != d->xStep || l.yStep != d->yStep || pixels != d->pixelCount) return nullptr;
  return l.frame;
}

bool PresentDirectDraw(Display* d) {
  if (!d->primarySurface || !d->directDraw) return false;
  DDSURFACEDESC lock{};
  lock.dwSize = sizeof lock;
  HRESULT hr = d->primarySurface->Lock(nullptr, &lock, 4, nullptr);
  // One restore and one retry; a second loss fails the frame.
  if (hr == DDERR_SURFACELOST) {
    if (FAILED(d->directDraw->RestoreAllSurfaces())) return false;
    hr = d->primarySurface->Lock(nullptr, &lock, 4, nullptr);
  }
  if (FAILED(hr)) return false;
  uint8_t* target = PresentTarget(d, lock);
  // One copy is enough because InitDisplay accepts only packed rows of two-byte pixels. A
  // mismatched layout skips the copy but still reaches Unlock.
  if (target) std::memcpy(target, d->backBuffer, d->backBufferBytes);
  d->primarySurface->Unlock(nullptr);
  return target != nullptr;
}

bool PresentGdi(Display* d) {
  if (!d->gdiBitmap) return false;
  SetBitmapBits(d->gdiBitmap, d->backBufferBytes, d->backBuffer);
  HDC windowDc = GetDC(d->window);
  if (!windowDc) return false;
  HDC memoryDc = CreateCompatibleDC(windowDc);
  if (!memoryDc) {
    ReleaseDC(d->window, windowDc);
    return false;
  }
  HGDIOBJ previous = SelectObject(memoryDc, d->gdiBitmap);
  BitBlt(windowDc, 0, 0, d->screenWidth, d->screenHeight, memoryDc, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before the DC is deleted, so that SetupGdiBackEnd or
  // DestroyDisplay can delete it later.
  SelectObject(memoryDc, previous);
  DeleteDC(memoryDc);
  ReleaseDC(d->window, windowDc);
  return true;
}

}  // namespace

// Only tests the suspended flag; it locks and clears nothing.
bool BeginFrame(Display* d) {
  if (d->suspended) {
    d->lastError = ERR_SUSPENDED;
    return false;
  }
  return true;
}

bool EndFrame(Display* d) {
  if (d->suspended) {
    d->lastError = ERR_SUSPENDED;
    return false;
  }
  return true;
}

// Of the failures here only suspension sets lastError; the others return false and leave the
// earlier code in place.
bool PresentFrame(Display* d) {
  NoteDisplayRead(d);
  if (d->suspended) {
    d->lastError = ERR_SUSPENDED;
    return false;
  }
  // Checked once here, as the back-end paths copy from the buffer without testing it.
  if (!d->backBuffer) return false;
  switch (d->backEnd) {
    case BACKEND_DIRECTDRAW: return PresentDirectDraw(d);
    case BACKEND_RAW:
      if (!d->framePointer) return false;
      std::memcpy(d->framePointer, d->backBuffer, d->backBufferBytes);
      // Comes after the copy, when the whole frame is in screen memory.
      NotifyFramePresented();
      return true;
    case BACKEND_GDI: return PresentGdi(d);
    default: return false;
  }
}
