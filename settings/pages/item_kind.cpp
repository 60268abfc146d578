// The value ranges and row counts of the item kinds.
#include "settings/pages/item_kind.h"

namespace {

// Maps an item kind to the limits of its value and to whether it takes two rows of a page;
// StepItemValue clamps to these limits before it steps.
constexpr int32_t kSecondsMax = 60;
constexpr int32_t kMinutesMax = 60;
constexpr int32_t kDaysMax = 100;
constexpr int32_t kCountryCodeMax = 998;

}  // namespace

ItemRange ItemRangeOf(BYTE kind, int32_t maximum) {
  switch (kind) {
    case Kind_Switch:
    case Kind_PasswordSwitch: return {0, 1};
    case Kind_Seconds: return {0, kSecondsMax};
    case Kind_Minutes: return {0, kMinutesMax};
    case Kind_Days: return {0, kDaysMax};
    // Starts at 1, so a stored 0 becomes 1 before it is stepped.
    case Kind_CountryCode: return {1, kCountryCodeMax};
    case Kind_Caption:
    case Kind_ExceptionList:
    case Kind_WallpaperPortrait:
    case Kind_WallpaperLandscape:
    case Kind_LockSound:
    case Kind_UnlockSound:
    case Kind_SleepTimer:
    case Kind_UnlockProgram:
    case Kind_TextLine:
    case Kind_Button: return {0, 1};
    // Plain steppers use the row's own maximum, 6 giving 0 to 6. A negative one becomes 0, which
    // keeps low at or below high as std::clamp requires.
    default: return {0, maximum > 0 ? maximum : 0};
  }
}

bool IsTwoRowKind(BYTE kind) {
  switch (kind) {
    case Kind_DateFormat:
    case Kind_TimeFormat:
    case Kind_AptTimeFormat:
    case Kind_AptDateFormat:
    case Kind_Time2Format:
    case Kind_Weather:
    case Kind_ClockFolder:
    case Kind_PasswordTime:
    case Kind_Clock2Folder:
    case Kind_WallpaperPortrait:
    case Kind_WallpaperLandscape:
    case Kind_LockSound:
    case Kind_UnlockSound:
    case Kind_SleepTimer:
    case Kind_UnlockProgram: return true;
    default: return false;
  }
}
