// The phone device behind the in-call volume: TAPI phone device 0, opened on first need with
// the hook-switch device in use at that moment (the speaker when it is on, else the headset
// when it is on, else the handset), kept until the volume control closes.
#pragma once

#include "platform/kernel/types.h"

bool OpenPhoneDevice();
void ClosePhoneDevice();
// Volume and gain of the hook-switch device, 0..0xFFFF.
void SetInCallVolume(DWORD level);
// Its gain; when the gain cannot be read, the last level read (0 at first).
DWORD GetInCallVolume();
