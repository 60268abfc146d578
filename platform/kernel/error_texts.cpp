// FormatMessageW over the texts of the error codes the platform reports (base/error_texts.h).
#include "platform/kernel/error_texts.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/error_texts.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, va_list*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* sentence = base::SystemErrorText(messageId);
  if (!sentence) {
    SetLastError(317);  // ERROR_MR_MID_NOT_FOUND
    return 0;
  }
  // The texts are plain ASCII; the system's end each with CR LF.
  std::u16string line(sentence, sentence + std::char_traits<char>::length(sentence));
  line += u"\r\n";
  const char16_t* text = line.c_str();
  size_t n = line.size();
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* out = static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, (std::max<size_t>(n + 1, size)) * 2));
    if (!out) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(out, text, (n + 1) * 2);
    *reinterpret_cast<LPWSTR*>(buffer) = out;
    return static_cast<DWORD>(n);
  }
  if (size < n + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text, (n + 1) * 2);
  return static_cast<DWORD>(n);
}
