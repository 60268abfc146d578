// ReadExceptionList, CopyExceptionList, CopyExceptionEntry and EnsureQxVExeValues.
#include "watcher/exception_list.h"

#include <mutex>

#include "library/config_values.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// The programs that keep the lock screen away on a fresh installation, slots 0 to 5.
constexpr const char16_t* kDefaultExceptions[] = {
    u"iexplore.exe", u"VoiceCommander.exe", u"AlarmPopup.exe", u"SDDialer.exe", u"HTCAlbum.exe", u"wmplayer.exe",
};
constexpr int kDefaultExceptionCount = sizeof kDefaultExceptions / sizeof kDefaultExceptions[0];

// Opens the key, or creates it when missing; both outcomes look alike to the caller, since the
// disposition is dropped. Null means failure. The caller owns the returned key and must close it.
HKEY CreateSubKey(const char16_t* path) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

}  // namespace

// Gathers the slots into a local array first, so the lock is held only for the final copy and not
// during the registry reads and writes.
void ReadExceptionList() {
  HKEY key = CreateSubKey(kExceptionsKey);
  if (!key) return;
  WCHAR entries[kExceptionEntries][MAX_PATH] = {};
  for (int i = 0; i < kExceptionEntries; ++i) {
    WCHAR name[16] = {};
    // Pads to two digits: 7 gives ExceptionEXE07, 12 gives ExceptionEXE12. At 14 characters the
    // name fits the 15 allowed, and the zeroed buffer ends it.
    _snwprintf(name, 15, i <= 9 ? u"ExceptionEXE0%d" : u"ExceptionEXE%d", i);
    WCHAR* entry = entries[i];
    // Existence is tested apart from reading, so a slot that is stored but cannot be used as a
    // name does not fall back to its default.
    if (!ConfigValueExists(key, name)) {
      const char16_t* fallback = i < kDefaultExceptionCount ? kDefaultExceptions[i] : u"";
      WriteConfigText(key, name, fallback);
      wcsncpy(entry, fallback, MAX_PATH - 1);
    } else if (!ReadConfigText(key, name, entry, MAX_PATH - 1, TextOverflow::Refuse)) {
      entry[0] = 0;  // longer than any program name: matches nothing, and stays stored
    }
  }
  RegFlushKey(key);
  RegCloseKey(key);
  // The checks on the other threads see the old list or the new one, never a mixture.
  std::lock_guard<std::mutex> guard(Watcher.ExceptionListLock);
  for (int i = 0; i < kExceptionEntries; ++i) {
    wcsncpy(Watcher.ExceptionList[i], entries[i], MAX_PATH - 1);
    Watcher.ExceptionList[i][MAX_PATH - 1] = 0;
  }
}

void CopyExceptionList(WCHAR list[kExceptionEntries][MAX_PATH]) {
  std::lock_guard<std::mutex> guard(Watcher.ExceptionListLock);
  for (int i = 0; i < kExceptionEntries; ++i) {
    wcsncpy(list[i], Watcher.ExceptionList[i], MAX_PATH - 1);
    list[i][MAX_PATH - 1] = 0;
  }
}

// The result is emptied before the index is checked, so a bad index still leaves valid text.
// wcsncpy fills the rest with zeros, so even a short name writes all MAX_PATH units.
void CopyExceptionEntry(int i, WCHAR* name) {
  if (!name) return;
  name[0] = 0;
  if (i < 0 || i >= kExceptionEntries) return;
  std::lock_guard<std::mutex> guard(Watcher.ExceptionListLock);
  wcsncpy(name, Watcher.ExceptionList[i], MAX_PATH - 1);
  name[MAX_PATH - 1] = 0;
}

void EnsureQxVExeValues() {
  HKEY key = CreateSubKey(kQxVExeKey);
  if (!key) return;
  for (int i = 0; i < kQxVExeSlots; ++i) {
    const char16_t* forms[] = {u"%dFile", u"%dParameters"};
    // Each slot gets two values, 0File and 0Parameters up to 8File and 8Parameters, 18 names in
    // all. Each is tested by itself, so a missing half is added without touching the other.
    for (const char16_t* form : forms) {
      WCHAR name[24] = {};
      _snwprintf(name, 23, form, i);
      if (!ConfigValueExists(key, name)) WriteConfigText(key, name, u"");
    }
  }
  RegFlushKey(key);
  RegCloseKey(key);
}
