// The table of the configuration store: every one-byte and four-byte value that the pages
// edit, in the order Save writes them, with what KeloSettings assumes when it is absent
// (Missing), what the Default button sets, and the adjustment the load applies; and the
// texts with their capacities and fallbacks.
//
// Each program keeps Missing values of its own. KeloSettings' differ from the lock
// screen's and the watcher's for ShowBattery, BatteryOnTop, QxAEndKey and Time2Format; that
// shows only for a value that is absent, and the watcher writes every absent value before
// the others start. Default gives QxAEndKey and ShowBattery 1 although absent means 0.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"
#include "settings/store/config_values.h"

enum class ValueForm {
  Byte,   // REG_BINARY of exactly one byte
  Dword,  // REG_DWORD, exactly four bytes
  Led,    // one byte, kept as the library's VibrationLED
};

// What the Default button does with a value.
enum class DefaultRule {
  Set,       // sets `byDefault`
  Kept,      // leaves it as it is
  FindLed,   // takes FindVibrationLed again
};

// The adjustment LoadAllSettings applies right after a value is read.
enum class LoadRule {
  None,
  AtMost,          // above `limit` becomes `limit`
  ZeroAbove,       // above `limit` becomes 0
  FiveFromOne,     // 1 to 4 become 5 (a shorter screen-off time cannot be kept)
};

struct ConfigRow {
  const char16_t* name;
  ValueForm form;
  BYTE ConfigValueSet::*byte;    // Byte
  DWORD ConfigValueSet::*dword;  // Dword
  DWORD missing;
  DefaultRule defaultRule;
  DWORD byDefault;
  LoadRule loadRule;
  BYTE limit;
};

// The rows in the order Save writes them.
const ConfigRow* ConfigRows(size_t* count);

// A text: absent, too long for its variable or (a clock folder) not one folder name and
// "\" takes the Missing text at the load; the paths have no fallback and stay as they are.
struct TextRow {
  const char16_t* name;
  WCHAR* (*field)(ConfigValueSet&);
  UINT units;               // capacity with the terminator
  const char16_t* missing;  // also the fallback
  bool clockFolder;         // held to the clock folder rule (library/clock_folder.h)
  bool emptyAllowed;        // an empty clock folder is valid (the second clock: none)
};

// The seven texts Save writes, in its order.
const TextRow* SavedTextRows(size_t* count);
// The paths the load reads without a fallback and Save never writes: Wallpaper,
// WallpaperL, LockSound, UnlockSound (UnlockRunEXE is read by the value texts).
const TextRow* PathRows(size_t* count);
// The path rows of the values Default empties in the key at once: LockSound, UnlockSound,
// UnlockRunEXE.
const TextRow* EmptiedByDefaultRows(size_t* count);

// Every variable takes its Missing value (VibrationLED, the library's, is left alone).
void SetMissingValues(ConfigValueSet* values);
