// The step rules of the stepper kinds.
#include "settings/pages/item_steps.h"

#include <algorithm>

#include "settings/pages/item_kind.h"

namespace {

// Moves a stepper's value by one step. StepItemValue returns kinds that do not step unchanged,
// brings the others into the range from ItemRangeOf and hands them to the kind's own rule, or else
// adds or takes 1. The functions keep no state.
constexpr int32_t kCountryHeldStep = 10;

int32_t StepSeconds(int32_t v, bool up) {
  // From 0 the clamp lifts 1 to 5, so 1 to 4 are skipped; 19 goes to 20, 20 to 25 and 58 to 60.
  if (up) return std::clamp(v > 19 ? v + 5 : v + 1, 5, 60);
  int32_t r = v < 21 ? v - 1 : v - 5;
  return r < 5 ? 0 : r;
}

int32_t StepMinutes(int32_t v, bool up) {
  if (up) return std::min(v > 19 ? v + 10 : v > 4 ? v + 5 : v + 1, 60);
  return std::max(v > 20 ? v - 10 : v > 5 ? v - 5 : v - 1, 0);
}

int32_t StepDays(int32_t v, bool up) {
  // The jump at 21 leads from weeks to tens: 14, 21, 30, 40 going up, and 30 back to 21 going
  // down.
  if (up) return std::min(v <= 6 ? v + 1 : v <= 20 ? v + 7 : v == 21 ? 30 : v + 10, 100);
  return std::max(v <= 7 ? v - 1 : v <= 21 ? v - 7 : v == 30 ? 21 : v - 10, 0);
}

int32_t StepCountryCode(int32_t v, bool up, bool held) {
  int32_t step = held ? kCountryHeldStep : 1;
  int32_t r = up ? v + step : v - step;
  // Overshoot lands on the far end, not on the remainder: held at 995, up gives 1005 and so 1.
  if (r < 1) return 998;
  if (r > 998) return 1;
  return r;
}

bool IsStepperKind(BYTE kind) {
  switch (kind) {
    case Kind_Caption:
    case Kind_Switch:
    case Kind_PasswordSwitch:
    case Kind_ExceptionList:
    case Kind_WallpaperPortrait:
    case Kind_WallpaperLandscape:
    case Kind_LockSound:
    case Kind_UnlockSound:
    case Kind_SleepTimer:
    case Kind_UnlockProgram:
    case Kind_TextLine:
    case Kind_Button: return false;
    // A kind not listed above steps, so a new kind that must not step has to be added.
    default: return true;
  }
}

}  // namespace

bool IsHeldStepperKind(BYTE kind) {
  switch (kind) {
    case Kind_Seconds:
    case Kind_Hundreds:
    case Kind_WholeSeconds:
    case Kind_Speed:
    case Kind_Minutes:
    case Kind_Count:
    case Kind_Days:
    case Kind_Led:
    case Kind_Opacity:
    case Kind_CountryCode: return true;
    default: return false;
  }
}

int32_t StepItemValue(BYTE kind, int32_t value, int32_t maximum, StepDirection direction, StepHold hold) {
  if (!IsStepperKind(kind)) return value;
  ItemRange range = ItemRangeOf(kind, maximum);
  int32_t v = std::clamp(value, range.low, range.high);
  bool up = direction == StepDirection::Up;
  switch (kind) {
    case Kind_Seconds: return StepSeconds(v, up);
    case Kind_Minutes: return StepMinutes(v, up);
    case Kind_Days: return StepDays(v, up);
    case Kind_CountryCode: return StepCountryCode(v, up, hold == StepHold::Held);
    default: return std::clamp(up ? v + 1 : v - 1, range.low, range.high);
  }
}
