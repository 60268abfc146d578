// The touch state and the press record's tests.
#include "lockscreen/input/touch_state.h"

#include <cstdlib>

#include "library/scale_pixels.h"
#include "platform/time/clock.h"

TouchStateValues Touch;

namespace {
constexpr int32_t kTapDistanceUnits = 20;
constexpr uint32_t kSettleMs = 50;
constexpr uint32_t kLongPressMs = 200;
}  // namespace

int32_t TapDistance() { return ScalePixels(kTapDistanceUnits); }

bool IsInArea(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
  // 64-bit sums: an area far off screen must not wrap round into it.
  return x >= left && y >= top && int64_t{x} < int64_t{left} + width && int64_t{y} < int64_t{top} + height;
}

bool IsTouchInArea(int32_t left, int32_t top, int32_t width, int32_t height) {
  return IsInArea(Touch.TouchX, Touch.TouchY, left, top, width, height);
}

void WritePressRecord() {
  Touch.PressTick = GetTickCount();
  Touch.PressX = Touch.TouchX;
  Touch.PressY = Touch.TouchY;
}

bool IsReleaseNearPress() {
  const int64_t limit = TapDistance();
  return std::llabs(int64_t{Touch.PressX} - Touch.TouchX) < limit &&
         std::llabs(int64_t{Touch.PressY} - Touch.TouchY) < limit;
}

bool HasTouchSettled() { return static_cast<uint32_t>(GetTickCount() - Touch.PressTick) > kSettleMs; }

bool IsTap() { return IsReleaseNearPress() && HasTouchSettled(); }

bool IsLongPress() { return static_cast<uint32_t>(GetTickCount() - Touch.PressTick) > kLongPressMs; }
