/*
 * Turns the last error into the system's text, or a fixed sentence when there is none, then logs
 * it before the message box blocks.
 */
#include "library/display_failure.h"

#include "library/log_file.h"
#include "platform/kernel/error_texts.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/windows/message_box.h"

void ReportDisplayFailure(const WCHAR* caption) {
  // Read first, since a later call may overwrite it.
  DWORD error = GetLastError();
  WCHAR* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  const WCHAR* shown = text ? text : u"The display could not be started.";
  LogPrintf(u"%s", shown);
  MessageBoxW(nullptr, shown, caption, MB_OK);
  // Only FormatMessageW's buffer is freed.
  if (text) LocalFree(text);
}
