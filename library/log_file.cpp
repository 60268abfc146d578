// Writing log lines, LogPrintf and closing the log.
#include "library/log_file.h"

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"

// Turns a text into a timed line in the log's file. VLogPrintf formats into a stack buffer of its
// own and passes the text to WriteLogLine, which drops it unless the log holds an open handle;
// CloseLogFile sends its closing line through the same WriteLine.
constinit LogFile ProgramLog;

namespace {

bool IsOpen(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

// One line through one WriteFile call; each call formats into a buffer of its own, so
// threads share nothing but the handle.
void WriteLine(HANDLE handle, LogLineForm form, const WCHAR* text) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR line[kLogLineMax + 1] = {};
  if (form == LOG_WITH_MEMORY) {
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    StringCchPrintfW(line, kLogLineMax + 1, u"%02d:%02d:%02d \t%d \t%s\r\n", now.wHour, now.wMinute, now.wSecond,
                     static_cast<int32_t>(memory.dwAvailPhys), text);
  } else {
    StringCchPrintfW(line, kLogLineMax + 1, u"%02d:%02d:%02d \t%s\r\n", now.wHour, now.wMinute, now.wSecond, text);
  }
  DWORD written = 0;
  // The size is in bytes and leaves out the terminator: without memory, "quit" makes a line of 16
  // characters, CR LF included, so 32 bytes.
  WriteFile(handle, line, static_cast<DWORD>(wcslen(line) * sizeof(WCHAR)), &written, nullptr);
}

}  // namespace

namespace log_detail {
void RefuseLogFormatWithPercentN() {}
}  // namespace log_detail

LogFile* ConstructLogFile(LogFile* log) {
  if (!log) return nullptr;
  log->handle.store(nullptr);
  log->form = LOG_WITHOUT_MEMORY;
  return log;
}

void WriteLogLine(LogFile* log, const WCHAR* text) {
  if (!log) return;
  HANDLE handle = log->handle.load();
  if (!IsOpen(handle)) return;
  WriteLine(handle, log->form, text ? text : u"");
}

void CloseLogFile(LogFile* log) {
  if (!log) return;
  // The exchange takes the handle away in one step, so of two closers only one gets it and the
  // other returns below. WriteLogLine would now find null, hence the direct WriteLine call.
  HANDLE handle = log->handle.exchange(nullptr);
  if (!IsOpen(handle)) return;
  WriteLine(handle, log->form, u"quit");
  FlushFileBuffers(handle);
  CloseHandle(handle);
}

void VLogPrintf(LogFormat format, platform::FormatArgs args) {
  WCHAR text[kLogTextMax + 1] = {};
  platform::FormatInto(text, kLogTextMax + 1, format.text, args);
  WriteLogLine(&ProgramLog, text);
}
