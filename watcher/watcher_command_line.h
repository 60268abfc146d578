// The watcher's command line: the switches, and a start that only hands a request on.
//
// Switches are compared with the start of the command line without regard to case over
// exactly their own length; anything after them is ignored (-passwordX counts as
// -password, -slid matches nothing).
#pragma once

#include "platform/kernel/types.h"

// True when the command line starts with the switch.
bool HasSwitch(const WCHAR* commandLine, const WCHAR* switchText);

// The requests that end the process before it becomes the watcher: "-slide" wakes Kelo;
// "-reset" resets the unread counts; with a watcher running, "-password"
// asks Kelo for the PIN, and anything else closes Kelo and the running watcher (without
// its closing notice for "-nomsg"). True when the request was handed on and the process
// ends; false when it is to become the watcher.
bool HandOverCommandLine(const WCHAR* commandLine);
