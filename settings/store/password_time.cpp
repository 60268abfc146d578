// The grace time's steps.
#include "settings/store/password_time.h"

namespace {

// Keep these ascending: PasswordTimeIndex retains the last step reached, so 1000 seconds passes
// 60, 300 and 900 and gives index 3.
constexpr DWORD kSteps[] = {0, 60, 300, 900, 3600, 14400, 43200};
constexpr BYTE kStepCount = sizeof kSteps / sizeof kSteps[0];
static_assert(kStepCount == kPasswordTimeStepCount);

}  // namespace

DWORD PasswordTimeSeconds(BYTE index) { return index < kStepCount ? kSteps[index] : 0; }

BYTE PasswordTimeIndex(DWORD seconds) {
  BYTE index = 0;
  for (BYTE i = 1; i < kStepCount; ++i)
    if (seconds >= kSteps[i]) index = i;
  return index;
}
