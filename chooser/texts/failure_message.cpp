/*
 * Shows the system's text for an error number inside the caller's sentence, and frees that text
 * once the box has closed.
 */
#include "chooser/texts/failure_message.h"

#include "platform/kernel/error_texts.h"
#include "platform/kernel/memory.h"
#include "platform/text/format.h"
#include "platform/windows/message_box.h"

namespace {

constexpr int kMessageUnits = 512;

}  // namespace

void ShowFailureMessage(const WCHAR* format, DWORD error) {
  WCHAR* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  WCHAR message[kMessageUnits] = {};
  // The count leaves the array's last zero alone, so a cut message still ends. Without a system
  // text, an empty string fills the format's %s.
  _snwprintf(message, kMessageUnits - 1, format, text ? text : u"");
  MessageBoxW(nullptr, message, u"Message", MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  if (text) LocalFree(text);
}
