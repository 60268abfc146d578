// The notification LED driver. One of the phone's LEDs drives the vibrator: switching
// that LED on starts the vibration and switching it off ends it; the caller's own wait
// between the two makes the length.
#pragma once

#include "platform/kernel/types.h"

// Information ids of NLedGetDeviceInfo and the device id of NLedSetDevice.
#define NLED_COUNT_INFO_ID 0
#define NLED_SETTINGS_INFO_ID 2

// LED states of NLED_SETTINGS_INFO.OffOnBlink.
#define NLED_OFF 0
#define NLED_ON 1
#define NLED_BLINK 2

struct NLED_COUNT_INFO {
  UINT cLeds;
};

// The blink timing fields are accepted and ignored: the device keeps the state only.
struct NLED_SETTINGS_INFO {
  UINT LedNum;
  INT OffOnBlink;
  LONG TotalCycleTime;
  LONG OnTime;
  LONG OffTime;
  INT MetaCycleOn;
  INT MetaCycleOff;
};

// nInfoId NLED_COUNT_INFO_ID fills an NLED_COUNT_INFO with the number of LEDs. Fails
// (FALSE, last error set) for another id, a null output or a phone without an LED driver.
BOOL NLedGetDeviceInfo(UINT nInfoId, void* pOutput);
// nDeviceId NLED_SETTINGS_INFO_ID sets the LED pInput->LedNum to pInput->OffOnBlink. Fails
// for another id, a null input, an LED index the phone does not have or an unknown state.
BOOL NLedSetDevice(UINT nDeviceId, void* pInput);
