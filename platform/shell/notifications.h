// The shell's notifications (the bubbles of new messages and reminders) and the class
// identifiers they are filed under. The phone keeps each shown notification as the
// registry key HKLM System\State\Shell\Notifications\{CLSID}\<id>; removing one removes
// that key.
#pragma once

#include "platform/kernel/types.h"

#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3u)

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case, braces
// required) into *clsid. CO_E_CLASSSTRING for any other text (then *clsid is zeroed).
HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid);
// Removes the notification `id` of the class: S_OK when it was shown, E_FAIL when the
// class has no notification of that number, E_INVALIDARG without a class. Adds a
// "notification-remove" entry ("{CLSID} id") to the device's journal when one was removed.
HRESULT SHNotificationRemove(const CLSID* clsid, DWORD id);

// SHNotificationUpdate's update mask: only the flags are changed.
#define SHNUM_FLAGS 0x0200
// Notification flags: show the bubble again, switch the display on, without a sound.
#define SHNF_FORCEMESSAGE 0x00000008
#define SHNF_DISPLAYON 0x00000010
#define SHNF_SILENT 0x00000020

// The fields of a notification; cbStruct is the layer's sizeof.
struct SHNOTIFICATIONDATA {
  DWORD cbStruct;
  DWORD dwID;
  int npPriority;
  DWORD csDuration;
  HANDLE hicon;
  DWORD grfFlags;
  CLSID clsid;
  HWND hwndSink;
  LPCWSTR pszHTML;
  LPCWSTR pszTitle;
  LPARAM lParam;
};

// Changes the shown notification (data->clsid, data->dwID): with SHNUM_FLAGS its flags.
// S_OK when it is shown, E_FAIL when the class has no notification of that number,
// E_INVALIDARG without data, of another size or with a mask other than SHNUM_FLAGS. Adds a
// "notification-update" entry ("{CLSID} id flags=0xF") to the device's journal.
HRESULT SHNotificationUpdate(DWORD grnumUpdateMask, const SHNOTIFICATIONDATA* data);

namespace platform {
// The class as the registry names it: "{A877D65B-239C-47A7-9304-0D347F580408}" (upper case).
void FormatClassId(const CLSID& clsid, WCHAR out[39]);
}  // namespace platform
