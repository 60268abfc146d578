// The system's unread counters that the watcher can reset.
#pragma once

// Writes the DWORD 0 to "Count" of the unread counters, in this order: voice mail (HKCU),
// SMS (HKLM and HKCU), MMS and e-mail (HKCU). The action of the "-reset" command line.
void ResetUnreadCounts();
