// What the surface transforms ask of a source and do to a destination's alpha plane.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "library/surface.h"

// Pixels for the surface's whole size.
inline bool TransformReadable(const Surface* s) {
  return s && s->pixels && s->width > 0 && s->height > 0 &&
         s->pixelBytes / 2 >= static_cast<uint64_t>(s->width) * static_cast<uint64_t>(s->height);
}

// An alpha plane that counts: not 0 bytes and as large as the surface.
inline bool TransformHasAlpha(const Surface* s) {
  return s->alpha && s->alphaBytes != 0 &&
         s->alphaBytes >= static_cast<uint64_t>(s->width) * static_cast<uint64_t>(s->height);
}

// A destination that ends without an alpha plane gives its buffer back.
inline void DropAlphaPlane(Surface* s) {
  std::free(s->alpha);
  s->alpha = nullptr;
  s->alphaBytes = 0;
}
