// The Display's life: construction, key capture, suspending and resuming,
// closing and destruction.
#include <cstdlib>

#include "library/display.h"
#include "library/display_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/input/key_capture.h"
#include "platform/kernel/modules.h"

// The surface goes before its object and the library last, since the Release code lives in that
// library. Each pointer is cleared, so a second call does nothing.
void ReleaseDirectDraw(Display* d) {
  if (d->primarySurface) d->primarySurface->Release();
  d->primarySurface = nullptr;
  if (d->directDraw) d->directDraw->Release();
  d->directDraw = nullptr;
  if (d->ddrawLibrary) FreeLibrary(d->ddrawLibrary);
  d->ddrawLibrary = nullptr;
  d->directDrawCreate = nullptr;
}

void TakeKeys(Display* d) {
  if (d->gxLibrary && d->gxOpenInput)
    d->gxOpenInput();
  else
    AllKeys(TRUE);
}

void GiveKeysBack(Display* d) {
  if (d->gxLibrary && d->gxCloseInput)
    d->gxCloseInput();
  else
    AllKeys(FALSE);
}

Display* ConstructDisplay(Display* display) {
  *display = Display{};
  return display;
}

// Does not give the keys back: CloseDisplay has to run earlier, while the GX pointers are still
// set.
void DestroyDisplay(Display* d) {
  ReleaseDirectDraw(d);
  std::free(d->backBuffer);
  d->backBuffer = nullptr;
  // These point into the back buffer just freed.
  d->origin = d->origin0 = d->origin90 = d->origin180 = d->origin270 = nullptr;
  if (d->gdiBitmap) DeleteObject(d->gdiBitmap);
  d->gdiBitmap = nullptr;
  if (d->gxLibrary) FreeLibrary(d->gxLibrary);
  d->gxLibrary = nullptr;
  d->gxOpenInput = d->gxCloseInput = nullptr;
}

// Keeps the back buffer, the GDI bitmap and GX.dll, which DestroyDisplay frees.
bool CloseDisplay(Display* d) {
  GiveKeysBack(d);
  ReleaseDirectDraw(d);
  return true;
}

bool SuspendDisplay(Display* d) {
  GiveKeysBack(d);
  d->suspended = 1;
  return true;
}

// The flag is cleared last, so PresentFrame refuses frames until the keys are taken and a lost
// surface has been restored.
bool ResumeDisplay(Display* d) {
  TakeKeys(d);
  RestoreLostSurface(d);
  d->suspended = 0;
  return true;
}

// Does nothing for the other back-ends or after ReleaseDirectDraw has cleared the pointers.
void RestoreLostSurface(Display* d) {
  if (d->backEnd != BACKEND_DIRECTDRAW || !d->primarySurface || !d->directDraw) return;
  if (d->primarySurface->IsLost() == DDERR_SURFACELOST) d->directDraw->RestoreAllSurfaces();
}

SIZE GetDisplayScreenSize(const Display* d) { return SIZE{d->screenWidth, d->screenHeight}; }

int32_t IsDisplaySuspended(const Display* d) { return d->suspended; }
