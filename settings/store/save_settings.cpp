// Writing ConfigValues back into the configuration key.
#include "settings/store/save_settings.h"

#include "library/config_values.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/vibrate.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "settings/export/export_settings.h"
#include "settings/pages/page_items.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/saved_password.h"
#include "settings/store/store_state.h"

namespace {

// The results of the single writes are not looked at: a value that could not be written
// keeps its old bytes, and the readers take it as it is.
void WriteTexts(HKEY key) {
  size_t count = 0;
  const TextRow* rows = SavedTextRows(&count);
  for (size_t i = 0; i < count; ++i) WriteConfigText(key, rows[i].name, rows[i].field(ConfigValues));
}

void WriteNumbers(HKEY key) {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ConfigRow& row = rows[i];
    switch (row.form) {
      case ValueForm::Byte: WriteConfigByte(key, row.name, ConfigValues.*row.byte); break;
      case ValueForm::Dword: WriteConfigDword(key, row.name, ConfigValues.*row.dword); break;
      case ValueForm::Led: WriteConfigByte(key, row.name, VibrationLED); break;
    }
  }
}

}  // namespace

void SaveAllSettings() {
  TakeItemValues();
  StoreState.CallerIDAtSave = ConfigValues.CallerID;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS) {
    LogPrintf(u"Save: the configuration key cannot be opened; nothing is written");
    return;
  }
  WriteTexts(key);
  SaveSavedPassword(key);
  WriteNumbers(key);
  RegFile exportFile;
  ExportSettings(exportFile);
  RegFlushKey(key);
  RegCloseKey(key);
  ExportSettingsSections(exportFile);
}
