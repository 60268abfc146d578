// GetListField and the other separated-list readers.
#include "lockscreen/weather/list_field.h"

#include "platform/text/format.h"

namespace {

// A number's field, as long as the longest value the sources split (260 bytes).
constexpr size_t kSeparatedNumberUnits = 130;

}  // namespace

const WCHAR* TextAfterSeparator(const WCHAR* list, WCHAR separator, int32_t n) {
  if (!list) return nullptr;
  const WCHAR* p = list;
  // An n of 0 or less skips nothing and returns the list itself.
  for (int32_t i = 0; i < n; ++i) {
    while (*p && *p != separator) ++p;
    // The end came before the n-th separator. In "a,b," an n of 2 still succeeds and gives an
    // empty text, not null.
    if (!*p) return nullptr;
    ++p;
  }
  return p;
}

void GetSeparatedField(const WCHAR* list, WCHAR separator, int32_t n, WCHAR* out, size_t units) {
  if (!out || units == 0) return;
  out[0] = 0;
  // Turns the field number into separators to skip: field 3 skips two, and 1, 0 or a negative
  // number skips none.
  const WCHAR* field = TextAfterSeparator(list, separator, n <= 1 ? 0 : n - 1);
  if (!field) return;
  size_t length = 0;
  // The + 1 keeps a unit for the terminator, so 4 units hold at most 3 characters.
  while (field[length] && field[length] != separator && length + 1 < units) {
    out[length] = field[length];
    ++length;
  }
  out[length] = 0;
}

int32_t SeparatedNumber(const WCHAR* list, WCHAR separator, int32_t n) {
  WCHAR text[kSeparatedNumberUnits];
  GetSeparatedField(list, separator, n, text, kSeparatedNumberUnits);
  int32_t number = 0;
  swscanf(text, u"%d", &number);
  return number;
}

void GetListField(const WCHAR* list, int32_t n, WCHAR* out, size_t units) {
  GetSeparatedField(list, u',', n, out, units);
}
