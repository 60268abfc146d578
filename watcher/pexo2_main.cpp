// Pexo2's entry: a start that only hands a request to the running watcher ends at once;
// otherwise this process becomes the single watcher, runs its message loop and cleans up.
#include "library/log_file.h"
#include "watcher/watcher_command_line.h"
#include "watcher/watcher_shutdown.h"
#include "watcher/watcher_startup.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  if (HandOverCommandLine(commandLine)) return 0;
  if (!StartWatcher(instance, commandLine)) {
    CloseLogFile(&ProgramLog);
    return 0;
  }
  RunWatcherLoop();
  CleanUpWatcher();
  return 0;
}
