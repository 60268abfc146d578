// WM_IncomingChanged: a call is offered or the offered call went. While one is offered the
// watcher looks for the phone's incoming-call dialog and its soft-key window (menu_worker)
// and hides the dialog behind Kelo's caller screen; the look-up runs on a timer, so that the
// line callback, which runs between the window's messages, can still end the call meanwhile.
// When the offered call goes, the caller screen ends and the lock is kept or let go by the
// call's kind.
#pragma once

#include "platform/kernel/types.h"

// How long the look-up goes on after the call was offered, and its pauses.
inline constexpr DWORD kIncomingSearchMs = 9000;
inline constexpr UINT kDialogSearchPauseMs = 100;
inline constexpr UINT kSkinSearchPauseMs = 200;
// Without the caller screen: the lock screen back this long after an offered call went.
inline constexpr DWORD kRelockNoCallerMs = 1200;
// Kelo's extended style once it need no longer stay in front of the phone's windows.
inline constexpr LONG kKeloNotTopmostStyle = 0x60000000;

// WM_IncomingChanged, by `Incoming`.
void OnIncomingChanged();
// Timer WM_IncomingSearch: one more try of the look-up.
void OnIncomingSearchTick();
// True while the look-up runs.
bool IncomingSearchRunning();
