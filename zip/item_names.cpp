// Stored names made safe for extraction: no drive, no leading separator and no ".."
// that climbs out of the extraction folder.
#include "zip/archive_reader.h"

#include "platform/text/wide_strings.h"

namespace {

void DropFront(WCHAR* name, size_t count) {
  size_t length = wcslen(name);
  if (count > length) count = length;
  for (size_t i = count; i <= length; ++i) name[i - count] = name[i];
}

}  // namespace

void SanitiseItemName(WCHAR* name) {
  static const char16_t* const kClimbs[] = {u"\\..\\", u"\\../", u"/../", u"/..\\"};
  for (;;) {
    if (name[0] != 0 && name[1] == u':') {
      DropFront(name, 2);
      continue;
    }
    if (name[0] == u'\\' || name[0] == u'/') {
      DropFront(name, 1);
      continue;
    }
    const WCHAR* climb = nullptr;
    for (const char16_t* pattern : kClimbs) {
      climb = wcsstr(name, pattern);
      if (climb != nullptr) break;
    }
    if (climb != nullptr) {
      DropFront(name, static_cast<size_t>(climb - name) + 4);
      continue;
    }
    if (name[0] == u'.' && name[1] == u'.' && (name[2] == u'\\' || name[2] == u'/')) {
      DropFront(name, 3);
      continue;
    }
    return;
  }
}
