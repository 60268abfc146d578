// A Display that draws into a back buffer of its own on the heap, with no phone and no
// back-end behind it: for tests, benchmarks and fuzzers of the drawing code.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "library/display.h"

namespace testing_support {

// A 565 Display of w x h, not turned, drawing into its own back buffer.
inline Display MakeDisplay(int w, int h) {
  Display d{};
  ConstructDisplay(&d);
  UseRgb565Format(&d);
  d.screenWidth = w;
  d.screenHeight = h;
  d.pixelCount = uint32_t(w * h);
  d.backBufferBytes = d.pixelCount * 2;
  d.backBuffer = static_cast<uint16_t*>(std::calloc(d.pixelCount, 2));
  d.xStep = 2;
  d.yStep = 2 * w;
  d.origin0 = d.origin = reinterpret_cast<uint8_t*>(d.backBuffer);
  d.logicalWidth = w;
  d.logicalHeight = h;
  d.logicalXStep = 2;
  d.logicalYStep = 2 * w;
  return d;
}

// The same Display turned by 90 degrees (orientation code 1): logical x runs down the physical
// columns, as on a phone held sideways.
inline void TurnDisplay(Display* d) {
  const int w = d->screenWidth, h = d->screenHeight;
  d->axesSwapped = 1;
  d->rotation = 1;
  d->logicalWidth = h;
  d->logicalHeight = w;
  d->logicalXStep = -d->yStep;
  d->logicalYStep = d->xStep;
  d->origin90 = d->origin = reinterpret_cast<uint8_t*>(d->backBuffer) + (h - 1) * d->yStep;
}

inline void FreeDisplay(Display* d) {
  std::free(d->backBuffer);
  d->backBuffer = nullptr;
}

}  // namespace testing_support
