// The message box of a picture operation that failed: the system's text for the error put
// into the operation's fixed English text ("Image Crop Failed - %s", "Deletion Failed - %s"),
// titled "Message", with the OK button and the information icon, topmost, without an owner.
#pragma once

#include "platform/kernel/types.h"

void ShowFailureMessage(const WCHAR* format, DWORD error);
