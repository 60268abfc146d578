// ReleaseSurface: a surface emptied, its buffers kept for reuse or freed.
#include <cstdlib>

#include "library/surface.h"
#include "library/surface_transforms.h"
#include "library/frame_recording.h"

// Empties a surface and drops its references to both image objects. The pixel and alpha buffers
// stay allocated unless freeBuffers is set; the frame delays are freed either way. Each released
// pointer is nulled, so a repeated call does nothing more.
bool ReleaseSurface(Surface* surface, bool freeBuffers) {
  NoteSurfaceWrite(surface);
  if (!surface) return false;
  surface->width = 0;
  surface->height = 0;
  surface->pixelBytes = 0;
  surface->alphaBytes = 0;
  if (surface->bitmapImage) surface->bitmapImage->Release();
  surface->bitmapImage = nullptr;
  if (surface->sourceImage) surface->sourceImage->Release();
  surface->sourceImage = nullptr;
  if (freeBuffers) {
    std::free(surface->pixels);
    surface->pixels = nullptr;
    std::free(surface->alpha);
    surface->alpha = nullptr;
  }
  std::free(surface->frameDelays);
  surface->frameDelays = nullptr;
  return true;
}
