// The settings program's start: the single instance, the back-end the command line asks
// for, the window class and InitSettingsInstance's fixed order of steps.
#pragma once

#include "platform/kernel/types.h"

// A running settings window is shown and brought to the front; true when there was one.
bool BringRunningInstanceForward();
// The back-end override of a command line: "-ddraw" or "-gdi" at its start, in any case.
BYTE DisplayOverrideOf(const WCHAR* commandLine);
// The folder of the program file, without the trailing backslash, into ProgramFolder.
void GetProgramFolder();
ATOM RegisterSettingsClass(HINSTANCE instance);
// True when the program may run its message loop.
bool InitSettingsInstance(HINSTANCE instance);
