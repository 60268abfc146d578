// TrimSpaces and the key=value field readers.
#include "library/text_helpers.h"

#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

bool IsTrimmedSpace(WCHAR c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The start of the key's value in the text, or null when the key is not in it.
const WCHAR* FindKeyValue(const WCHAR* text, const WCHAR* key) {
  if (!text || !key || !key[0]) return nullptr;
  size_t textLength = wcslen(text);
  size_t keyLength = wcslen(key);
  if (keyLength > textLength) return nullptr;
  for (size_t i = 0; i + keyLength <= textLength; ++i) {
    if (wcsncmp(text + i, key, keyLength) == 0) return text + i + keyLength;
  }
  return nullptr;
}

// Copies the value (at most kKeyValueMaxLength characters, up to the next ';') into out.
void CopyValue(const WCHAR* value, WCHAR* out) {
  int32_t n = 0;
  while (n < kKeyValueMaxLength && value[n] && value[n] != u';') {
    out[n] = value[n];
    ++n;
  }
  out[n] = 0;
}

}  // namespace

WCHAR* TrimSpaces(WCHAR* text) {
  if (!text) return nullptr;
  size_t length = wcslen(text);
  size_t start = 0;
  while (start < length && IsTrimmedSpace(text[start])) ++start;
  size_t end = length;
  while (end > start && IsTrimmedSpace(text[end - 1])) --end;
  size_t kept = end - start;
  for (size_t i = 0; i < kept; ++i) text[i] = text[start + i];
  text[kept] = 0;
  return text;
}

int32_t GetKeyIntValue(const WCHAR* text, const WCHAR* key) {
  const WCHAR* value = FindKeyValue(text, key);
  if (!value) return 0;
  WCHAR buffer[kKeyValueMaxLength + 1];
  CopyValue(value, buffer);
  int32_t number = 0;
  if (swscanf(buffer, u"%d", &number) != 1) return 0;
  return number;
}

void GetKeyTextValue(const WCHAR* text, const WCHAR* key, WCHAR* out) {
  if (!out) return;
  const WCHAR* value = FindKeyValue(text, key);
  if (!value) {
    out[0] = 0;
    return;
  }
  CopyValue(value, out);
}
