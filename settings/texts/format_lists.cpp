// The item lists and their keys and English defaults.
#include "settings/texts/format_lists.h"

#include <iterator>

// Fills the lists the choosers and the password time pick from, pairing each `lang.ini` key with
// an English default. The loaders pass their table to LoadList, which sets the count and slot size
// before reading the entries. Until its loader has run, a list has a count of 0. A position in a
// table is the index callers use, so reordering one changes what an index means.
FormatListsValues FormatLists = {};

namespace {

struct ListEntry {
  const char16_t* key;
  const char16_t* text;
};

constexpr UINT kShortSlotUnits = 20;

// SetPasswordTime uses one index for these texts and for PasswordTimeSeconds, so the order must
// follow its steps.
const ListEntry kPasswordTimes[] = {
    {u"s_Immediately=", u"Immediately"},         {u"s_After1minute=", u"After 1 minute"},
    {u"s_After5minutes=", u"After 5 minutes"},   {u"s_After15minutes=", u"After 15 minutes"},
    {u"s_After1hour=", u"After 1 hour"},         {u"s_After4hours=", u"After 4 hours"},
    {u"s_After12hours=", u"After 12 hours"},
};
const ListEntry kDateFormats[] = {
    {u"s_DefaultDateFormat1=", u"dddd', 'd MMMM"},
    {u"s_DefaultDateFormat2=", u"dddd', 'MMMM d"},
    {u"s_DefaultDateFormat3=", u"d MMMM', 'dddd"},
};
// In these format pictures H is the 24-hour and h the 12-hour clock, and quoted parts are literal;
// 15:05 gives "15:05" with the first and "3:05 PM" with the second in English.
const ListEntry kTimeFormats[] = {
    {u"s_DefaultTimeFormat1=", u"H':'mm"},
    {u"s_DefaultTimeFormat2=", u"h':'mm tt"},
    {u"s_DefaultTimeFormat3=", u"h':'mm':'ss tt"},
};
// The first entry, empty, is the system's short date.
const ListEntry kAppointmentDates[] = {
    {u"s_DefaultAptDateFormat1=", u""},
    {u"s_DefaultAptDateFormat2=", u"ddd', 'd' 'MMM"},
    {u"s_DefaultAptDateFormat3=", u"d'/'M"},
};
const ListEntry kAppointmentTimes[] = {
    {u"s_DefaultAptTimeFormat1=", u"h':'mmt"},
    {u"s_DefaultAptTimeFormat2=", u"h':'mmtt"},
    {u"s_DefaultAptTimeFormat3=", u"H':'mm"},
};
// The empty last entry stands for no folder until a custom folder replaces it.
const ListEntry kClockFolders[] = {
    {u"s_DefaultClockPath1=", u"clock\\"},  {u"s_DefaultClockPath2=", u"clockH\\"},
    {u"s_DefaultClockPath3=", u"clockA\\"}, {u"s_DefaultClockPath4=", u"clockD\\"},
    {u"s_DefaultClockPath5=", u"clockS\\"}, {u"s_DefaultClockPath6=", u""},
};

template <size_t N>
void LoadList(KFILE* langFile, FormatList* list, const ListEntry (&entries)[N], UINT slotUnits) {
  // N comes from the table itself; a table longer than the entries array stops the build instead
  // of writing past it.
  static_assert(N <= kListEntriesMax);
  list->count = static_cast<BYTE>(N);
  // Kept for later too: ChooseFromList cuts a custom text to this size.
  list->slotUnits = slotUnits;
  for (size_t i = 0; i < N; ++i)
    ReadLangValue(langFile, entries[i].key, list->entries[i], entries[i].text, slotUnits);
}

}  // namespace

void LoadPasswordTimeTexts(KFILE* f) { LoadList(f, &FormatLists.passwordTimes, kPasswordTimes, kListSlotUnitsMax); }
void LoadDateFormats(KFILE* f) { LoadList(f, &FormatLists.dateFormats, kDateFormats, kListSlotUnitsMax); }
void LoadTimeFormats(KFILE* f) { LoadList(f, &FormatLists.timeFormats, kTimeFormats, kShortSlotUnits); }
void LoadClockFolders(KFILE* f) { LoadList(f, &FormatLists.clockFolders, kClockFolders, kListSlotUnitsMax); }
void LoadAppointmentDateFormats(KFILE* f) {
  LoadList(f, &FormatLists.appointmentDates, kAppointmentDates, kListSlotUnitsMax);
}
void LoadAppointmentTimeFormats(KFILE* f) {
  LoadList(f, &FormatLists.appointmentTimes, kAppointmentTimes, kShortSlotUnits);
}
