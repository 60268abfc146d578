// Where the lock screen is installed.
#pragma once

// True when the program runs from inside the device's program folder; leaves the install
// folder (the program file's folder without the trailing backslash) in InstallFolder.
bool CheckInstallFolder();
