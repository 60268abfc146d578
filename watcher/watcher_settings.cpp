// ReadWatcherSettings and ReadSettingValues.
#include "watcher/watcher_settings.h"

#include <memory>

#include "library/config_values.h"
#include "library/debug_on.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/service_checks.h"
#include "library/vibrate.h"
#include "messages/program_names.h"
#include "platform/display/display_escape.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"
#include "watcher/exception_list.h"
#include "watcher/exe_paths.h"
#include "watcher/phone_texts.h"
#include "watcher/settings_table.h"
#include "watcher/watcher_defaults.h"
#include "watcher/watcher_state.h"

namespace {

// The first version whose power manager reports the idle transitions that the idle starts
// rely on.
constexpr DWORD kIdleStartOsMajor = 5;

// True when the text names a single picture rather than a folder.
bool NamesPicture(const WCHAR* name) {
  return EndsWithBmp(name) || EndsWithJpg(name) || EndsWithPng(name) || EndsWithGif(name);
}

// A value that was read goes into the state, or is dropped when the row has no kept field. When
// the read fails, a row with writeBack is repaired in the key from the state, which still holds
// the earlier value, and otherwise from the row's number.
void ReadByteRow(HKEY key, const SettingRow& row, WatcherState& state) {
  BYTE value = 0;
  if (ReadConfigByte(key, row.name, &value)) {
    if (row.keptByte) state.*row.keptByte = value;
    return;
  }
  if (row.writeBack)
    WriteConfigByte(key, row.name, row.keptByte ? (state.*row.keptByte).load() : static_cast<BYTE>(row.number));
}

void ReadDwordRow(HKEY key, const SettingRow& row, WatcherState& state) {
  DWORD value = 0;
  if (ReadConfigDword(key, row.name, &value)) {
    if (row.keptDword) state.*row.keptDword = value;
    return;
  }
  // For example, a kept value of 500 in memory that is absent from the key is written as 500,
  // whatever the row's number is.
  if (row.writeBack) WriteConfigDword(key, row.name, row.keptDword ? (state.*row.keptDword).load() : row.number);
}

// A text is only looked at for its presence; the two wallpapers also for what they name.
void ReadTextRow(HKEY key, const SettingRow& row, SettingsRead* read) {
  if (!ConfigValueExists(key, row.name)) {
    WriteConfigText(key, row.name, row.text);
    return;
  }
  bool* picture = _wcsicmp(row.name, u"Wallpaper") == 0    ? &read->wallpaperPicture
                  : _wcsicmp(row.name, u"WallpaperL") == 0 ? &read->wallpaperLPicture
                                                           : nullptr;
  if (!picture) return;
  // An overlong text is refused rather than cut, since a cut name would lose the ending that
  // NamesPicture tests; the flag is then false.
  WCHAR name[MAX_PATH] = {};
  *picture = ReadConfigText(key, row.name, name, MAX_PATH - 1, TextOverflow::Refuse) && NamesPicture(name);
}

// On a failed read the field keeps what it had. ReadSettingValues empties it beforehand, so a
// missing text ends up as the phone's default.
void ReadIncomingText(HKEY key, WatcherState& state) {
  WCHAR text[MAX_PATH] = {};
  if (ReadConfigText(key, u"IncomingText", text, MAX_PATH - 1, TextOverflow::Refuse))
    wcsncpy(state.IncomingText, text, MAX_PATH);
}

void CopyText(WCHAR* to, const WCHAR* from) {
  // wcsncpy adds no terminator when the source fills the whole count, so the last element is set
  // by hand.
  wcsncpy(to, from, MAX_PATH - 1);
  to[MAX_PATH - 1] = 0;
}

// The reading takes effect: every kept setting and the values derived beside them.
void PublishSettings(const SettingsRead& read) {
  const WatcherState& next = *read.state;
  // The incoming text, the vibration LED and the two values about the system are carried over one
  // by one below.
  CopyKeptSettings(next, &Watcher);
  CopyText(Watcher.IncomingText, next.IncomingText);
  VibrationLED = read.vibrationLed;
  Watcher.OsMajor = next.OsMajor.load();
  Watcher.DisplayPowerSupported = next.DisplayPowerSupported.load();
}

// Whether the screen's driver can switch the display's power.
bool QueryDisplayPower() {
  HDC dc = GetDC(nullptr);
  // QUERYESCSUPPORT takes the number of the escape in question as its input data and returns 0
  // when the driver lacks it.
  int escape = SETPOWERMANAGEMENT;
  bool supported =
      ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0, nullptr) != 0;
  if (dc) ReleaseDC(nullptr, dc);
  return supported;
}

}  // namespace

// Goes through the table once, in its order, and changes only the read copy and the key; nothing
// reaches Watcher until the caller publishes.
void ReadSettingValues(HKEY key, SettingsRead* read) {
  WatcherState& state = *read->state;
  size_t count = 0;
  const SettingRow* rows = WatcherSettingRows(&count);
  // Emptied so that the test after the loop can tell whether the key supplied a text.
  state.IncomingText[0] = 0;
  for (size_t i = 0; i < count; ++i) {
    const SettingRow& row = rows[i];
    switch (row.kind) {
      case SettingKind::Byte: ReadByteRow(key, row, state); break;
      case SettingKind::Dword: ReadDwordRow(key, row, state); break;
      case SettingKind::Text: ReadTextRow(key, row, read); break;
      case SettingKind::DebugOn: {
        uint8_t on = 0;
        // When the value is absent the switch keeps its value from memory, and none is written to
        // the key.
        if (ReadDebugOnValue(key, &on)) state.DebugOn = on;
        break;
      }
      case SettingKind::Led: {
        BYTE value = 0;
        // The number held before the read is the one StartWatcher found for this phone, so a
        // missing value is filled with that.
        if (ReadConfigByte(key, row.name, &value)) read->vibrationLed = value;
        else WriteConfigByte(key, row.name, read->vibrationLed);
        break;
      }
      case SettingKind::Incoming: ReadIncomingText(key, state); break;
    }
    // A rule sees the values of its own and earlier rows, but later rows still hold their old
    // values, so the order of the table matters.
    if (row.after) row.after(read);
  }
  if (state.IncomingText[0] == 0) DefaultIncomingText(state.IncomingText);
  RegFlushKey(key);
}

void ReadWatcherSettings() {
  auto next = std::make_unique<WatcherState>();
  // The copy starts from the settings in force, so a value that cannot be read keeps its present
  // setting instead of falling back to the program default.
  CopyKeptSettings(Watcher, next.get());
  SettingsRead read{next.get(), VibrationLED, false, false};
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) == ERROR_SUCCESS) {
    // The disposition alone tells a first run from a later one. The defaults are written from
    // memory, and the copy already holds the same kept settings, so nothing is read back.
    if (disposition == REG_CREATED_NEW_KEY) {
      ShowFreewareNotice();
      WriteWatcherDefaults(key);
    } else {
      ReadSettingValues(key, &read);
    }
    RegCloseKey(key);
  }
  // The log lines of the steps below follow the new switch at once.
  Watcher.DebugOn = next->DebugOn.load();
  ProgramDebugOn = next->DebugOn;
  // Also on the first run and without a key: the incoming-call window is recognised by it.
  if (next->IncomingText[0] == 0) DefaultIncomingText(next->IncomingText);

  ReadExceptionList();
  EnsureQxVExeValues();
  ComputeExePaths();

  // The path comes from ComputeExePaths, so this test has to follow it. Without the program both
  // switches are cleared in the copy only; the values in the key were handled above and stay, so
  // they can count again at a later reading once the program is there.
  if (!FileExistsLogged(Watcher.FenuPath)) {
    next->HPstartFenu = 0;
    next->HPcloseFenu = 0;
  }
  if (next->DebugOn)
    LogPrintf(u"%s path: %s s=%d c=%d", kFenuWindowName, Watcher.FenuPath, static_cast<int>(next->HPstartFenu.load()),
              static_cast<int>(next->HPcloseFenu.load()));

  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // A failed version query counts as 0 and so turns the idle starts off, as a major version of 4
  // does; from 5 on the settings stand.
  DWORD major = GetVersionExW(&version) ? version.dwMajorVersion : 0;
  next->OsMajor = static_cast<BYTE>(major);
  if (major < kIdleStartOsMajor) {
    next->IdleStart = 0;
    next->ACIdleStart = 0;
  }
  next->DisplayPowerSupported = QueryDisplayPower() ? 1 : 0;
  // Has to stay last: published earlier, an IdleStart of 1 could be seen by another thread before
  // the version test cleared it.
  PublishSettings(read);
}
