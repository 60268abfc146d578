// FormatPhoneNumber.
#include "lockscreen/screens/phone_number_format.h"

#include "lockscreen/settings/lock_settings.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// Reduces the text to its digits in place, decides by their count, and builds the canonical form
// in a local buffer that is copied back at the end. The incoming text is kept aside first, because
// the reduction destroys it and other digit counts need it back.
constexpr int kKeptUnits = 81;  // the incoming text kept, at most 80 characters

// "(AAA) BBB-CCCC" of ten digits.
void AppendTen(const WCHAR* d, WCHAR* out, int size) {
  WCHAR part[32] = {};
  _snwprintf(part, 32, u"(%c%c%c) %c%c%c-%c%c%c%c", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9]);
  // The limit is the room left in `out` less the terminator, so `out` must already hold a
  // terminated text shorter than `size`.
  wcsncat(out, part, static_cast<size_t>(size) - wcslen(out) - 1);
}

}  // namespace

bool FormatPhoneNumber(WCHAR* text, int size) {
  if (!text || size <= 0) return false;
  WCHAR kept[kKeptUnits] = {};
  wcsncpy(kept, text, kKeptUnits - 1);
  int n = 0;
  // n never passes i, so no character is overwritten before it has been read.
  for (int i = 0; text[i]; ++i)
    if (text[i] >= u'0' && text[i] <= u'9') text[n++] = text[i];
  text[n] = 0;
  if (n <= 9) return false;
  const DWORD prefix = LockSettings.CanonicalPrefix;
  // The number of digits in the country code. With 49, p is 2, and the twelve digits 491234567890
  // become "+49 (123) 456-7890". A code of four or more digits also gives 3 here; the wcslen test
  // below then turns it down.
  const int p = prefix <= 9 ? 1 : prefix <= 99 ? 2 : 3;
  WCHAR digits[kKeptUnits] = {};
  wcsncpy(digits, text, kKeptUnits - 1);
  WCHAR out[64] = {};
  if (n == 10) {
    _snwprintf(out, 64, u"+%d ", static_cast<int>(prefix));
    AppendTen(digits, out, 64);
  } else if (n == p + 10) {
    WCHAR lead[8] = {};
    _snwprintf(lead, 8, u"%d", static_cast<int>(prefix));
    if (wcsncmp(digits, lead, static_cast<size_t>(p)) != 0 || static_cast<int>(wcslen(lead)) != p) return false;
    _snwprintf(out, 64, u"+%s ", lead);
    AppendTen(digits + p, out, 64);
  } else {
    wcsncpy(text, kept, static_cast<size_t>(size) - 1);
    text[size - 1] = 0;
    return false;
  }
  wcsncpy(text, out, static_cast<size_t>(size) - 1);
  text[size - 1] = 0;
  return true;
}
