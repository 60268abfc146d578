// The first-run notice: shown once, when the configuration key does not exist yet.
#pragma once

// The freeware notice and then the disclaimer, each a topmost message box in front,
// waiting for its OK.
void SplashFreeware();
