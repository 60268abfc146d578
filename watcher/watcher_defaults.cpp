// WriteWatcherDefaults and ShowFreewareNotice.
#include "watcher/watcher_defaults.h"

#include "library/config_values.h"
#include "library/vibrate.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/message_box.h"
#include "watcher/settings_table.h"
#include "watcher/watcher_state.h"

namespace {

// Stores the first run's values in a newly created key and shows its two notices.
// ReadWatcherSettings calls ShowFreewareNotice first and WriteWatcherDefaults after it, with the
// key open. The defaults come from two tables: the rows shared with the later reading, then the
// values that only a first run writes. A row tied to a field of Watcher is written from that
// field, any other from the number in the row.
constexpr const char16_t* kLicenceNotice =
    u"Kelo is free software for your own phone. You may use it and pass it on free of charge; "
    u"it may not be sold.";
constexpr const char16_t* kDisclaimer =
    u"Kelo comes without any warranty. You use it at your own risk; its authors are not liable "
    u"for any damage or loss of data.";

}  // namespace

void WriteWatcherDefaults(HKEY key) {
  size_t count = 0;
  const SettingRow* rows = WatcherSettingRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const SettingRow& row = rows[i];
    if (!row.writeBack) continue;
    switch (row.kind) {
      case SettingKind::Byte: {
        BYTE value = row.keptByte ? (Watcher.*row.keptByte).load() : static_cast<BYTE>(row.number);
        // Only the stored byte becomes 0; the row and the field in memory stay as they are.
        if (wcscmp(row.name, kFirstRunBatteryOnTop) == 0) value = 0;
        WriteConfigByte(key, row.name, value);
        break;
      }
      case SettingKind::Dword:
        WriteConfigDword(key, row.name, row.keptDword ? (Watcher.*row.keptDword).load() : row.number);
        break;
      case SettingKind::Text:
        WriteConfigText(key, row.name, row.text);
        break;
      case SettingKind::Led:
        WriteConfigByte(key, row.name, VibrationLED);
        break;
      // Nothing is stored for these two: a later reading then keeps DebugOn from memory and takes
      // the phone's default incoming text.
      case SettingKind::DebugOn:
      case SettingKind::Incoming:
        break;
    }
  }
  const FirstRunValue* only = FirstRunOnlyValues(&count);
  for (size_t i = 0; i < count; ++i) WriteConfigByte(key, only[i].name, only[i].value);
  // Registry writes reach storage lazily; the flush keeps a sudden power loss from dropping them.
  RegFlushKey(key);
}

void ShowFreewareNotice() {
  // Each box blocks until it is closed, so the caller writes no defaults before both are answered.
  MessageBoxW(nullptr, kLicenceNotice, kFirstRunNoticeTitle, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
  MessageBoxW(nullptr, kDisclaimer, kFirstRunNoticeTitle, MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
}
