// Log files: one per program beside its program file, UTF-16LE lines that begin
// with the local time, for diagnosis on the device.
//
// | program      | file                | opener           | line form         |
// |--------------|---------------------|------------------|-------------------|
// | Kelo         | "kelo.log"          | OpenLogFile      | LOG_WITH_MEMORY   |
// | Pexo2        | "Pexo2.log"         | OpenLogFile      | LOG_WITHOUT_MEMORY|
// | KeloSettings | "kelo Settings.log" | OpenPlainLogFile | LOG_WITHOUT_MEMORY|
// | KeloC        | "keloc.log"         | OpenPlainLogFile | LOG_WITH_MEMORY   |
//
// Each program opens its log early at every start, whatever `DebugOn` says, and the
// file is created anew. Callers decide whether a line is written: every call site
// tests the program's `DebugOn` first, except for the start-up lines and the error
// lines that are always written. Nothing typed on a PIN pad, no pad key index or
// position and no PIN is ever passed to a log.
//
// Lines: "%02d:%02d:%02d \t%d \t%s\r\n" (time, free physical memory in bytes, text) with
// memory, "%02d:%02d:%02d \t%s\r\n" without; at most kLogLineMax characters, a longer line
// is cut there and loses its CR LF. Each line is one WriteFile call, so lines of several
// threads never mix within a line. The last line of a run is "quit".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"
#include "platform/text/format.h"

// The most characters of a formatted line, CR LF included.
constexpr size_t kLogLineMax = 259;
// The most characters LogPrintf hands on as a line's text.
constexpr size_t kLogTextMax = 255;

enum LogLineForm : uint8_t {
  LOG_WITHOUT_MEMORY = 0,
  LOG_WITH_MEMORY = 1,  // the free physical memory (GlobalMemoryStatus dwAvailPhys) after the time
};

struct LogFile {
  // Null before the file is opened and after it is closed; INVALID_HANDLE_VALUE when it
  // could not be created (every write then fails silently).
  std::atomic<HANDLE> handle{nullptr};
  LogLineForm form = LOG_WITHOUT_MEMORY;
};

// The program's log, constructed empty before any start-up code runs; LogPrintf writes to it.
extern LogFile ProgramLog;

// Empties a log that is not open (null handle, the form without memory); returns it.
LogFile* ConstructLogFile(LogFile* log);

// The opener of Kelo and Pexo2. The path is the program's folder (GetModuleFileName) and
// the name. With `DebugOn` set (ReadDebugOn) older logs are kept first: for n from 8 down
// to 1 "path.n" is copied over "path.n+1", then the current log over "path.1", so the
// previous run's log is ".1" and at most nine are kept. The file is then created anew
// and begins with the byte-order mark FF FE, whatever `DebugOn` says. A path that would
// not fit MAX_PATH with the ".n" suffix, or a null or empty name, gives no log (null
// handle). A log that is already open stays as it is.
void OpenLogFile(LogFile* log, const WCHAR* name, LogLineForm form);

// The opener of KeloSettings and KeloC: the path is built the same way unless the name is
// shorter than 4 characters or its second character is ':', which are used unchanged. No
// older logs are kept and no byte-order mark is written. Too long a path, or a null or
// empty name, gives no log (null handle). A log that is already open stays as it is.
void OpenPlainLogFile(LogFile* log, const WCHAR* name, LogLineForm form);

// Writes one line in the log's form, the text (null counts as empty) taken as it is;
// nothing when the log is not open.
void WriteLogLine(LogFile* log, const WCHAR* text);

// When the log is open: writes "quit", flushes and closes it; the handle becomes null.
void CloseLogFile(LogFile* log);

// ---- LogPrintf ----

// True when the format has no %n conversion ("%%n" is a percent sign and an n).
constexpr bool IsSafeLogFormat(const char16_t* format) {
  if (!format) return true;
  for (size_t i = 0; format[i]; ++i) {
    if (format[i] != u'%') continue;
    ++i;
    if (format[i] == u'%') continue;
    // Flags, width, precision and size prefixes up to the conversion character.
    while (format[i] && (format[i] == u'-' || format[i] == u'+' || format[i] == u' ' || format[i] == u'#' ||
                         (format[i] >= u'0' && format[i] <= u'9') || format[i] == u'*' || format[i] == u'.' ||
                         format[i] == u'h' || format[i] == u'l' || format[i] == u'L' || format[i] == u'I' ||
                         format[i] == u'z' || format[i] == u'j' || format[i] == u't' || format[i] == u'q' ||
                         format[i] == u'w'))
      ++i;
    if (format[i] == u'n') return false;
    if (!format[i]) break;
  }
  return true;
}

namespace log_detail {
// Called only when a log format is refused; being no constant expression, it makes the
// compiler reject the call site.
void RefuseLogFormatWithPercentN();
}  // namespace log_detail

// The format of a log line. It must be a constant: every text from outside the program
// (file names, message texts, registry strings) goes in as a %s argument, never as the
// format. A format with %n does not compile.
struct LogFormat {
  consteval LogFormat(const char16_t* format) : text(format) {
    if (!IsSafeLogFormat(format)) log_detail::RefuseLogFormatWithPercentN();
  }
  const char16_t* text;
};

// Formats the arguments (the platform's printf rules) into at most kLogTextMax characters
// and writes them as one line of ProgramLog. It tests nothing itself: callers test
// `DebugOn` first.
void VLogPrintf(LogFormat format, platform::FormatArgs args);

template <typename... A>
void LogPrintf(LogFormat format, const A&... args) {
  auto items = platform::CaptureFormatArgs(args...);
  VLogPrintf(format, platform::ArgList(items));
}
