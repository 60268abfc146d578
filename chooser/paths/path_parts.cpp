/*
 * Cuts and joins paths as plain text without asking the file system; the joining and copying
 * functions share one length check in Compose.
 */
#include "chooser/paths/path_parts.h"

#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

void GetParentFolder(const WCHAR* path, WCHAR* out, size_t size) {
  if (size == 0) return;
  wcsncpy(out, path, size - 1);
  // wcsncpy writes no terminator when the path fills the buffer.
  out[size - 1] = 0;
  size_t length = wcslen(out);
  if (length == 0) return;
  const WCHAR separator = out[0];
  for (size_t i = length - 1; i >= 2; --i) {
    if (out[i] == separator) {
      out[i] = 0;
      return;
    }
  }
  // No separator was found past the second character: "\Music" becomes "\", while "\a\b" was
  // already cut to "\a" above.
  out[1] = 0;
}

void CopyWithoutFirstChar(const WCHAR* source, WCHAR* destination) {
  if (!source[0]) {
    destination[0] = 0;
    return;
  }
  wcscpy(destination, source + 1);
}

namespace {

bool Compose(WCHAR* out, const WCHAR* first, const WCHAR* second, const WCHAR* third) {
  size_t total = wcslen(first) + wcslen(second) + wcslen(third);
  // The total leaves out the terminator, so a sum equal to MAX_PATH is already one unit too long.
  if (total >= MAX_PATH) {
    out[0] = 0;
    return false;
  }
  wcscpy(out, first);
  wcscat(out, second);
  wcscat(out, third);
  return true;
}

}  // namespace

bool JoinPath(WCHAR* out, const WCHAR* folder, const WCHAR* name) {
  if (wcslen(folder) <= 1) return Compose(out, u"\\", name, u"");
  return Compose(out, folder, u"\\", name);
}

bool FolderPattern(WCHAR* out, const WCHAR* folder, const WCHAR* mask) { return JoinPath(out, folder, mask); }

bool CopyPath(WCHAR* out, const WCHAR* source) { return Compose(out, source, u"", u""); }
