// The system's wait and arrow cursors.
#include "library/wait_cursor.h"

#include "platform/shell/cursors.h"

void ShowWaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }

void ShowArrowCursor() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }
