// Arrow keys and touch points turned from the input angle to the drawing angle.
#include "library/rotate_input.h"

namespace {

constexpr WPARAM kVkLeft = 37;
constexpr WPARAM kVkDown = 40;

// The turn from the input angle to the drawing angle in degrees (0, 90, 180, 270); -1
// when either code is not an orientation code.
int32_t TurnBetween(int32_t inputAngle, int32_t drawingAngle) {
  int32_t from = OrientationDegrees(inputAngle);
  int32_t to = OrientationDegrees(drawingAngle);
  if (from < 0 || to < 0) return -1;
  // A true modulo: C++'s % would give -90 for 0 - 90.
  return ((to - from) % 360 + 360) % 360;
}

}  // namespace

int32_t OrientationDegrees(int32_t code) {
  switch (code) {
    case 0: return 0;
    case 1: return 90;
    case 2: return 180;
    case 4: return 270;
    default: return -1;
  }
}

void RotateArrowKey(WPARAM* key, int32_t inputAngle, int32_t drawingAngle) {
  if (!key || *key < kVkLeft || *key > kVkDown) return;
  int32_t d = TurnBetween(inputAngle, drawingAngle);
  if (d <= 0) return;
  *key = kVkLeft + (*key - kVkLeft + static_cast<WPARAM>(d / 90)) % 4;
}

void RotateTouchPoint(int32_t* x, int32_t* y, int32_t inputAngle, int32_t drawingAngle, int32_t width,
                      int32_t height) {
  if (!x || !y) return;
  int32_t d = TurnBetween(inputAngle, drawingAngle);
  // In 64 bits, so that no point, however far off the screen, overflows.
  int64_t ox = *x, oy = *y, w = width, h = height;
  switch (d) {
    case 90:
      *x = static_cast<int32_t>(w - 1 - oy);
      *y = static_cast<int32_t>(ox);
      break;
    case 180:
      *x = static_cast<int32_t>(w - 1 - ox);
      *y = static_cast<int32_t>(h - 1 - oy);
      break;
    case 270:
      *x = static_cast<int32_t>(oy);
      *y = static_cast<int32_t>(h - 1 - ox);
      break;
    default:  // 0, or no orientation code
      break;
  }
}
