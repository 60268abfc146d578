// The canonical phone-number form.
#include "lockscreen/pad/phone_number.h"

#include <string>

#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// Reduces a number to its digits, accepts ten of them with or without the prefix in front, and
// rewrites the caller's buffer. The result is built separately and copied only once it fits, so a
// false return leaves the text untouched.
constexpr size_t kLocalDigits = 10;

// "(AAA) BBB-CCCC" of ten digits.
std::u16string LocalShape(const std::u16string& d) {
  return u"(" + d.substr(0, 3) + u") " + d.substr(3, 3) + u"-" + d.substr(6, 4);
}

}  // namespace

bool FormatPhoneNumber(WCHAR* text, UINT size, DWORD prefix) {
  if (!text || size == 0) return false;
  std::u16string digits;
  for (const WCHAR* c = text; *c; ++c)
    if (*c >= u'0' && *c <= u'9') digits += *c;
  WCHAR prefixText[12] = {};
  _snwprintf(prefixText, 12, u"%d", static_cast<int>(prefix));
  const std::u16string p = prefixText;
  std::u16string result;
  if (digits.size() == kLocalDigits) {
    result = u"+" + p + u" " + LocalShape(digits);
  } else if (digits.size() == p.size() + kLocalDigits && digits.compare(0, p.size(), p) == 0) {
    // With prefix 1, "1-202-555-0123" becomes "+1 (202) 555-0123".
    result = u"+" + p + u" " + LocalShape(digits.substr(p.size()));
  } else {
    return false;  // the text stays as it came
  }
  // Equal size fails too, as the terminator needs a place: those 17 characters need a size of 18.
  if (result.size() >= size) return false;
  for (size_t i = 0; i < result.size(); ++i) text[i] = result[i];
  text[result.size()] = 0;
  return true;
}
