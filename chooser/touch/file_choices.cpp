/*
 * Stores the user's file choices as strings under the configuration key and posts messages to the
 * settings window. Plain choices go through one registry call, while wallpaper values open the key
 * themselves and flush it after writing. Each writer reports failure as false, and failed registry
 * calls are logged only while debugging is on.
 */
#include "chooser/touch/file_choices.h"

#include "chooser/paths/chooser_paths.h"
#include "base/error_codes.h"
#include "chooser/window/chooser_state.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"

namespace {

constexpr DWORD kEmptyFirstMs = 100;

void LogFailure(const char16_t* name, LONG result) {
  if (ChooserState.DebugOn) LogPrintf(u"write %s failed (%d)", name, static_cast<int>(result));
}

// Creates the key when it does not exist yet. The caller owns the handle and has to close it.
HKEY OpenKeyForWriting() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LONG opened = RegCreateKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &key, &disposition);
  if (opened != ERROR_SUCCESS) {
    LogFailure(kConfigurationKey, opened);
    return nullptr;
  }
  return key;
}

// The string with its terminator.
LONG SetString(HKEY key, const char16_t* name, const WCHAR* text) {
  const DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(WCHAR));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

// Takes over the key: it is flushed and closed before the result is looked at, so a failed write
// does not leave it open.
bool WriteAndClose(HKEY key, const char16_t* name, const WCHAR* text) {
  const LONG written = SetString(key, name, text);
  RegFlushKey(key);
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) {
    LogFailure(name, written);
    return false;
  }
  return true;
}

}  // namespace

bool WriteChoice(const char16_t* name, const WCHAR* text) {
  const HRESULT result = RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, name, text);
  if (result == S_OK) return true;
  LogFailure(name, static_cast<LONG>(result));
  return false;
}

// Writes an empty string, waits, then writes the path, so the value changes even when the same
// path is chosen again. If the second write fails, the value may be left empty.
bool WriteWallpaperPath(const char16_t* name, const WCHAR* path) {
  HKEY key = OpenKeyForWriting();
  if (!key) return false;
  const LONG emptied = SetString(key, name, u"");
  if (emptied != ERROR_SUCCESS) {
    RegCloseKey(key);
    LogFailure(name, emptied);
    return false;
  }
  // This holds up the calling thread for the whole wait, and the key stays open meanwhile.
  Sleep(kEmptyFirstMs);
  return WriteAndClose(key, name, path);
}

bool WriteWallpaperFolder(const char16_t* name) {
  WCHAR folder[MAX_PATH + 1] = {};
  // The root "\" already ends in its backslash: it gets no second one.
  const WCHAR* current = ChooserPaths.CurrentFolder;
  // The length test guards the look at the last character when the folder is empty.
  const size_t n = wcslen(current);
  const bool endsInBackslash = n > 0 && current[n - 1] == u'\\';
  // "\Pictures" is stored as "\Pictures\". A folder too long for the buffer is refused before the
  // key is opened, so the old value stays.
  if (_snwprintf(folder, MAX_PATH + 1, endsInBackslash ? u"%s" : u"%s\\", current) < 0) return false;
  HKEY key = OpenKeyForWriting();
  if (!key) return false;
  return WriteAndClose(key, name, folder);
}

void PostToSettings(UINT msg) { PostToPeer(kSettingsWindowName, msg, 0, 0); }
