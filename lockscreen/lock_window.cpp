// LockWndProc: the lock window's messages. Its handlers live with the parts of the lock
// screen they belong to.
#include "lockscreen/lock_window.h"

#include "lockscreen/lock_shutdown.h"
#include "lockscreen/lock_state.h"

LRESULT LockWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      if (!AcceptLockClose()) return 0;
      return ShutdownLockScreen(msg, wParam);
    case WM_DESTROY:
      return ShutdownLockScreen(msg, wParam);
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}
