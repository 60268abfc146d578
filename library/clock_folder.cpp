// The rule for clock folder values.
#include "library/clock_folder.h"

#include "platform/text/wide_strings.h"

bool IsValidClockFolder(const WCHAR* value, bool emptyAllowed) {
  if (!value) return false;
  size_t length = wcslen(value);
  if (length == 0) return emptyAllowed;
  if (length > kClockFolderMaxChars || value[length - 1] != u'\\') return false;
  size_t nameLength = length - 1;
  if (nameLength == 0) return false;
  for (size_t i = 0; i < nameLength; ++i)
    if (value[i] == u'\\' || value[i] == u'/' || value[i] == u':') return false;
  if (nameLength == 1 && value[0] == u'.') return false;
  if (nameLength == 2 && value[0] == u'.' && value[1] == u'.') return false;
  return true;
}
