// The chooser's start: the single instance, ReadChooserSettings and InitChooserInstance's
// fixed order of steps.
#pragma once

#include "platform/kernel/types.h"

// A running chooser window is shown and brought to the front; true when there was one.
bool BringRunningChooserForward();
// The settings of the configuration key; a key created now is left with nothing read.
void ReadChooserSettings();
ATOM RegisterChooserClass(HINSTANCE instance);
// The command line into the start path; one that does not fit is refused (the start path
// stays empty), because a cut path could name another file.
void TakeCommandLine(const WCHAR* commandLine);
// True when the window and the display back-end are up.
bool InitChooserInstance(HINSTANCE instance, const WCHAR* commandLine);
