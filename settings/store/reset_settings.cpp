// The Default button's values.
#include "settings/store/reset_settings.h"

#include "library/debug_on.h"
#include "library/vibrate.h"
#include "platform/registry/registry.h"
#include "settings/pages/page_items.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/password_time.h"
#include "settings/store/store_state.h"
#include "settings/texts/value_texts.h"

// Resets ConfigValues row by row from the table and only then refreshes the page items and
// controls, which take their state from those variables. The texts emptied at the end are the one
// part that also goes to the registry here.
void ResetAllSettings() {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ConfigRow& row = rows[i];
    if (row.defaultRule == DefaultRule::FindLed) {
      // Detecting the LED again also renews LedMax, the upper bound of the choice.
      VibrationLED = FindVibrationLed(&StoreState.LedMax);
      continue;
    }
    if (row.defaultRule != DefaultRule::Set) continue;
    if (row.form == ValueForm::Byte) ConfigValues.*row.byte = static_cast<BYTE>(row.byDefault);
    else if (row.form == ValueForm::Dword) ConfigValues.*row.dword = row.byDefault;
  }
  // Going to an index and back rounds down: 1000 seconds becomes 900, which matches the step
  // passed to SetPasswordTime below.
  ConfigValues.PasswordTime = PasswordTimeSeconds(PasswordTimeIndex(ConfigValues.PasswordTime));
  FillItemsFromSettings();
  ResetChooserItems();
  SetDisplayMode(ConfigValues.DisplayMode);
  SetAppointmentAlignment(ConfigValues.AlignAppointment);
  SetPasswordTime(PasswordTimeIndex(ConfigValues.PasswordTime));
  const TextRow* emptied = EmptiedByDefaultRows(&count);
  for (size_t i = 0; i < count; ++i) {
    emptied[i].field(ConfigValues)[0] = 0;
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, emptied[i].name, u"");
  }
}
