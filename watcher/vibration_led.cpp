// FindVibrationLed.
#include "watcher/vibration_led.h"

#include "library/log_file.h"
#include "library/vibrate.h"
#include "platform/led/led.h"
#include "watcher/watcher_state.h"

BYTE FindVibrationLed() {
  NLED_COUNT_INFO info{};
  BYTE index = kNoVibrationLed;
  if (NLedGetDeviceInfo(NLED_COUNT_INFO_ID, &info)) index = static_cast<BYTE>(info.cLeds - 1);
  if (Watcher.DebugOn) LogPrintf(u"Get Vibrate LED %d", static_cast<int>(index));
  return index;
}
