// The lists the items choose from, read from `lang.ini` with their English defaults: the
// password time texts, the four format lists and the clock folders. The last entry of each
// format list (and of the clock folders) is also its custom slot: a chooser that finds no
// match puts the current value there for the rest of the run.
#pragma once

#include "library/lang_file.h"
#include "platform/kernel/types.h"

inline constexpr int kListEntriesMax = 7;
inline constexpr UINT kListSlotUnitsMax = 50;

struct FormatList {
  BYTE count;
  UINT slotUnits;  // the capacity of each entry, the terminator included
  WCHAR entries[kListEntriesMax][kListSlotUnitsMax];
};

struct FormatListsValues {
  FormatList passwordTimes;         // 7 of 50
  FormatList dateFormats;           // 3 of 50
  FormatList timeFormats;           // 3 of 20, shared by TimeFormat and Time2Format
  FormatList appointmentDates;      // 3 of 50
  FormatList appointmentTimes;      // 3 of 20
  FormatList clockFolders;          // 6 of 50, shared by both clocks
};

extern FormatListsValues FormatLists;

// Each list from the open `lang.ini` (null: the defaults).
void LoadPasswordTimeTexts(KFILE* langFile);
void LoadDateFormats(KFILE* langFile);
void LoadTimeFormats(KFILE* langFile);
void LoadClockFolders(KFILE* langFile);
void LoadAppointmentDateFormats(KFILE* langFile);
void LoadAppointmentTimeFormats(KFILE* langFile);
