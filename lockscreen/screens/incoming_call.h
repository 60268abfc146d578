// Whether a call is ringing.
#pragma once

// Bit 0x10000 of HKLM `System\State\Phone` "Status" (a missing value reads as 0).
bool IsIncomingCall();
