// Vibration through the LED driver.
#include "library/vibrate.h"

#include "library/debug_on.h"
#include "library/log_file.h"
#include "platform/led/led.h"
#include "platform/time/clock.h"

BYTE VibrationLED = kNoVibrationLed;

namespace {

BOOL SwitchLed(BYTE led, INT state) {
  NLED_SETTINGS_INFO settings{};
  settings.LedNum = led;
  settings.OffOnBlink = state;
  return NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings);
}

}  // namespace

void Vibrate(DWORD milliseconds) {
  const BYTE led = VibrationLED;
  if (led == kNoVibrationLed) return;
  if (ProgramDebugOn) LogPrintf(u"Vibrate %d(%d)", static_cast<int>(milliseconds), static_cast<int>(led));
  if (!SwitchLed(led, NLED_ON)) return;
  Sleep(milliseconds);
  SwitchLed(led, NLED_OFF);
}
