// The signal bars.
#include "lockscreen/paint/signal_bars.h"

#include "library/phone_status.h"
#include "lockscreen/window/kept_values.h"

// Passes on the raw signal strength and keeps the bar count in Kept.
DWORD GetSignalStrength() { return ReadSignalStrength(); }

void SetSignalBars(BYTE raw) { Kept.SignalBars = SignalBarsOf(raw); }
