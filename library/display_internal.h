// What the Display's own files share: key capture, the DirectDraw layout
// normalisation that set-up and presenting both apply, and the screen size limit.
#pragma once

#include <cstdint>

#include "library/display.h"

// Screens above this many pixels are refused.
constexpr uint64_t kMaxScreenPixels = uint64_t{64} << 20;

// Takes the hardware keys (GXOpenInput when GX.dll is loaded, else AllKeys(TRUE)).
void TakeKeys(Display* display);
// Gives them back (GXCloseInput, else AllKeys(FALSE)).
void GiveKeysBack(Display* display);

// Releases the primary surface and the IDirectDraw object and frees ddraw.dll.
void ReleaseDirectDraw(Display* display);

// A DirectDraw layout turned into packed rows from the lowest address (at set-up and at each present):
// the new steps, the new frame address, and whether width and height are exchanged.
struct FrameLayout {
  int32_t xStep;
  int32_t yStep;
  uint8_t* frame;
  bool exchanged;
};
FrameLayout NormaliseDirectDrawLayout(uint8_t* frame, int32_t xStep, int32_t yStep, int32_t width, int32_t height);
