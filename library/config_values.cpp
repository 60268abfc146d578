// Reading and writing configuration values in their stored forms.
#include "library/config_values.h"

#include <cstring>
#include <vector>

#include "library/debug_on.h"
#include "platform/kernel/errors.h"
#include "platform/text/wide_strings.h"

namespace {

// The value's bytes into `data` when they fit `capacity`; the registry refuses a larger
// value without copying anything.
bool Query(HKEY key, LPCWSTR name, void* data, DWORD capacity, DWORD* size) {
  // A null name would mean the key's default value to the registry, so it is refused.
  if (!key || !name) return false;
  DWORD type = REG_NONE;
  // Goes in as the buffer's size and comes back as the value's size.
  DWORD got = capacity;
  if (RegQueryValueExW(key, name, nullptr, &type, static_cast<BYTE*>(data), &got) != ERROR_SUCCESS) return false;
  *size = got;
  return true;
}

}  // namespace

HKEY OpenConfigurationKey() {
  HKEY key = nullptr;
  // The caller owns the opened key and has to close it.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

bool ReadConfigByte(HKEY key, LPCWSTR name, BYTE* value) {
  BYTE data = 0;
  DWORD size = 0;
  // Query also accepts an empty value, with size 0; the last test turns that away.
  if (!value || !Query(key, name, &data, 1, &size) || size != 1) return false;
  *value = data;
  return true;
}

bool ReadConfigDword(HKEY key, LPCWSTR name, DWORD* value) {
  BYTE data[4] = {};
  DWORD size = 0;
  // A shorter value fits the buffer and passes Query, so the size must be compared too.
  if (!value || !Query(key, name, data, 4, &size) || size != 4) return false;
  std::memcpy(value, data, 4);
  return true;
}

bool ReadConfigText(HKEY key, LPCWSTR name, WCHAR* text, UINT maxChars, TextOverflow overflow) {
  if (!text) return false;
  const size_t units = static_cast<size_t>(maxChars) + 1;
  // For maxChars 49, up to 50 units (100 bytes) are read into 51 zeroed ones. 49 characters with
  // their NUL fit exactly; 50 without one give length 50 and go to the overflow rule.
  std::vector<WCHAR> scratch(units + 1, 0);  // one unit beyond what is read: always terminated
  DWORD size = 0;
  if (!Query(key, name, scratch.data(), static_cast<DWORD>(units * 2), &size)) return false;
  size_t length = wcslen(scratch.data());
  if (length > maxChars) {
    if (overflow == TextOverflow::Refuse) return false;
    length = maxChars;
  }
  // Copied only after every check, so a failed read leaves the caller's default in place.
  std::memcpy(text, scratch.data(), length * sizeof(WCHAR));
  text[length] = 0;
  return true;
}

bool ReadConfigBytes(HKEY key, LPCWSTR name, BYTE* data, DWORD capacity, DWORD* size) {
  if (!data || !size) return false;
  return Query(key, name, data, capacity, size);
}

bool ConfigValueExists(HKEY key, LPCWSTR name) {
  if (!key || !name) return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // Without a data buffer only the size is asked for, so a large value does not fail.
  return RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

bool WriteConfigByte(HKEY key, LPCWSTR name, BYTE value) {
  return key && RegSetValueExW(key, name, 0, REG_BINARY, &value, 1) == ERROR_SUCCESS;
}

bool WriteConfigDword(HKEY key, LPCWSTR name, DWORD value) {
  BYTE data[4];
  std::memcpy(data, &value, 4);
  return key && RegSetValueExW(key, name, 0, REG_DWORD, data, 4) == ERROR_SUCCESS;
}

bool WriteConfigText(HKEY key, LPCWSTR name, LPCWSTR text) {
  if (!key) return false;
  // A null text is stored as an empty one.
  const WCHAR* t = text ? text : u"";
  // "abc" is stored as 6 bytes; ReadConfigText's zeroed scratch supplies the missing NUL.
  DWORD bytes = static_cast<DWORD>(wcslen(t) * sizeof(WCHAR));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(t), bytes) == ERROR_SUCCESS;
}
