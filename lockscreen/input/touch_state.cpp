// The touch point, the press record and the held flags.
#include "lockscreen/input/touch_state.h"

#include <cstdlib>

#include "library/scale_pixels.h"
#include "platform/clock.h"

int32_t PressX = 0;
int32_t PressY = 0;

BYTE PlayHeld = 0;
BYTE ForwardHeld = 0;
BYTE BackwardHeld = 0;
BYTE VibrateButtonHeld = 0;
BYTE SilentButtonHeld = 0;
BYTE SystemBarTouched = 0;
BYTE RingBarTouched = 0;

BYTE SecondClockShown = 0;
BYTE AppointmentLinesShown = 0;

namespace {
constexpr int32_t kTapDistanceUnits = 20;
constexpr uint32_t kLongPressMs = 200;
}  // namespace

int32_t TapDistance() { return ScalePixels(kTapDistanceUnits); }

bool IsInArea(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
  // 64-bit sums: an area far off screen must not wrap round into it.
  return x >= left && y >= top && int64_t{x} < int64_t{left} + width && int64_t{y} < int64_t{top} + height;
}

bool IsTouchInArea(int32_t left, int32_t top, int32_t width, int32_t height) {
  return IsInArea(TouchX, TouchY, left, top, width, height);
}

void WritePressRecord() {
  PressTick = GetTickCount();
  PressX = TouchX;
  PressY = TouchY;
}

bool IsReleaseNearPress() {
  const int64_t limit = TapDistance();
  return std::llabs(int64_t{PressX} - TouchX) < limit && std::llabs(int64_t{PressY} - TouchY) < limit;
}

bool IsTap() { return IsReleaseNearPress() && HasTouchSettled(); }

bool IsLongPress() { return static_cast<uint32_t>(GetTickCount() - PressTick) > kLongPressMs; }
