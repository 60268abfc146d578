// The personal store's file and dates.
#include "device/pim_store.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/utf.h"
#include "device/store_lines.h"

namespace device {
namespace {

// Keeps appointments, tasks and contacts as tab-separated lines of a text file, searches the
// contacts and converts dates to and from 100-nanosecond ticks since 1601. LoadPimStore splits a
// line and picks the reader by its first word; SavePimStore writes the same field order back, so
// the two sides have to change together. MatchContact tries phone, e-mail and file-as name in
// turn. ParsePimTime and FormatPimTime rest on the day arithmetic of DaysFrom1601 and its inverse,
// CivilFromDays.
constexpr uint64_t kTicksPerMinute = 600000000ull;
constexpr uint64_t kTicksPerDay = kTicksPerMinute * 60 * 24;

// Days from 1 January 1601 to the civil date (proleptic Gregorian calendar).
int64_t DaysFrom1601(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so the leap day comes last and January and February belong to
  // the year before. For 1601-01-01, y becomes 1600, era 4, yoe 0 and doy 306; 4 * 146097 + 306 is
  // 584694, which makes that date day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t fromEpoch0 = era * 146097 + doe;  // days from 1 March of year 0
  return fromEpoch0 - 584694;                       // 1 January 1601
}

void CivilFromDays(int64_t days, int* y, int* m, int* d) {
  int64_t z = days + 584694;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before the division. For doe 1460, the leap day that ends the first
  // four years, (1460 - 1) / 365 is 3, where 1460 / 365 would already give year 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

bool DaysInMonthOk(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "HH:MM" after the date's 'T'; an empty text is midnight.
bool ParseClock(const std::string& text, uint64_t* ticks) {
  if (text.empty()) {
    *ticks = 0;
    return true;
  }
  int h = 0, mi = 0;
  char extra = 0;
  // The extra %c catches trailing text: "07:30" converts two items and passes as 450 minutes,
  // while "07:30x" converts three and is refused.
  if (std::sscanf(text.c_str(), "%2d:%2d%c", &h, &mi, &extra) != 2 || h < 0 || h > 23 || mi < 0 || mi > 59)
    return false;
  *ticks = (static_cast<uint64_t>(h) * 60 + static_cast<uint64_t>(mi)) * kTicksPerMinute;
  return true;
}

// appointment ID START END ALLDAY RECURRENCE REMINDERSET REMINDERMIN SUBJECT LOCATION
bool ReadAppointment(const std::vector<std::string>& f, wire::PimAppointmentFields* a) {
  uint32_t allDay, reminderSet;
  if (f.size() != 10 || !ToU32(f[1], &a->id) || !ToU64(f[2], &a->start) || !ToU64(f[3], &a->end) ||
      !ToU32(f[4], &allDay) || !ToU32(f[5], &a->recurrence) || !ToU32(f[6], &reminderSet) ||
      !ToU32(f[7], &a->reminderMinutes))
    return false;
  a->allDay = allDay != 0;
  a->reminderSet = reminderSet != 0;
  a->subject = Unescape(f[8]);
  a->location = Unescape(f[9]);
  return true;
}

// task ID DUE IMPORTANCE COMPLETE SUBJECT
bool ReadTask(const std::vector<std::string>& f, wire::PimTaskFields* t) {
  uint32_t complete;
  if (f.size() != 6 || !ToU32(f[1], &t->id) || !ToU64(f[2], &t->due) || !ToU32(f[3], &t->importance) ||
      !ToU32(f[4], &complete))
    return false;
  t->complete = complete != 0;
  t->subject = Unescape(f[5]);
  return true;
}

// contact ID NAME PICTURE COUNT (KIND NUMBER)... [EMAIL FILEAS]; a store written before
// contacts had an address and a file-as name has lines without the last two fields.
bool ReadContact(const std::vector<std::string>& f, PimContact* c) {
  uint32_t count = 0;
  if (f.size() < 5 || !ToU32(f[1], &c->id) || !ToU32(f[4], &count)) return false;
  // With two phones the pairs fill f[5] to f[8] and phonesEnd is 9, so the line must have 9 fields
  // in the older form or 11 in the newer.
  const size_t phonesEnd = 5 + 2 * size_t{count};
  if (f.size() != phonesEnd && f.size() != phonesEnd + 2) return false;
  c->name = Unescape(f[2]);
  c->picture = base::Utf16ToUtf8(Unescape(f[3]));
  // The picture is a bare file name; a slash or a dot entry would lead out of the picture folder,
  // so the line is refused, which fails the whole load. An empty name passes.
  if (c->picture.find('/') != std::string::npos || c->picture == "." || c->picture == "..") return false;
  for (uint32_t i = 0; i < count; ++i) c->phones.emplace_back(Unescape(f[5 + 2 * i]), Unescape(f[6 + 2 * i]));
  if (f.size() == phonesEnd + 2) {
    c->email = Unescape(f[phonesEnd]);
    c->fileAs = Unescape(f[phonesEnd + 1]);
  }
  return true;
}

bool SameIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::u16string DigitsOf(const std::u16string& number) {
  std::u16string digits;
  for (char16_t c : number)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

}  // namespace

// "+49 171 2345678" and "0171 2345678" both end in 12345678 and match. When either side has fewer
// than eight digits the whole digit strings must be equal, so 112 does not match a longer number
// that ends in it.
bool PhoneNumbersMatch(const std::u16string& a, const std::u16string& b) {
  constexpr size_t kCompared = 8;
  std::u16string x = DigitsOf(a), y = DigitsOf(b);
  if (x.empty() || y.empty()) return false;
  if (x.size() >= kCompared && y.size() >= kCompared)
    return x.compare(x.size() - kCompared, kCompared, y, y.size() - kCompared, kCompared) == 0;
  return x == y;
}

// Goes through contacts and their phones in store order, so the earlier contact wins when two
// share a number. The result points into store.contacts and is good only until that vector
// changes; phone may be null.
const PimContact* MatchContactPhone(const PimStore& store, const std::u16string& number, size_t* phone) {
  for (const PimContact& c : store.contacts)
    for (size_t i = 0; i < c.phones.size(); ++i)
      if (PhoneNumbersMatch(c.phones[i].second, number)) {
        if (phone) *phone = i;
        return &c;
      }
  return nullptr;
}

const std::u16string& FileAsOf(const PimContact& contact) {
  return contact.fileAs.empty() ? contact.name : contact.fileAs;
}

// *matched is written only on a match, and a phone match puts the kind stored with the number
// there. One kind is tried on all contacts before the next, so a phone match on a late contact
// beats an e-mail match on an early one.
const PimContact* MatchContact(const PimStore& store, const std::u16string& text, uint32_t kinds,
                               std::u16string* matched) {
  if (text.empty()) return nullptr;
  if (kinds & wire::kContactByPhone) {
    size_t phone = 0;
    if (const PimContact* c = MatchContactPhone(store, text, &phone)) {
      *matched = c->phones[phone].first;
      return c;
    }
  }
  if (kinds & wire::kContactByEmail)
    for (const PimContact& c : store.contacts)
      if (!c.email.empty() && SameIgnoringAsciiCase(c.email, text)) {
        *matched = u"email";
        return &c;
      }
  if (kinds & wire::kContactByFileAs)
    for (const PimContact& c : store.contacts)
      if (SameIgnoringAsciiCase(FileAsOf(c), text)) {
        *matched = u"fileas";
        return &c;
      }
  return nullptr;
}

bool LoadPimStore(const std::string& file, PimStore* store, std::string* error) {
  *store = PimStore{};
  std::ifstream in(file);
  if (!in) return true;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    std::vector<std::string> f = SplitTabs(line);
    // Stays false for an unknown first word, so such a line fails the load instead of vanishing at
    // the next save.
    bool read = false;
    uint32_t id = 0;
    if (f[0] == "next") {
      read = f.size() == 2 && ToU32(f[1], &store->nextId);
    } else if (f[0] == "appointment") {
      wire::PimAppointmentFields a;
      read = ReadAppointment(f, &a);
      id = a.id;
      if (read) store->appointments.push_back(std::move(a));
    } else if (f[0] == "task") {
      wire::PimTaskFields t;
      read = ReadTask(f, &t);
      id = t.id;
      if (read) store->tasks.push_back(std::move(t));
    } else if (f[0] == "contact") {
      PimContact c;
      read = ReadContact(f, &c);
      id = c.id;
      if (read) store->contacts.push_back(std::move(c));
    }
    if (!read) {
      *store = PimStore{};
      *error = file + ": line " + std::to_string(number) + " cannot be read";
      return false;
    }
    // Keeps new ids clear of those read, even if the `next` line is absent or too low: with next 3
    // and a task 7, nextId becomes 8.
    if (id >= store->nextId) store->nextId = id + 1;
  }
  return true;
}

bool SavePimStore(const std::string& file, const PimStore& store) {
  std::ostringstream out;
  // Goes first because LoadPimStore assigns nextId from this line outright; after the items it
  // would overwrite the value raised from their ids.
  out << "next\t" << store.nextId << "\n";
  for (const auto& a : store.appointments)
    out << "appointment\t" << a.id << '\t' << a.start << '\t' << a.end << '\t' << (a.allDay ? 1 : 0) << '\t'
        << a.recurrence << '\t' << (a.reminderSet ? 1 : 0) << '\t' << a.reminderMinutes << '\t'
        << Escape(a.subject) << '\t' << Escape(a.location) << "\n";
  for (const auto& t : store.tasks)
    out << "task\t" << t.id << '\t' << t.due << '\t' << t.importance << '\t' << (t.complete ? 1 : 0) << '\t'
        << Escape(t.subject) << "\n";
  for (const auto& c : store.contacts) {
    out << "contact\t" << c.id << '\t' << Escape(c.name) << '\t' << Escape(base::Utf8ToUtf16(c.picture)) << '\t'
        << c.phones.size();
    for (const auto& [kind, number] : c.phones) out << '\t' << Escape(kind) << '\t' << Escape(number);
    // Both fields are written even when empty, so a contact read from an older line takes the
    // longer form at the next save.
    out << '\t' << Escape(c.email) << '\t' << Escape(c.fileAs) << "\n";
  }
  return ReplaceStoreFile(file, out.str());
}

wire::PimListAnswer ListPimFolder(const PimStore& store, uint32_t folder) {
  wire::PimListAnswer answer;
  if (folder == wire::kPimCalendarFolder) {
    answer.ok = true;
    answer.appointments = store.appointments;
  } else if (folder == wire::kPimTasksFolder) {
    answer.ok = true;
    answer.tasks = store.tasks;
  }
  return answer;
}

bool ParsePimTime(const std::string& text, uint64_t todayFileTime, uint64_t* out) {
  const size_t t = text.find('T');
  const std::string date = text.substr(0, t);
  uint64_t clock = 0;
  if (!ParseClock(t == std::string::npos ? std::string() : text.substr(t + 1), &clock)) return false;
  // ParseClock takes an empty text as midnight, which is meant for a date without a 'T'; a date
  // ending in a bare 'T' is refused here.
  if (t != std::string::npos && t + 1 == text.size()) return false;
  uint64_t day;
  if (date.rfind("today", 0) == 0) {
    int64_t offset = 0;
    const std::string rest = date.substr(5);
    if (!rest.empty()) {
      // A sign and one to five digits: "today-3" gives -3, a bare "today+" is refused. The length
      // limit and the digit test keep std::stoll from throwing.
      if ((rest[0] != '+' && rest[0] != '-') || rest.size() < 2 || rest.size() > 6) return false;
      for (size_t i = 1; i < rest.size(); ++i)
        if (rest[i] < '0' || rest[i] > '9') return false;
      offset = std::stoll(rest.substr(1)) * (rest[0] == '-' ? -1 : 1);
    }
    const int64_t days = static_cast<int64_t>(todayFileTime / kTicksPerDay) + offset;
    if (days < 0) return false;
    day = static_cast<uint64_t>(days) * kTicksPerDay;
  } else {
    int y = 0, m = 0, d = 0;
    char extra = 0;
    // Exactly three conversions mean that nothing follows the day. A year before 1601 would give a
    // negative day count, which the unsigned cast below cannot hold.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || y < 1601 || y > 30827 ||
        !DaysInMonthOk(y, m, d))
      return false;
    day = static_cast<uint64_t>(DaysFrom1601(y, m, d)) * kTicksPerDay;
  }
  *out = day + clock;
  return true;
}

// The remainder of the division by days becomes minutes, so 450 prints as 07:30. Seconds are cut
// off, not rounded.
std::string FormatPimTime(uint64_t fileTime) {
  int y, m, d;
  CivilFromDays(static_cast<int64_t>(fileTime / kTicksPerDay), &y, &m, &d);
  const uint64_t minutes = (fileTime % kTicksPerDay) / kTicksPerMinute;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", y, m, d, static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  return text;
}

}  // namespace device
