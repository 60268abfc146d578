// ExceptionIsRunning and MusicIsRunning over the process list of toolhelp.dll.
#include "watcher/process_checks.h"

#include <functional>

#include "library/log_file.h"
#include "platform/kernel/modules.h"
#include "platform/processes/toolhelp.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "watcher/exception_list.h"
#include "watcher/watcher_state.h"

namespace {

// Answers whether certain programs run by walking a snapshot of the processes. ExceptionIsRunning
// and MusicIsRunning each hand FindProcess a test, and the first process that passes it decides.
// The library is loaded and freed within each call, so no handle or function pointer outlives it.
constexpr DWORD kSnapshotFlags = TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS;

// NoLibrary means only that toolhelp.dll did not load; a missing export or a failed snapshot gives
// NotFound.
enum class Search { Found, NotFound, NoLibrary };

// Hands each process of a fresh snapshot to `visit` until it answers true. A snapshot that
// cannot be taken finds nothing.
Search FindProcess(const std::function<bool(const PROCESSENTRY32&)>& visit) {
  HMODULE toolhelp = LoadLibraryW(u"toolhelp.dll");
  if (!toolhelp) return Search::NoLibrary;
  auto snap = reinterpret_cast<CreateToolhelp32SnapshotFunction>(GetProcAddress(toolhelp, u"CreateToolhelp32Snapshot"));
  auto first = reinterpret_cast<Process32Function>(GetProcAddress(toolhelp, u"Process32First"));
  auto next = reinterpret_cast<Process32Function>(GetProcAddress(toolhelp, u"Process32Next"));
  auto close = reinterpret_cast<CloseToolhelp32SnapshotFunction>(GetProcAddress(toolhelp, u"CloseToolhelp32Snapshot"));
  bool found = false;
  // All four functions are required up front, so a snapshot is never taken that could not be
  // walked or closed.
  HANDLE snapshot = snap && first && next && close ? snap(kSnapshotFlags, 0) : INVALID_HANDLE_VALUE;
  if (snapshot != INVALID_HANDLE_VALUE) {
    PROCESSENTRY32 entry{};
    // The walk functions need the size filled in before the first call.
    entry.dwSize = sizeof entry;
    for (BOOL more = first(snapshot, &entry); more && !found; more = next(snapshot, &entry)) found = visit(entry);
    // Must come before FreeLibrary, since the closing function lives in that library.
    close(snapshot);
  }
  FreeLibrary(toolhelp);
  return found ? Search::Found : Search::NotFound;
}

}  // namespace

bool ExceptionIsRunning() {
  WCHAR list[kExceptionEntries][MAX_PATH];
  // Works on a copy of its own, so the walk does not depend on the shared list.
  CopyExceptionList(list);
  const bool debug = Watcher.DebugOn;
  if (debug) {
    LogPrintf(u"ExceptionIsRunning ?");
    // Twenty entries are logged as two lines of ten, so the list must hold at least that many.
    for (int half = 0; half < 2; ++half) {
      const WCHAR(*e)[MAX_PATH] = list + 10 * half;
      LogPrintf(u"Check if running %s,%s,%s,%s,%s,%s,%s,%s,%s,%s", e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7],
                e[8], e[9]);
    }
  }
  const bool inFront = Watcher.ExceptionEXEisFG != 0;
  DWORD frontProcess = 0;
  // Looked up once before the walk, so every process is compared with the same front window.
  GetWindowThreadProcessId(GetForegroundWindow(), &frontProcess);
  return FindProcess([&](const PROCESSENTRY32& process) {
    for (const WCHAR* name : list) {
      // Unused entries are empty and are passed over.
      if (name[0] == 0 || _wcsicmp(process.szExeFile, name) != 0) continue;
      if (!inFront) {
        if (debug) LogPrintf(u"%s is running", process.szExeFile);
        return true;
      }
      // A match that is not in front does not end the search: a second process of the same name
      // may own the front window.
      if (process.th32ProcessID == frontProcess) {
        if (debug) LogPrintf(u"%s is running FG", process.szExeFile);
        return true;
      }
    }
    return false;
  }) == Search::Found;
}

bool MusicIsRunning() {
  const bool debug = Watcher.DebugOn;
  if (debug) LogPrintf(u"MusicIsRunning ?");
  Search search = FindProcess([debug](const PROCESSENTRY32& process) {
    for (const char16_t* player : kMusicPlayers)
      if (_wcsicmp(process.szExeFile, player) == 0) {
        if (debug) LogPrintf(u"%s is running", process.szExeFile);
        return true;
      }
    return false;
  });
  // Not logged when the library is missing, as then nothing was looked at.
  if (search == Search::NotFound && debug) LogPrintf(u"No Music is running");
  return search == Search::Found;
}
