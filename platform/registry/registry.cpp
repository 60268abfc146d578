// The registry calls over the device link, the process's registry handles and the
// shell's registry helpers.
#include "platform/registry/registry.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/registry/key_handles.h"

namespace {

// An open key of this process: the root and the key's path, as the caller spelled it.
using KeyHandle = wire::RegistryKey;

std::mutex g_keysMutex;
std::unordered_map<uintptr_t, KeyHandle>& Keys() {
  static auto* keys = new std::unordered_map<uintptr_t, KeyHandle>();  // used up to _exit
  return *keys;
}
// Registry handles come from a range of their own (multiples of 4, never reused in a run),
// so that a kernel handle passed here is told apart.
uintptr_t g_nextKey = 0x40000000;

HKEY AddKey(KeyHandle key) {
  std::lock_guard<std::mutex> g(g_keysMutex);
  uintptr_t h = g_nextKey;
  g_nextKey += 4;
  Keys()[h] = std::move(key);
  return reinterpret_cast<HKEY>(h);
}

bool ResolveKey(HKEY hKey, KeyHandle* key) {
  if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) {
    key->root = hKey == HKEY_CURRENT_USER ? wire::RegistryRoot::CurrentUser : wire::RegistryRoot::LocalMachine;
    key->path.clear();
    return true;
  }
  std::lock_guard<std::mutex> g(g_keysMutex);
  auto it = Keys().find(reinterpret_cast<uintptr_t>(hKey));
  if (it == Keys().end()) return false;
  *key = it->second;
  return true;
}

// The path of `sub` below `base`; trailing backslashes of `sub` are dropped, as the device does.
KeyHandle SubKey(const KeyHandle& base, LPCWSTR sub) {
  std::u16string s = sub ? std::u16string(sub) : std::u16string();
  while (!s.empty() && s.back() == u'\\') s.pop_back();
  if (s.empty()) return base;
  if (base.path.empty()) return KeyHandle{base.root, s};
  return KeyHandle{base.root, base.path + u'\\' + s};
}

std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// One round trip: the answer's error, or ERROR_GEN_FAILURE when there is no device or its
// answer is not in the protocol's form.
template <typename Request>
LONG Ask(const Request& request, typename Request::Answer* answer) {
  if (!platform::link::Call(request, answer)) return ERROR_GEN_FAILURE;
  return static_cast<LONG>(answer->error);
}

// Copies a name with its terminator into a caller's buffer of *cch units; ERROR_MORE_DATA
// (nothing copied, *cch untouched) when it does not fit.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD cch) {
  if (name.size() + 1 > *cch) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
  buffer[name.size()] = 0;
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The data rules shared by RegQueryValueExW and RegEnumValueW: null data reports the size;
// a short buffer gets nothing and ERROR_MORE_DATA with the size; otherwise the stored bytes.
LONG DeliverData(DWORD type, const std::vector<uint8_t>& data, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  DWORD size = static_cast<DWORD>(data.size());
  if (lpType) *lpType = type;
  if (lpData && *lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (lpData && size) std::memcpy(lpData, data.data(), size);
  if (lpcbData) *lpcbData = size;
  return ERROR_SUCCESS;
}

HRESULT FromWin32(LONG err) {
  return err == ERROR_SUCCESS ? S_OK : static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(err) & 0xFFFFu));
}

// Asks the device for entry `index` of an open key (its sub-keys or its values).
template <typename Request>
LONG AskForEntry(HKEY hKey, DWORD index, typename Request::Answer* answer) {
  Request request;
  if (!ResolveKey(hKey, &request.key)) return ERROR_INVALID_HANDLE;
  request.index = index;
  return Ask(request, answer);
}

}  // namespace

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  KeyHandle base;
  if (!ResolveKey(hKey, &base)) return ERROR_INVALID_HANDLE;
  KeyHandle key = SubKey(base, lpSubKey);
  wire::RegOpenKeyAnswer answer;
  LONG err = Ask(wire::RegOpenKeyRequest{key}, &answer);
  if (err == ERROR_SUCCESS) *phkResult = AddKey(std::move(key));
  return err;
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  KeyHandle base;
  if (!ResolveKey(hKey, &base)) return ERROR_INVALID_HANDLE;
  KeyHandle key = SubKey(base, lpSubKey);
  wire::RegCreateKeyAnswer answer;
  if (LONG err = Ask(wire::RegCreateKeyRequest{key}, &answer)) return err;
  *phkResult = AddKey(std::move(key));
  if (lpdwDisposition) *lpdwDisposition = answer.disposition;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  KeyHandle key;
  if (!ResolveKey(hKey, &key)) return ERROR_INVALID_HANDLE;
  wire::RegQueryValueAnswer answer;
  if (LONG err = Ask(wire::RegQueryValueRequest{key, NameOf(lpValueName)}, &answer)) return err;
  return DeliverData(answer.type, answer.data, lpType, lpData, lpcbData);
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  KeyHandle key;
  if (!ResolveKey(hKey, &key)) return ERROR_INVALID_HANDLE;
  std::vector<uint8_t> data(lpData, lpData + cbData);
  wire::RegSetValueAnswer answer;
  return Ask(wire::RegSetValueRequest{key, NameOf(lpValueName), dwType, std::move(data)}, &answer);
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  KeyHandle key;
  if (!ResolveKey(hKey, &key)) return ERROR_INVALID_HANDLE;
  wire::RegDeleteValueAnswer answer;
  return Ask(wire::RegDeleteValueRequest{key, NameOf(lpValueName)}, &answer);
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  KeyHandle base;
  if (!ResolveKey(hKey, &base)) return ERROR_INVALID_HANDLE;
  wire::RegDeleteKeyAnswer answer;
  return Ask(wire::RegDeleteKeyRequest{SubKey(base, lpSubKey)}, &answer);
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                   LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  wire::RegEnumKeyAnswer entry;
  if (LONG e = AskForEntry<wire::RegEnumKeyRequest>(hKey, dwIndex, &entry)) return e;
  if (LONG e = CopyName(entry.name, lpName, lpcchName)) return e;
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  wire::RegEnumValueAnswer entry;
  if (LONG e = AskForEntry<wire::RegEnumValueRequest>(hKey, dwIndex, &entry)) return e;
  if (entry.name.size() + 1 > *lpcchValueName) return ERROR_MORE_DATA;
  LONG e = DeliverData(entry.type, entry.data, lpType, lpData, lpcbData);
  if (e == ERROR_SUCCESS) CopyName(entry.name, lpValueName, lpcchValueName);
  return e;
}

LONG RegFlushKey(HKEY hKey) {
  KeyHandle key;
  return ResolveKey(hKey, &key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegCloseKey(HKEY hKey) {
  if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> g(g_keysMutex);
  return Keys().erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace {

// The stored bytes and type of a value of `sub` below an open key.
LONG QueryBelow(HKEY hKey, LPCWSTR sub, LPCWSTR name, wire::RegQueryValueAnswer* value) {
  KeyHandle base;
  if (!ResolveKey(hKey, &base)) return ERROR_INVALID_HANDLE;
  return Ask(wire::RegQueryValueRequest{SubKey(base, sub), NameOf(name)}, value);
}

// Writes a value of `sub` below an open key, making the key when it is missing.
LONG SetBelow(HKEY hKey, LPCWSTR sub, LPCWSTR name, DWORD type, const void* data, size_t size) {
  KeyHandle base;
  if (!ResolveKey(hKey, &base)) return ERROR_INVALID_HANDLE;
  KeyHandle key = SubKey(base, sub);
  wire::RegCreateKeyAnswer created;
  if (LONG err = Ask(wire::RegCreateKeyRequest{key}, &created)) return err;
  const auto* bytes = static_cast<const uint8_t*>(data);
  wire::RegSetValueAnswer set;
  return Ask(wire::RegSetValueRequest{key, NameOf(name), type, std::vector<uint8_t>(bytes, bytes + size)}, &set);
}

}  // namespace

HRESULT RegistryGetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPWSTR pszData, UINT cchData) {
  if (!pszData || cchData == 0) return E_INVALIDARG;
  wire::RegQueryValueAnswer value;
  if (LONG err = QueryBelow(hKey, pszSubKey, pszValueName, &value)) return FromWin32(err);
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return FromWin32(ERROR_INVALID_DATA);
  const std::vector<uint8_t>& data = value.data;
  size_t units = data.size() / 2, n = 0;
  while (n < units && n + 1 < cchData) {
    WCHAR c = static_cast<WCHAR>(data[2 * n] | (data[2 * n + 1] << 8));
    if (c == 0) break;
    pszData[n++] = c;
  }
  pszData[n] = 0;
  return S_OK;
}

HRESULT RegistrySetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPCWSTR pszData) {
  if (!pszData) return E_INVALIDARG;
  std::u16string text(pszData);
  return FromWin32(SetBelow(hKey, pszSubKey, pszValueName, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(WCHAR)));
}

HRESULT RegistryGetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD* pdwData) {
  if (!pdwData) return E_INVALIDARG;
  wire::RegQueryValueAnswer value;
  if (LONG err = QueryBelow(hKey, pszSubKey, pszValueName, &value)) return FromWin32(err);
  if (value.data.size() != sizeof(DWORD)) return FromWin32(ERROR_INVALID_DATA);
  std::memcpy(pdwData, value.data.data(), sizeof(DWORD));
  return S_OK;
}

HRESULT RegistrySetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD dwData) {
  return FromWin32(SetBelow(hKey, pszSubKey, pszValueName, REG_DWORD, &dwData, sizeof dwData));
}

bool platform::RegistryKeyBelow(HKEY hKey, LPCWSTR sub, wire::RegistryKey* out) {
  KeyHandle base;
  if (!ResolveKey(hKey, &base)) return false;
  *out = SubKey(base, sub);
  return true;
}
