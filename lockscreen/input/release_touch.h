// Touch-up on the caller, volume, pad, dialer and busy-SMS screens.
#pragma once

// A held element acts when the release still lies on it.
void ReleaseTouch();
