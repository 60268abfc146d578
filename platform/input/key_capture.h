// Hardware-key capture of a full-screen program: while the foreground process
// holds it, the device sends every key to it instead of acting on system keys.
// Taken through GX.dll's GXOpenInput or the shell's AllKeys(TRUE).
#pragma once

#include "platform/kernel/types.h"

// The shell's switch: TRUE takes every key, FALSE gives them back. FALSE without a device.
BOOL AllKeys(BOOL allKeys);

namespace platform::gx {

// The exports of GX.dll ("?GXOpenInput@@YAHXZ", "?GXCloseInput@@YAHXZ"): 1 on success.
int GXOpenInput();
int GXCloseInput();

}  // namespace platform::gx
