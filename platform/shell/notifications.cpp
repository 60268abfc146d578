// Shell notifications over the phone's registry record of them.
#include "platform/shell/notifications.h"

#include <cstdio>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/registry/registry.h"
#include "platform/text/utf.h"

namespace {

// Converts class identifiers between text and CLSID, and finds, journals and removes notifications
// by their registry keys. The parser moves one shared position through the text, and each step
// advances it only past characters it accepted. Update and remove both build the key path and the
// journal text in NotificationKey, which also probes that the key is there, so neither journals a
// notification that does not exist.
int HexValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[*at]; false on anything else.
bool ReadHex(LPCWSTR text, size_t* at, int digits, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    // The terminating zero is no hex digit, so a text that is too short stops here and is not read
    // past its end.
    int d = HexValue(text[*at]);
    if (d < 0) return false;
    // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
    v = (v << 4) | static_cast<uint32_t>(d);
    ++*at;
  }
  *value = v;
  return true;
}

bool Expect(LPCWSTR text, size_t* at, WCHAR c) {
  if (text[*at] != c) return false;
  ++*at;
  return true;
}

bool ParseClassId(LPCWSTR text, CLSID* clsid) {
  size_t at = 0;
  uint32_t v = 0;
  if (!Expect(text, &at, u'{') || !ReadHex(text, &at, 8, &v)) return false;
  clsid->Data1 = v;
  if (!Expect(text, &at, u'-') || !ReadHex(text, &at, 4, &v)) return false;
  clsid->Data2 = static_cast<uint16_t>(v);
  if (!Expect(text, &at, u'-') || !ReadHex(text, &at, 4, &v)) return false;
  clsid->Data3 = static_cast<uint16_t>(v);
  if (!Expect(text, &at, u'-')) return false;
  for (int i = 0; i < 8; ++i) {
    // The last eight bytes are written as two, a dash, then six, so the dash is due before byte 2.
    if (i == 2 && !Expect(text, &at, u'-')) return false;
    if (!ReadHex(text, &at, 2, &v)) return false;
    clsid->Data4[i] = static_cast<uint8_t>(v);
  }
  // Text after the closing brace makes the whole identifier invalid.
  return Expect(text, &at, u'}') && text[at] == 0;
}

}  // namespace

namespace platform {

// The text has 38 characters, 32 digits with four dashes and two braces, so 39 units hold it with
// its terminator.
void FormatClassId(const CLSID& c, WCHAR out[39]) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", c.Data1, c.Data2, c.Data3,
                c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6], c.Data4[7]);
  for (int i = 0; i < 39; ++i) out[i] = static_cast<WCHAR>(text[i]);
}

}  // namespace platform

HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  *clsid = CLSID{};
  // A parse that fails midway has already filled some fields, which is why the result is zeroed
  // again.
  if (!text || !ParseClassId(text, clsid)) {
    *clsid = CLSID{};
    return CO_E_CLASSSTRING;
  }
  return S_OK;
}

namespace {

// HKLM's key of the notification `id` of the class, and whether it is there.
bool NotificationKey(const CLSID& clsid, DWORD id, std::u16string* key, std::string* entry) {
  WCHAR name[39];
  platform::FormatClassId(clsid, name);
  *key = u"System\\State\\Shell\\Notifications\\";
  *key += name;
  *key += u"\\";
  std::string number = std::to_string(id);
  for (char c : number) *key += static_cast<char16_t>(c);
  *entry = platform::Utf16ToUtf8(std::u16string(name)) + " " + number;
  HKEY probe = nullptr;
  // The key is opened just to learn whether it exists, and closed at once.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key->c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS) return false;
  RegCloseKey(probe);
  return true;
}

}  // namespace

HRESULT SHNotificationUpdate(DWORD grnumUpdateMask, const SHNOTIFICATIONDATA* data) {
  if (!data || data->cbStruct != sizeof(SHNOTIFICATIONDATA) || grnumUpdateMask != SHNUM_FLAGS) return E_INVALIDARG;
  std::u16string key;
  std::string text;
  if (!NotificationKey(data->clsid, data->dwID, &key, &text)) return E_FAIL;
  char flags[24];
  std::snprintf(flags, sizeof flags, " flags=0x%X", static_cast<unsigned>(data->grfFlags));
  platform::link::Tell(wire::JournalNotice{"notification-update", text + flags});
  return S_OK;
}

HRESULT SHNotificationRemove(const CLSID* clsid, DWORD id) {
  if (!clsid) return E_INVALIDARG;
  std::u16string key;
  std::string text;
  if (!NotificationKey(*clsid, id, &key, &text)) return E_FAIL;
  // The journal entry follows only after the key is really gone; a failed delete reports E_FAIL
  // and adds none.
  if (RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str()) != ERROR_SUCCESS) return E_FAIL;
  platform::link::Tell(wire::JournalNotice{"notification-remove", text});
  return S_OK;
}
