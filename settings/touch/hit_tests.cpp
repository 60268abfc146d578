// The touch hit tests.
#include "settings/touch/hit_tests.h"

#include <cstdlib>

#include "library/scale_pixels.h"
#include "platform/time/clock.h"
#include "settings/skin/settings_skin.h"
#include "settings/touch/touch_state.h"

namespace {

// Measures a touch against the press kept in TouchState and against boxes sized by the skin's
// arrows. The unsigned difference survives the tick counter's wrap: pressed at 0xFFFFFFF0 and
// asked at 0x10, it gives 32 ms.
bool HeldPast(DWORD ms) { return GetTickCount() - TouchState.PressTime > ms; }

bool InBox(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

}  // namespace

bool IsTap(int32_t x, int32_t y, int32_t radius) {
  const int32_t r = ScalePixels(radius);
  // The area is a square, so a diagonal move just under r on both axes is still a tap, while
  // exactly r on either is not.
  return std::abs(TouchState.PressX - x) < r && std::abs(TouchState.PressY - y) < r;
}

bool HeldPast100() { return HeldPast(100); }
bool HeldPast250() { return HeldPast(250); }

bool HitMinusArrow(int32_t stepperX, int32_t rowTop, int32_t x, int32_t y) {
  return InBox(stepperX, rowTop, SettingsSkin.SmallArrowWidth, SettingsSkin.SmallArrows.height, x, y);
}

bool HitPlusArrow(int32_t stepperX, int32_t rowTop, int32_t x, int32_t y) {
  const int32_t width = SettingsSkin.SmallArrowWidth;
  return InBox(stepperX + SettingsSkin.LargeArrowWidth - width, rowTop, width, SettingsSkin.SmallArrows.height, x, y);
}
