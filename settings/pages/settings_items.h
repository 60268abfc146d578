// The page and item model every screen of the settings program works on: the fourteen
// pages in menu order and their items, the current page and the positions of the items
// that are changed from outside their page.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr int kPageCount = 14;
inline constexpr int kItemsPerPage = 15;
inline constexpr UINT kTitleUnits = 50;
inline constexpr UINT kLabelUnits = 50;

// depends-on: never enabled.
inline constexpr BYTE kNeverEnabled = 255;

struct SettingsPage {
  WCHAR title[kTitleUnits];
  BYTE itemCount;
};

struct SettingsItem {
  WCHAR label[kLabelUnits];
  BYTE kind;          // ItemKind
  int32_t value;
  int32_t maximum;    // the plain steppers' upper limit; 0 where the kind has fixed limits
  // 0 always enabled, kNeverEnabled never, k (1-15) only while item k-1 of the page is on.
  BYTE dependsOn;
  BYTE pressedPart;   // 0 none, 1 the row, switch or minus arrow, 2 the plus arrow
};

// An item's place: page and item number.
struct ItemPosition {
  BYTE page;
  BYTE item;
};

struct SettingsItemsValues {
  SettingsPage pages[kPageCount];
  SettingsItem items[kPageCount][kItemsPerPage];
  BYTE currentPage;
  // Set once BuildPageItems has filled the tables: until then there are no item values to
  // take over at Save.
  BYTE built;
  // The positions BuildPageItems records.
  ItemPosition passwordLock, gifSpeed, sleepTimer, lockSound, unlockSound, vibrationLed, hapticFeedback,
      unlockProgram, unlock2Home;
  // The theme and the language page, counted from 1, for the menu.
  BYTE themePageNumber, languagePageNumber;
  // The exceptions list's title (item 12.6's label) and its hint line.
  WCHAR exceptionsTitle[kLabelUnits];
  WCHAR exceptionHints[kLabelUnits];
};

extern SettingsItemsValues SettingsItems;

// The item at a position.
SettingsItem& ItemAt(ItemPosition position);

// Whether an item of the page is disabled: its depends-on is kNeverEnabled, or it is k and
// item k-1 is 0, or item k-1 itself depends on an item j-1 that is 0 (two levels deep).
bool IsItemDisabled(int page, int item);
