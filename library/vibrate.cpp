// Vibration through the LED driver.
#include "library/vibrate.h"

#include "library/debug_on.h"
#include "library/log_file.h"
#include "platform/led/led.h"
#include "platform/time/clock.h"

// Drives the vibrator as an LED of the driver: both switches go through one helper that fills the
// settings record. Vibrate takes its index from the shared variable, which starts as no LED, so it
// does nothing until another index is stored there.
BYTE VibrationLED = kNoVibrationLed;

namespace {

BOOL SwitchLed(BYTE led, INT state) {
  NLED_SETTINGS_INFO settings{};
  settings.LedNum = led;
  settings.OffOnBlink = state;
  return NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings);
}

}  // namespace

BOOL LedOn(BYTE led) { return SwitchLed(led, NLED_ON); }

BOOL LedOff(BYTE led) { return SwitchLed(led, NLED_OFF); }

BYTE FindVibrationLed(BYTE* ledMax) {
  NLED_COUNT_INFO info{};
  if (!NLedGetDeviceInfo(NLED_COUNT_INFO_ID, &info)) {
    if (ledMax) *ledMax = kUnknownLedMax;
    return kNoVibrationLed;
  }
  BYTE index = static_cast<BYTE>(info.cLeds - 1);
  if (ledMax) *ledMax = index;
  return index;
}

void Vibrate(DWORD milliseconds) {
  // Read once, so that the LED switched off after the sleep is the one switched on, even if
  // VibrationLED changes meanwhile.
  const BYTE led = VibrationLED;
  if (led == kNoVibrationLed) return;
  if (ProgramDebugOn) LogPrintf(u"Vibrate %d(%d)", static_cast<int>(milliseconds), static_cast<int>(led));
  if (!LedOn(led)) return;
  Sleep(milliseconds);
  LedOff(led);
}
