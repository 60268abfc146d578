// The busy-SMS offer after an ignored call: "Send a busy SMS?" in the panel's box with a Send
// and a Cancel button under it, over the lock screen or, after a call over another program,
// over a darkened picture of that program's screen.
#pragma once

#include "platform/kernel/types.h"

// Opens the offer in `state` (Screen_BusySmsLocked or Screen_BusySmsDesktop), switches the
// display on and starts the offer's 12 s.
void LoadBusySmsPanel(BYTE state);
// The offer's box and buttons released; with `restoreBackground` the lock screen's background
// comes back in place of the desktop's picture.
void UnloadBusySmsPanel(bool restoreBackground);
// Whether a point lies on the offer's Send or Cancel button (left and top edges inside).
bool IsInBusySmsSend(int32_t x, int32_t y);
bool IsInBusySmsCancel(int32_t x, int32_t y);
