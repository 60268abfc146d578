// The pages and items as one table: for every item its page and number, its `lang.ini`
// key and English label, its kind, maximum and depends-on, and where its value comes from
// and goes back to. BuildPageItems, TakeItemValues and FillItemsFromSettings all read it.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"
#include "settings/store/config_values.h"

// Where an item's value lives.
enum class ItemSource : BYTE {
  None,            // nothing (captions, buttons, text lines, the exceptions list, the wallpapers)
  Byte,            // a one-byte configuration value, as it is
  Dword,           // a four-byte configuration value, as it is
  PasswordTime,    // PasswordTimeIndex(`PasswordTime`) and back through PasswordTimeSeconds
  Hundreds,        // a four-byte value / 100, kept to 8 bits; back x 100
  Thousands,       // a four-byte value / 1000, kept to 8 bits; back x 1000
  VibrationLed,    // the library's VibrationLED
  Chooser,         // a format or clock-folder chooser's index; the chooser writes the value
  PathSet,         // 1 while a path value of the key is set (lock and unlock sounds, unlock program)
  SleepTimer,      // 1 while the sleep timer runs
};

// Extra rules of a depends-on that the table's number alone does not say.
enum class DependsRule : BYTE {
  Fixed,              // the table's number
  Gif,                // 0 while a wallpaper names a GIF file, else never enabled
  Stylus,             // never enabled when the phone does not report its stylus
  UnlockProgram,      // never enabled while an unlock program is set
};

// The maximum that the phone's LED count gives.
inline constexpr int32_t kMaximumIsLedMax = -1;

struct ItemRow {
  BYTE page;
  BYTE item;
  const char16_t* key;    // null: the label is copied (see labelFrom) or set by the program
  const char16_t* label;  // the English default
  BYTE kind;
  int32_t maximum;
  BYTE dependsOn;
  DependsRule dependsRule;
  ItemSource source;
  BYTE ConfigValueSet::*byteValue;
  DWORD ConfigValueSet::*dwordValue;
  int (*chooser)(int index);           // ItemSource::Chooser
  const char16_t* pathValue;           // ItemSource::PathSet: the value of the key
  BYTE labelFrom;                      // key null and labelFrom > 0: the label of item labelFrom - 1
};

// The item rows in page and item order.
const ItemRow* ItemRows(size_t* count);

// The page titles' keys and defaults, in page order; page 7's key is null (always "Fenu").
struct PageTitleRow {
  const char16_t* key;
  const char16_t* title;
};
extern const PageTitleRow kPageTitles[];
