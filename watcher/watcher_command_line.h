// The watcher's command line: a start that only hands a request on (the switches and
// HasSwitch are the programs' shared ones, messages/command_lines.h).
#pragma once

#include "platform/kernel/types.h"

// The requests that end the process before it becomes the watcher: "-slide" wakes Kelo;
// "-reset" resets the unread counts; with a watcher running, "-password"
// asks Kelo for the PIN, and anything else closes Kelo and the running watcher (without
// its closing notice for "-nomsg"). True when the request was handed on and the process
// ends; false when it is to become the watcher.
bool HandOverCommandLine(const WCHAR* commandLine);
