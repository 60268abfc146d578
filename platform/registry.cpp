// The registry calls over the device link, the process's registry handles and the
// shell's registry helpers.
#include "platform/registry.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/device_link.h"
#include "platform/errors.h"

namespace {

// An open key of this process: the root and the key's path, as the caller spelled it.
struct KeyHandle {
  // One of the wire::kRoot* codes, not an HKEY; the path is relative to it and empty for the root
  // itself.
  uint32_t root;
  std::u16string path;
};

// Guards both the handle table and g_nextKey. It is held for table work only, never across a
// device call, so a slow answer does not block other threads' handles.
std::mutex g_keysMutex;
// Takes no lock itself: the caller must hold g_keysMutex for as long as it uses the map or an
// iterator into it.
std::unordered_map<uintptr_t, KeyHandle>& Keys() {
  static auto* keys = new std::unordered_map<uintptr_t, KeyHandle>();  // used up to _exit
  return *keys;
}
// Registry handles come from a range of their own (multiples of 4, never reused in a run),
// so that a kernel handle passed here is told apart.
uintptr_t g_nextKey = 0x40000000;

// Records a root and path under a fresh handle. The first call gives 0x40000000 and the next
// 0x40000004. Nothing is checked with the device here, so callers add a key only after the device
// has opened or created it. Two opens of the same key get two independent handles.
HKEY AddKey(uint32_t root, std::u16string path) {
  std::lock_guard<std::mutex> g(g_keysMutex);
  uintptr_t h = g_nextKey;
  g_nextKey += 4;
  Keys()[h] = {root, std::move(path)};
  return reinterpret_cast<HKEY>(h);
}

// Turns a handle into the root and path that requests carry. The two predefined roots are answered
// without the table and have an empty path; other handles must be in the table. On false the
// outputs are not set, so callers must not use them.
bool ResolveKey(HKEY hKey, uint32_t* root, std::u16string* path) {
  if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) {
    *root = hKey == HKEY_CURRENT_USER ? wire::kRootCurrentUser : wire::kRootLocalMachine;
    path->clear();
    return true;
  }
  // The path is copied out under the lock, so another thread closing the handle afterwards cannot
  // disturb a request already being built from it.
  std::lock_guard<std::mutex> g(g_keysMutex);
  auto it = Keys().find(reinterpret_cast<uintptr_t>(hKey));
  if (it == Keys().end()) return false;
  *root = it->second.root;
  *path = it->second.path;
  return true;
}

// The path of `sub` below `base`; trailing backslashes of `sub` are dropped, as the device does.
std::u16string JoinPath(const std::u16string& base, LPCWSTR sub) {
  std::u16string s = sub ? std::u16string(sub) : std::u16string();
  while (!s.empty() && s.back() == u'\\') s.pop_back();
  if (s.empty()) return base;
  if (base.empty()) return s;
  return base + u'\\' + s;
}

// Null and the empty string both become an empty name, so the two name the same value in a
// request.
std::u16string NameOf(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// One round trip: false when there is no device or its answer is not in the protocol's form.
bool Ask(wire::Op op, const wire::WireWriter& request, std::vector<uint8_t>* reply) {
  return platform::link::Call(op, request, reply);
}

// Asks whether the key can be opened; no state is kept here for it. The device's own error is
// passed through, while a failed call or a malformed answer becomes ERROR_GEN_FAILURE. The other
// *At helpers follow the same rule.
LONG OpenAt(uint32_t root, const std::u16string& path) {
  wire::WireWriter w;
  w.u32(root).str16(path);
  std::vector<uint8_t> reply;
  if (!Ask(wire::Op::RegOpenKey, w, &reply)) return ERROR_GEN_FAILURE;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  return in.failed() ? ERROR_GEN_FAILURE : static_cast<LONG>(err);
}

LONG CreateAt(uint32_t root, const std::u16string& path, DWORD* disposition) {
  wire::WireWriter w;
  w.u32(root).str16(path);
  std::vector<uint8_t> reply;
  if (!Ask(wire::Op::RegCreateKey, w, &reply)) return ERROR_GEN_FAILURE;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  uint32_t disp = in.u32();
  // Tested after both reads, so one check covers the whole answer before any field is trusted with
  // the caller's variable.
  if (in.failed()) return ERROR_GEN_FAILURE;
  if (disposition) *disposition = disp;
  return static_cast<LONG>(err);
}

LONG QueryAt(uint32_t root, const std::u16string& path, const std::u16string& name, DWORD* type,
             std::vector<uint8_t>* data) {
  wire::WireWriter w;
  w.u32(root).str16(path).str16(name);
  std::vector<uint8_t> reply;
  if (!Ask(wire::Op::RegQueryValue, w, &reply)) return ERROR_GEN_FAILURE;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  uint32_t t = in.u32();
  std::vector<uint8_t> bytes = in.bytes();
  if (in.failed()) return ERROR_GEN_FAILURE;
  // The outputs are written only on success; with an error they keep what the caller put in them.
  if (err == ERROR_SUCCESS) {
    *type = t;
    *data = std::move(bytes);
  }
  return static_cast<LONG>(err);
}

LONG SetAt(uint32_t root, const std::u16string& path, const std::u16string& name, DWORD type, const BYTE* data,
           DWORD size) {
  wire::WireWriter w;
  // The order of the fields is the request's layout and must match what the device reads: root,
  // path, name, type, then the data.
  w.u32(root).str16(path).str16(name).u32(type).bytes(data, size);
  std::vector<uint8_t> reply;
  if (!Ask(wire::Op::RegSetValue, w, &reply)) return ERROR_GEN_FAILURE;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  return in.failed() ? ERROR_GEN_FAILURE : static_cast<LONG>(err);
}

// Copies a name with its terminator into a caller's buffer of *cch units; ERROR_MORE_DATA
// (nothing copied, *cch untouched) when it does not fit.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD cch) {
  // The capacity includes the terminator but the count reported back does not: "abc" needs *cch of
  // at least 4 and leaves 3 in it.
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
  // An empty value skips the copy, as data() of an empty vector may be null.
  if (lpData && size) std::memcpy(lpData, data.data(), size);
  if (lpcbData) *lpcbData = size;
  return ERROR_SUCCESS;
}

// Packs an error code into a failing HRESULT: the low 16 bits hold the code and 0x8007 goes above
// them, so error 2 becomes 0x80070002. Success must be split off first, since 0 would otherwise
// become the failure 0x80070000.
HRESULT FromWin32(LONG err) {
  return err == ERROR_SUCCESS ? S_OK : static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(err) & 0xFFFFu));
}

// Asks the device for entry `index` of an open key (its sub-keys or its values).
LONG AskForEntry(HKEY hKey, wire::Op op, DWORD index, std::vector<uint8_t>* reply) {
  uint32_t root;
  std::u16string path;
  if (!ResolveKey(hKey, &root, &path)) return ERROR_INVALID_HANDLE;
  wire::WireWriter w;
  w.u32(root).str16(path).u32(index);
  return Ask(op, w, reply) ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

}  // namespace

namespace platform {
// Gives code outside this file the same handle lookup, with the same rule that the outputs count
// only on true.
bool RegistryKeyOf(HKEY hKey, uint32_t* root, std::u16string* path) { return ResolveKey(hKey, root, path); }
}  // namespace platform

// Resolves the handle, joins the sub-key and lets the device confirm the key before a handle is
// made. *phkResult is null after any failure past the first check. With a null sub-key the result
// is a second handle to the same key, to be closed separately.
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return ERROR_INVALID_HANDLE;
  std::u16string path = JoinPath(base, lpSubKey);
  LONG err = OpenAt(root, path);
  if (err == ERROR_SUCCESS) *phkResult = AddKey(root, std::move(path));
  return err;
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return ERROR_INVALID_HANDLE;
  std::u16string path = JoinPath(base, lpSubKey);
  // Kept in a local so that the caller's disposition is written only once the key and its handle
  // exist.
  DWORD disposition = 0;
  LONG err = CreateAt(root, path, &disposition);
  if (err != ERROR_SUCCESS) return err;
  *phkResult = AddKey(root, std::move(path));
  if (lpdwDisposition) *lpdwDisposition = disposition;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // A buffer without its size cannot be bounded. Null for both is accepted and delivers just the
  // type, or merely tests that the value exists.
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  uint32_t root;
  std::u16string path;
  if (!ResolveKey(hKey, &root, &path)) return ERROR_INVALID_HANDLE;
  DWORD type = 0;
  std::vector<uint8_t> data;
  LONG err = QueryAt(root, path, NameOf(lpValueName), &type, &data);
  if (err != ERROR_SUCCESS) return err;
  return DeliverData(type, data, lpType, lpData, lpcbData);
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  // Null data is accepted with a count of zero, which stores an empty value.
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  uint32_t root;
  std::u16string path;
  if (!ResolveKey(hKey, &root, &path)) return ERROR_INVALID_HANDLE;
  return SetAt(root, path, NameOf(lpValueName), dwType, lpData, cbData);
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  uint32_t root;
  std::u16string path;
  if (!ResolveKey(hKey, &root, &path)) return ERROR_INVALID_HANDLE;
  wire::WireWriter w;
  w.u32(root).str16(path).str16(NameOf(lpValueName));
  std::vector<uint8_t> reply;
  if (!Ask(wire::Op::RegDeleteValue, w, &reply)) return ERROR_GEN_FAILURE;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  return in.failed() ? ERROR_GEN_FAILURE : static_cast<LONG>(err);
}

// The sub-key goes through JoinPath, so a null or empty one names the key of hKey itself. The
// handle table is not touched: handles to a deleted key still resolve here until they are closed.
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return ERROR_INVALID_HANDLE;
  wire::WireWriter w;
  w.u32(root).str16(JoinPath(base, lpSubKey));
  std::vector<uint8_t> reply;
  if (!Ask(wire::Op::RegDeleteKey, w, &reply)) return ERROR_GEN_FAILURE;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  return in.failed() ? ERROR_GEN_FAILURE : static_cast<LONG>(err);
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                   LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
  std::vector<uint8_t> reply;
  // ERROR_SUCCESS is zero, so the condition holds for errors only.
  if (LONG e = AskForEntry(hKey, wire::Op::RegEnumKey, dwIndex, &reply)) return e;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  std::u16string name = in.str16();
  if (in.failed()) return ERROR_GEN_FAILURE;
  // The end of the list arrives this way too, as an error from the device, and leaves the caller's
  // buffers untouched.
  if (err != ERROR_SUCCESS) return static_cast<LONG>(err);
  if (LONG e = CopyName(name, lpName, lpcchName)) return e;
  if (lpClass && lpcchClass && *lpcchClass > 0) lpClass[0] = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::vector<uint8_t> reply;
  if (LONG e = AskForEntry(hKey, wire::Op::RegEnumValue, dwIndex, &reply)) return e;
  wire::WireReader in(reply);
  uint32_t err = in.u32();
  std::u16string name = in.str16();
  uint32_t type = in.u32();
  std::vector<uint8_t> data = in.bytes();
  if (in.failed()) return ERROR_GEN_FAILURE;
  if (err != ERROR_SUCCESS) return static_cast<LONG>(err);
  // Checked before any data is delivered, so a name buffer that is too short leaves the type, data
  // and size outputs as they were.
  if (name.size() + 1 > *lpcchValueName) return ERROR_MORE_DATA;
  LONG e = DeliverData(type, data, lpType, lpData, lpcbData);
  // The name goes last and only with its data. After a short data buffer *lpcchValueName still
  // holds the capacity, so the caller can retry with a larger buffer alone. The copy cannot fail,
  // as its size was checked above.
  if (e == ERROR_SUCCESS) CopyName(name, lpValueName, lpcchValueName);
  return e;
}

// Sends nothing to the device; the lookup serves only to reject unknown handles.
LONG RegFlushKey(HKEY hKey) {
  uint32_t root;
  std::u16string path;
  return ResolveKey(hKey, &root, &path) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegCloseKey(HKEY hKey) {
  if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> g(g_keysMutex);
  // erase returns the number of entries removed, so closing a handle a second time gives
  // ERROR_INVALID_HANDLE. The device is not told, as handles exist only in this process.
  return Keys().erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

HRESULT RegistryGetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPWSTR pszData, UINT cchData) {
  if (!pszData || cchData == 0) return E_INVALIDARG;
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return FromWin32(ERROR_INVALID_HANDLE);
  DWORD type = 0;
  std::vector<uint8_t> data;
  LONG err = QueryAt(root, JoinPath(base, pszSubKey), NameOf(pszValueName), &type, &data);
  if (err != ERROR_SUCCESS) return FromWin32(err);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return FromWin32(ERROR_INVALID_DATA);
  // Whole units only: 5 stored bytes count as 2 units and the odd last byte is ignored.
  size_t units = data.size() / 2, n = 0;
  // Keeps one slot free for the terminator: with cchData 4, at most 3 units are copied. The stored
  // text may lack a terminator, so the unit count bounds the loop as well.
  while (n < units && n + 1 < cchData) {
    // Units are stored low byte first; the bytes 0x41 0x00 give 0x0041, the letter A.
    WCHAR c = static_cast<WCHAR>(data[2 * n] | (data[2 * n + 1] << 8));
    if (c == 0) break;
    pszData[n++] = c;
  }
  pszData[n] = 0;
  return S_OK;
}

HRESULT RegistrySetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPCWSTR pszData) {
  if (!pszData) return E_INVALIDARG;
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return FromWin32(ERROR_INVALID_HANDLE);
  std::u16string path = JoinPath(base, pszSubKey);
  // The key is created first, along with its handling of an existing key by the device, so a
  // failure here ends the call before any value is sent. No handle is added to the table, so there
  // is nothing to close.
  if (LONG err = CreateAt(root, path, nullptr)) return FromWin32(err);
  std::u16string text(pszData);
  // The size is in bytes and includes the terminator: "on" is stored as 3 units, 6 bytes.
  return FromWin32(SetAt(root, path, NameOf(pszValueName), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))));
}

HRESULT RegistryGetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD* pdwData) {
  if (!pdwData) return E_INVALIDARG;
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return FromWin32(ERROR_INVALID_HANDLE);
  DWORD type = 0;
  std::vector<uint8_t> data;
  LONG err = QueryAt(root, JoinPath(base, pszSubKey), NameOf(pszValueName), &type, &data);
  if (err != ERROR_SUCCESS) return FromWin32(err);
  // Only the size is checked, not the type, so four bytes of REG_BINARY are read as well. The
  // check also keeps the copy below from reading past the data.
  if (data.size() != sizeof(DWORD)) return FromWin32(ERROR_INVALID_DATA);
  std::memcpy(pdwData, data.data(), sizeof(DWORD));
  return S_OK;
}

HRESULT RegistrySetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD dwData) {
  uint32_t root;
  std::u16string base;
  if (!ResolveKey(hKey, &root, &base)) return FromWin32(ERROR_INVALID_HANDLE);
  std::u16string path = JoinPath(base, pszSubKey);
  // As in RegistrySetString, the create request comes before the write and leaves no handle
  // behind.
  if (LONG err = CreateAt(root, path, nullptr)) return FromWin32(err);
  return FromWin32(SetAt(root, path, NameOf(pszValueName), REG_DWORD, reinterpret_cast<const BYTE*>(&dwData),
                         sizeof dwData));
}
