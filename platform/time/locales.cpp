// The shipped locale tables and the default locales of the system and the user.
#include "platform/time/locales.h"

#include <atomic>

#include "platform/link/device_link.h"
#include "wire/shared_memory.h"

namespace platform::locale {
namespace {

const LocaleInfo kEnglishUs = {
    1033,
    u"M/d/yyyy",
    u"dddd, MMMM dd, yyyy",
    u"h:mm:ss tt",
    u"AM",
    u"PM",
    u"A.D.",
    {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
    {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
     u"November", u"December"},
    {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
};

// German clocks run on 24 hours: the locale has no time markers.
const LocaleInfo kGerman = {
    1031,
    u"dd.MM.yyyy",
    u"dddd, d. MMMM yyyy",
    u"HH:mm:ss",
    u"",
    u"",
    u"n. Chr.",
    {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"},
    {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"},
    {u"Januar", u"Februar", u"M\u00E4rz", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober",
     u"November", u"Dezember"},
    {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"},
};

// Set by SetDefaultLcids; 0 until then: the device's profile (its system block) decides,
// and without a device English, United States.
std::atomic<LCID> g_systemDefault{0};
std::atomic<LCID> g_userDefault{0};
constexpr LCID kFallbackLcid = 1033;

const LocaleInfo* FindShipped(LCID lcid) {
  switch (lcid & 0xFFFFu) {  // the language id; sort bits do not change formats
    case 1033:
      return &kEnglishUs;
    case 1031:
      return &kGerman;
    default:
      return nullptr;
  }
}

}  // namespace

const LocaleInfo* Find(LCID lcid) {
  LCID id = lcid & ~LOCALE_NOUSEROVERRIDE;
  if (id == LOCALE_USER_DEFAULT || id == LOCALE_NEUTRAL) return FindShipped(UserDefaultLcid());
  if (id == LOCALE_SYSTEM_DEFAULT) return FindShipped(SystemDefaultLcid());
  return FindShipped(id);
}

namespace {

// The chosen locale, else the device's when it ships, else the fallback.
LCID DefaultLcid(const std::atomic<LCID>& chosen, uint32_t wire::SystemBlock::*field) {
  if (LCID lcid = chosen.load(std::memory_order_relaxed)) return lcid;
  const wire::SystemBlock* sys = platform::link::System();
  if (sys && FindShipped(sys->*field)) return sys->*field;
  return kFallbackLcid;
}

}  // namespace

LCID SystemDefaultLcid() { return DefaultLcid(g_systemDefault, &wire::SystemBlock::systemLocale); }
LCID UserDefaultLcid() { return DefaultLcid(g_userDefault, &wire::SystemBlock::userLocale); }

bool SetDefaultLcids(LCID system, LCID user) {
  if (!FindShipped(system) || !FindShipped(user)) return false;
  g_systemDefault = system;
  g_userDefault = user;
  return true;
}

}  // namespace platform::locale

LCID GetSystemDefaultLCID() { return platform::locale::SystemDefaultLcid(); }
LCID GetUserDefaultLCID() { return platform::locale::UserDefaultLcid(); }
