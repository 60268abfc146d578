// The power-off screen: a long press of the power key opens it over a grey snapshot of
// whatever the phone showed, with the power-off slider at the top and a Cancel button at the
// bottom. Its slider switches the phone off (PowerOffFromSlider); Cancel, its 20 s time-out or
// the watcher close it again (ShutDown2Normal).
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

struct PowerOffScreenValues {
  Surface CancelButton = {};     // buttonG.png: the normal and the pressed cell side by side
  int32_t CancelHalfWidth = 0;   // width of buttonG.png / 2
  Surface CancelLabel = {};      // the Cancel text on the button
  int32_t CancelButtonY = 0;     // H - 47 units
};

extern PowerOffScreenValues PowerOffScreen;

// Opens the screen (WM_ShutDown 0 on a screen that is neither this one nor an incoming call).
void StartLoadShutDown();
// The six frames of 60 ms in (direction +1) or out (-1); `fadeBackground` fades the snapshot
// with the layers.
void AnimateShutDown(bool fadeBackground, int direction);
// The cancel button's area at the bottom: half of buttonG.png wide at the track's x.
bool IsInPowerOffCancel(int32_t x, int32_t y);
// Its two surfaces freed with their buffers when the screen closes.
void ReleasePowerOffSurfaces();
