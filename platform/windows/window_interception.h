// Replacing the window procedure of another program's window (the phone's stand-ins: the
// desktop, the home window, the notification bubble, the phone's dialogs). The device hands
// each message of such a window to this process as an intercept call, which runs the
// replacing procedure on this process's foreign-window thread (as on the phone, where such
// procedures ran on the window owner's thread); a CallWindowProcW with the procedure given
// back by SetWindowLongPtrW lets the stand-in handle the message as well. Setting that saved
// value again gives the window its own procedure back; the interception also ends with
// this process.
#pragma once

#include "platform/windows/window.h"

// GWL_WNDPROC of a window of another process: the replacing procedure, answered with the
// value that stands for the procedure it replaced (0 and ERROR_ACCESS_DENIED when the window
// is no stand-in or another program holds it). Any other index, or a window of this
// process, is SetWindowLongW's.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);

namespace platform {

// Whether a procedure value is one SetWindowLongPtrW answered for a stand-in (it is never
// called as a function), and its call from CallWindowProcW.
bool IsStandInProcedure(WNDPROC proc);
LRESULT CallStandInProcedure(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform
