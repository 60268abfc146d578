// Reading the configuration key into ConfigValues.
#include "settings/store/load_settings.h"

#include <cstring>

#include "library/clock_folder.h"
#include "library/config_values.h"
#include "library/debug_on.h"
#include "library/scale_pixels.h"
#include "library/vibrate.h"
#include "platform/registry/registry.h"
#include "platform/text/wide_strings.h"
#include "settings/store/config_table.h"
#include "settings/window/first_run.h"
#include "settings/store/config_values.h"
#include "settings/store/saved_password.h"
#include "settings/store/store_state.h"

namespace {

// LoadAllSettings starts from the Missing values, so the readers below only have to overwrite what
// the key supplies in acceptable form. Numbers are read first because later steps use them:
// ApplyLockNotification tests LockNotification, GlowText depends on TextShadow, and
// LoadSavedPassword looks at PasswordLock and logs by ProgramDebugOn. Texts, PIN and sleep timer
// follow, and ApplyNoSoftKey has the last word over the values just loaded.
constexpr BYTE kOffLcdMin = 5;

// With a limit of 10, a stored 12 becomes 10 under AtMost but 0 under ZeroAbove. FiveFromOne turns
// 3 into 5 and leaves 0 alone, so a value of zero is not raised to the minimum.
BYTE Adjusted(const ConfigRow& row, BYTE value) {
  switch (row.loadRule) {
    case LoadRule::AtMost: return value > row.limit ? row.limit : value;
    case LoadRule::ZeroAbove: return value > row.limit ? 0 : value;
    case LoadRule::FiveFromOne: return value >= 1 && value < kOffLcdMin ? kOffLcdMin : value;
    case LoadRule::None: break;
  }
  return value;
}

void ReadNumbers(HKEY key) {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ConfigRow& row = rows[i];
    BYTE byte = 0;
    switch (row.form) {
      case ValueForm::Byte:
        if (ReadConfigByte(key, row.name, &byte)) ConfigValues.*row.byte = Adjusted(row, byte);
        break;
      case ValueForm::Dword:
        // Four-byte values go straight into their variable; Adjusted is applied to Byte rows only.
        ReadConfigDword(key, row.name, &(ConfigValues.*row.dword));
        break;
      case ValueForm::Led:
        if (ReadConfigByte(key, row.name, &byte)) VibrationLED = byte;
        break;
    }
  }
  uint8_t debugOn = 0;
  if (ReadDebugOnValue(key, &debugOn)) ConfigValues.DebugOn = debugOn;
  // Copied even when the key has no DebugOn, so the library then follows the variable's Missing
  // value.
  ProgramDebugOn = ConfigValues.DebugOn;
  StoreState.CallerIDAtLoad = ConfigValues.CallerID;
}

// Without the lock of notifications nothing of them is previewed or marked read.
void ApplyLockNotification() {
  if (ConfigValues.LockNotification) return;
  ConfigValues.ShowSMSPreview = 0;
  ConfigValues.ShowMMSPreview = 0;
  ConfigValues.ShowEmailPreview = 0;
  ConfigValues.AutoMarkReadSMS = 0;
  ConfigValues.AutoMarkReadEmail = 0;
}

// A text that fits with its terminator, and fits its rule.
void ReadText(HKEY key, const TextRow& row, bool withFallback) {
  // Reading into a local buffer keeps the field intact until the text has passed both checks. The
  // buffer has kPathUnits units, so no row may have a larger capacity.
  WCHAR value[kPathUnits] = {};
  WCHAR* field = row.field(ConfigValues);
  // One unit is held back for the terminator: a field of 20 units accepts at most 19 characters.
  bool ok = ReadConfigText(key, row.name, value, row.units - 1, TextOverflow::Refuse) &&
            (!row.clockFolder || IsValidClockFolder(value, row.emptyAllowed));
  if (ok) wcscpy(field, value);
  else if (withFallback) wcscpy(field, row.missing);
}

void ReadTexts(HKEY key) {
  size_t count = 0;
  const TextRow* rows = SavedTextRows(&count);
  for (size_t i = 0; i < count; ++i) ReadText(key, rows[i], true);
  rows = PathRows(&count);
  for (size_t i = 0; i < count; ++i) ReadText(key, rows[i], false);
}

void ReadSleepTimer(HKEY key) {
  BYTE data[sizeof(FILETIME)] = {};
  DWORD size = 0;
  if (ReadConfigBytes(key, u"SleepTimer", data, sizeof data, &size) && size == sizeof data)
    std::memcpy(&ConfigValues.SleepTimer, data, sizeof data);
}

}  // namespace

void ApplyNoSoftKey() {
  if (!ConfigValues.NoSoftKey) return;
  ConfigValues.DpadOn = 1;
  ConfigValues.Slide2Answer = 0;
  ConfigValues.Slide2End = 0;
}

void LoadAllSettings() {
  SetMissingValues(&ConfigValues);
  StoreState.GlowText = 0;
  HKEY key = OpenConfigurationKey();
  if (!key) {
    ProgramDebugOn = 0;
    // The system's first run: the formats and folders keep their Missing texts, which are
    // the first-run ones.
    SplashFreeware();
    return;
  }
  ReadNumbers(key);
  ApplyLockNotification();
  // Where ScalePixels(1) gives 1, the glow stays off whatever TextShadow says.
  StoreState.GlowText = ConfigValues.TextShadow != 0 && ScalePixels(1) > 1 ? 1 : 0;
  ReadTexts(key);
  LoadSavedPassword(key);
  ReadSleepTimer(key);
  RegCloseKey(key);
  // Must come after ReadNumbers, which would otherwise put the stored DpadOn, Slide2Answer and
  // Slide2End back.
  ApplyNoSoftKey();
}
