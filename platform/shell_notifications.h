// The shell's notifications (the bubbles of new messages and reminders) and the class
// identifiers they are filed under. The phone keeps each shown notification as the
// registry key HKLM System\State\Shell\Notifications\{CLSID}\<id>; removing one removes
// that key.
#pragma once

#include "platform/types.h"

#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3u)

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case, braces
// required) into *clsid. CO_E_CLASSSTRING for any other text (then *clsid is zeroed).
HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid);
// Removes the notification `id` of the class: S_OK when it was shown, E_FAIL when the
// class has no notification of that number, E_INVALIDARG without a class. Adds a
// "notification-remove" entry ("{CLSID} id") to the device's journal when one was removed.
HRESULT SHNotificationRemove(const CLSID* clsid, DWORD id);

namespace platform {
// The class as the registry names it: "{A877D65B-239C-47A7-9304-0D347F580408}" (upper case).
void FormatClassId(const CLSID& clsid, WCHAR out[39]);
}  // namespace platform
