// Starting the watcher when the lock screen was started by hand.
#pragma once

// Starts "Pexo2.exe" of the install folder with "-show".
void StartPexo2();
