// The locales the platform ships (en-US 1033 and de-DE 1031): day and month names,
// time markers and default pictures, and which of them the system and user default to.
#pragma once

#include "platform/kernel/types.h"

#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_NEUTRAL 0x0000u
#define LOCALE_NOUSEROVERRIDE 0x80000000u

namespace platform::locale {

struct LocaleInfo {
  LCID lcid;
  const char16_t* shortDate;  // default picture of DATE_SHORTDATE
  const char16_t* longDate;   // default picture of DATE_LONGDATE
  const char16_t* time;       // default time picture
  const char16_t* am;         // time markers ("tt"; "t" is their first unit)
  const char16_t* pm;
  const char16_t* era;        // "gg"
  const char16_t* days[7];    // Sunday first
  const char16_t* shortDays[7];
  const char16_t* months[12];
  const char16_t* shortMonths[12];
};

// The locale an LCID names: 1033, 1031 (sort bits ignored), or the defaults
// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and LOCALE_NEUTRAL (the user's). Null
// for a locale that is not shipped.
const LocaleInfo* Find(LCID lcid);

// The system's and the user's default locale: 1033 unless the device's profile names
// another shipped locale (its system block carries them); SetDefaultLcids chooses them.
LCID SystemDefaultLcid();
LCID UserDefaultLcid();
// A locale that is not shipped is refused (false) and the defaults stay.
bool SetDefaultLcids(LCID system, LCID user);

}  // namespace platform::locale

LCID GetSystemDefaultLCID();
LCID GetUserDefaultLCID();
