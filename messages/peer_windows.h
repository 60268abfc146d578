// Reaching a peer: a sender finds the receiver's window by its class and title (both the
// program's name) at each use, so that a restarted program is found anew.
#pragma once

#include "platform/windows/window.h"

// The window of one of the four programs; null when it does not run.
inline HWND FindPeerWindow(const char16_t* programName) { return FindWindowW(programName, programName); }

// Posts to the program's window found now; FALSE when it has none (nothing is posted).
inline BOOL PostToPeer(const char16_t* programName, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND peer = FindPeerWindow(programName);
  return peer ? PostMessageW(peer, msg, wParam, lParam) : FALSE;
}

// Sends to the program's window found now; 0 when it has none.
inline LRESULT SendToPeer(const char16_t* programName, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND peer = FindPeerWindow(programName);
  return peer ? SendMessageW(peer, msg, wParam, lParam) : 0;
}
