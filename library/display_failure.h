// What a program does when its display back-end cannot start: the system's text for the
// last error goes to the log and, in a message box with the program's caption, to the user.
#pragma once

#include "platform/kernel/types.h"

void ReportDisplayFailure(const WCHAR* caption);
