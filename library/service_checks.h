// Two checks the watcher and the settings program make: whether a file exists, logged, and
// whether the phone reports its stylus.
#pragma once

#include "platform/kernel/types.h"

// 1 when the name is not empty (nor null) and the attributes of that path can be read (a
// file or a folder is there), else 0. With `DebugOn` it logs "%s (%d)" with the name and
// the result; an empty or null name gives 0 without a log line.
int FileExistsLogged(const WCHAR* name);

// 1 when the DWORD "StylusOutStatus" under HKCU `ControlPanel\Keybd` can be read with
// RegistryGetDWORD (the phone reports its stylus), else 0. No side effect.
int StylusStatusAvailable();
