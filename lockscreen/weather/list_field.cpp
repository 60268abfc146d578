// GetListField and the other separated-list readers.
#include "lockscreen/weather/list_field.h"

const WCHAR* TextAfterSeparator(const WCHAR* list, WCHAR separator, int32_t n) {
  if (!list) return nullptr;
  const WCHAR* p = list;
  for (int32_t i = 0; i < n; ++i) {
    while (*p && *p != separator) ++p;
    if (!*p) return nullptr;
    ++p;
  }
  return p;
}

void GetSeparatedField(const WCHAR* list, WCHAR separator, int32_t n, WCHAR* out, size_t units) {
  if (!out || units == 0) return;
  out[0] = 0;
  const WCHAR* field = TextAfterSeparator(list, separator, n <= 1 ? 0 : n - 1);
  if (!field) return;
  size_t length = 0;
  while (field[length] && field[length] != separator && length + 1 < units) {
    out[length] = field[length];
    ++length;
  }
  out[length] = 0;
}

void GetListField(const WCHAR* list, int32_t n, WCHAR* out, size_t units) {
  GetSeparatedField(list, u',', n, out, units);
}
