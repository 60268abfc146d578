// The watcher's low-level keyboard hook: with `VolumeControl` on, a volume key pressed while
// Kelo is not in front opens Kelo's ring-volume control instead of the phone's own, and the
// key is swallowed. Camera and FM-radio windows keep the volume keys for themselves.
#pragma once

#include "platform/input/keyboard_hook.h"

// What the hook keeps between keys (window thread only).
struct KeyboardHookState {
  HHOOK HookHandle = nullptr;  // null when none is installed
  BYTE LastKey = 0;            // the last key code of the hook's default path
  BYTE SwallowNext = 0;        // the next key of the default path is swallowed
};
extern KeyboardHookState KeyHook;

// Installs (on) or removes (off) the hook. A failed installation says so once in a message box
// and sets `NoKeyBoardHook` for the rest of the run.
void SetKeyboardHook(bool on);
LRESULT KeyboardHookProc(int code, WPARAM wParam, LONG_PTR lParam);
// True when a camera or FM-radio window is open.
bool IsCameraOrRadioOpen();
