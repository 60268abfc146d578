// The logical view of the back buffer: width, height, steps and origin for
// each orientation code, absolute or relative to the screen's set-up orientation.
#include "library/display.h"
#include "library/frame_recording.h"

namespace {

int32_t AngleOf(uint8_t code) {
  switch (code) {
    case 1: return 90;
    case 2: return 180;
    case 4: return 270;
    default: return 0;
  }
}

void SetLogical(Display* d, int32_t width, int32_t height, int32_t xStep, int32_t yStep, uint8_t* origin) {
  d->logicalWidth = width;
  d->logicalHeight = height;
  d->logicalXStep = xStep;
  d->logicalYStep = yStep;
  d->origin = origin;
}

}  // namespace

// Steps are the byte distances to the next logical pixel and row, so a quarter turn exchanges them
// and negates one. On a 240 by 320 raw screen with steps 2 and 480, code 1 gives 320 by 240, steps
// -480 and 2, starting 319 * 480 = 153120 bytes in, at the last row.
void ApplyOrientation(Display* d, uint8_t code) {
  NoteDisplayWrite(d);
  if (d->backEnd == BACKEND_GDI) {
    // The bitmap follows the screen as it is now; GDI turns nothing itself.
    SetupGdiBackEnd(d);
    d->xStep = d->nativeXStep;
    d->yStep = d->nativeYStep;
    code = 0;
  } else {
    if (d->backEnd == BACKEND_DIRECTDRAW && d->directDraw) d->directDraw->RestoreAllSurfaces();
    d->axesSwapped = (code == 1 || code == 4) ? 1 : 0;
    d->rotation = code;
  }
  int32_t w = d->screenWidth, h = d->screenHeight, xs = d->xStep, ys = d->yStep;
  switch (code) {
    case 0: SetLogical(d, w, h, xs, ys, d->origin0); break;
    case 1: SetLogical(d, h, w, -ys, xs, d->origin90); break;
    case 2: SetLogical(d, w, h, -xs, -ys, d->origin180); break;
    case 4: SetLogical(d, h, w, ys, -xs, d->origin270); break;
    // An unknown code keeps the current origin.
    default: SetLogical(d, w, h, xs, ys, d->origin); break;
  }
}

void ApplyOrientationUnlessGdi(Display* d, uint8_t code) {
  ApplyOrientation(d, d->backEnd == BACKEND_GDI ? 0 : code);
}

// Only GDI gets a new logical view here; raw just records the code, and DirectDraw keeps its
// rotation.
void SetRelativeRotation(Display* d, uint8_t code) {
  NoteDisplayWrite(d);
  if (d->backEnd == BACKEND_DIRECTDRAW) {
    if (d->directDraw) d->directDraw->RestoreAllSurfaces();
  } else if (d->backEnd == BACKEND_RAW) {
    d->rotation = code;
  } else if (d->backEnd == BACKEND_GDI) {
    SetupGdiBackEnd(d);
    d->xStep = d->nativeXStep;
    d->yStep = d->nativeYStep;
    // With the screen at code 1 and code 0 asked for, 0 - 90 = -90 becomes 270, hence code 4.
    uint8_t r = AngleToOrientation(AngleOf(code) - AngleOf(d->screenOrientation));
    int32_t w = d->screenWidth, h = d->screenHeight, xs = d->xStep, ys = d->yStep;
    switch (r) {
      case 0: SetLogical(d, w, h, xs, ys, d->origin0); break;
      // Set up at 240 by 320, origin90 is 319 * 2 = 638 bytes in. Once the screen is 320 by 240
      // that is the end of the first row, so x runs down and y runs left.
      case 1: SetLogical(d, h, w, ys, -xs, d->origin90); break;
      case 2: SetLogical(d, w, h, -xs, -ys, d->origin180); break;
      case 4: SetLogical(d, h, w, -ys, xs, d->origin270); break;
      default: SetLogical(d, w, h, xs, ys, d->origin); break;
    }
    d->rotation = r;
  }
  d->axesSwapped = (d->rotation == 1 || d->rotation == 4) ? 1 : 0;
}

// Negative angles wrap into 0 to 359 and those above 360 into 1 to 360: 450 gives 449 % 360 + 1 =
// 90, code 1. Angles that are not quarter turns give 0.
uint8_t AngleToOrientation(int32_t angle) {
  int64_t a = angle;
  if (a < 0) {
    a %= 360;
    if (a < 0) a += 360;
  } else if (a > 360) {
    a = (a - 1) % 360 + 1;
  }
  switch (a) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 4;
    default: return 0;
  }
}
