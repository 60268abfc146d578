// A program for the tests of a Save cut short: it saves the configuration over and over,
// every value alternately in form A (bytes 1, numbers 1000, texts "A") and form B (bytes 2,
// numbers 2000, texts "B"), until it is killed. Whatever moment the kill comes, each value
// of the key must then hold form A or form B, never anything between.
#include "library/vibrate.h"
#include "platform/kernel/types.h"
#include "platform/text/wide_strings.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/save_settings.h"

namespace {

void SetForm(bool b) {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ConfigRow& row = rows[i];
    if (row.form == ValueForm::Byte) ConfigValues.*row.byte = b ? 2 : 1;
    else if (row.form == ValueForm::Dword) ConfigValues.*row.dword = b ? 2000 : 1000;
    else VibrationLED = b ? 2 : 1;
  }
  ConfigValues.PasswordLock = 0;  // the PIN's value is deleted each time: absent in both forms
  const TextRow* texts = SavedTextRows(&count);
  for (size_t i = 0; i < count; ++i)
    wcscpy(texts[i].field(ConfigValues), texts[i].clockFolder ? (b ? u"B\\" : u"A\\") : (b ? u"B" : u"A"));
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  LoadAllSettings();
  for (bool b = false;; b = !b) {
    SetForm(b);
    SaveAllSettings();
  }
}
