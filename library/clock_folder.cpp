// The rule for clock folder values.
#include "library/clock_folder.h"

#include "library/file_helpers.h"
#include "platform/text/wide_strings.h"

// Tests length and trailing backslash, then passes the bare name to IsPlainName, with length 0 for
// a lone backslash.
bool IsValidClockFolder(const WCHAR* value, bool emptyAllowed) {
  if (!value) return false;
  size_t length = wcslen(value);
  if (length == 0) return emptyAllowed;
  if (length > kClockFolderMaxChars || value[length - 1] != u'\\') return false;
  return IsPlainName(value, length - 1);
}
