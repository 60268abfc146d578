// Pictures are read into parts (elements and literal runs), parts left out by the
// flags are dropped with their separators, and the rest is written with the
// locale's names.
#include "platform/time/time_format.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/time/time_conversion.h"

namespace platform::timeformat {
namespace {

// An element is a run of one picture letter; everything else is a literal run.
struct Part {
  // When false, the part is a literal run and only text is used; when true, letter and count
  // describe the element and text stays empty.
  bool element = false;
  char16_t letter = 0;
  int count = 0;
  std::u16string text;  // literal runs
};

// The caller's letters decide what is an element, so "d" is plain text in a time picture and "h"
// in a date picture. "h:mm tt" becomes h once, ":", m twice, " " and t twice.
std::vector<Part> ParsePicture(const char16_t* p, std::u16string_view letters) {
  std::vector<Part> parts;
  // Neighbouring literal characters, quoted or not, are joined into one part. Render depends on
  // this: it drops a separator as a single part, so a split run would be dropped only in part.
  auto literal = [&parts](char16_t c) {
    if (parts.empty() || parts.back().element) parts.push_back(Part{});
    parts.back().text += c;
  };
  while (*p) {
    char16_t c = *p;
    if (c == u'\'') {
      ++p;
      if (*p == u'\'') {  // '' outside quotes
        literal(u'\'');
        ++p;
        continue;
      }
      // A quote that is never closed takes the rest of the picture as text. Looking at p[1] stays
      // within the string, since *p is not the terminator and p[1] is at worst that terminator.
      while (*p) {
        if (*p == u'\'') {
          if (p[1] == u'\'') {  // '' inside quotes
            literal(u'\'');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        literal(*p++);
      }
      continue;
    }
    if (letters.find(c) != std::u16string_view::npos) {
      Part e;
      e.element = true;
      e.letter = c;
      // A run ends where the letter changes, so "hhmm" gives two elements with no literal between
      // them.
      while (*p == c) {
        ++e.count;
        ++p;
      }
      parts.push_back(std::move(e));
      continue;
    }
    literal(c);
    ++p;
  }
  return parts;
}

// Drops the elements `leaveOut` names together with the literal run before each (or,
// for an element before any kept one, the run after it), and joins the rest.
template <typename LeaveOut, typename Write>
std::u16string Render(const std::vector<Part>& parts, LeaveOut leaveOut, Write write) {
  std::u16string out;
  std::u16string pending;  // the literal run since the last element
  // Decides which neighbour of a dropped element counts as its separator: the run before it once
  // something has been written by an element, otherwise the run after it.
  bool keptAny = false;
  bool dropNextLiteral = false;
  for (const Part& part : parts) {
    if (!part.element) {
      if (dropNextLiteral) {
        dropNextLiteral = false;
        continue;
      }
      pending += part.text;
      continue;
    }
    if (leaveOut(part)) {
      // With "h:mm:ss tt" and the seconds left out, the second ":" is pending when ss arrives and
      // is cleared; the space before tt then follows, giving "3:04 PM".
      if (keptAny) {
        pending.clear();
      } else {
        out += pending;  // leading text, not this element's separator
        pending.clear();
        // With "tt h:mm" and the marker left out, the space after tt is skipped and the result
        // begins with the hour: "3:04".
        dropNextLiteral = true;
      }
      continue;
    }
    // Needed when a kept element directly follows a dropped one: in "tth:mm" the flag would
    // otherwise survive past h and swallow the ":".
    dropNextLiteral = false;
    out += pending;
    pending.clear();
    write(part, &out);
    keptAny = true;
  }
  // Text after the last element is kept, unless a dropped element has claimed it as its separator.
  out += pending;
  return out;
}

void Number(unsigned value, int minDigits, std::u16string* out) {
  std::u16string digits;
  // The loop runs at least once so that 0 gives "0". minDigits only pads: 5 with 2 digits is "05",
  // while a longer number is written in full.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value);
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
  *out += digits;
}

// The shared end of both calls: the buffer protocol.
int Deliver(const std::u16string& text, LPWSTR buffer, int cch) {
  // Counts the terminator: "3:04 PM" has 7 units and needs 8, so a cch of 7 fails with nothing
  // written.
  int need = static_cast<int>(text.size()) + 1;
  // Must come before any use of buffer, which may be null when cch is 0.
  if (cch == 0) return need;
  if (cch < need) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  text.copy(buffer, text.size());
  // basic_string::copy writes no terminator, so it is added here.
  buffer[text.size()] = 0;
  return need;
}

// Both calls run this first, so a bad buffer argument is reported ahead of bad flags, locale or
// time. A null buffer is accepted only with cch 0.
bool BufferArgumentsValid(LPWSTR buffer, int cch) {
  if (cch < 0 || (cch > 0 && !buffer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace platform::timeformat

using namespace platform::timeformat;

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR buffer, int cch) {
  if (!BufferArgumentsValid(buffer, cch)) return 0;
  const DWORD known = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT |
                      LOCALE_NOUSEROVERRIDE;
  // LOCALE_NOUSEROVERRIDE is accepted only with a null picture and changes nothing further on; the
  // TIME_ flags may be combined with a picture.
  if ((flags & ~known) || (picture && (flags & LOCALE_NOUSEROVERRIDE))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const platform::locale::LocaleInfo* info = platform::locale::Find(locale);
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEMTIME t;
  if (time)
    t = *time;
  else
    GetLocalTime(&t);
  // Only the time fields are checked and used, so a SYSTEMTIME whose date is zero can still be
  // formatted.
  if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto parts = ParsePicture(picture ? picture : info->time, u"hHmst");
  auto leaveOut = [flags](const Part& p) {
    // TIME_NOMINUTESORSECONDS removes both m and s, TIME_NOSECONDS only s. Hours have no flag and
    // always stay.
    if (p.letter == u'm') return (flags & TIME_NOMINUTESORSECONDS) != 0;
    if (p.letter == u's') return (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0;
    if (p.letter == u't') return (flags & TIME_NOTIMEMARKER) != 0;
    return false;
  };
  bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
  auto write = [&](const Part& p, std::u16string* out) {
    // Longer runs are treated like two letters: "hhh" writes the same as "hh".
    int width = p.count >= 2 ? 2 : 1;
    switch (p.letter) {
      case u'h':
        if (!force24) {
          // Hours 0 and 12 both leave remainder 0 and are shown as 12; 13 becomes 1.
          unsigned h12 = t.wHour % 12;
          Number(h12 == 0 ? 12 : h12, width, out);
          break;
        }
        [[fallthrough]];
      case u'H':
        Number(t.wHour, width, out);
        break;
      case u'm':
        Number(t.wMinute, width, out);
        break;
      case u's':
        Number(t.wSecond, width, out);
        break;
      case u't': {
        // Chosen from the 24-hour value, so it is also right when h is written as H. For the
        // single "t" the length is guarded so that an empty marker writes nothing.
        std::u16string_view marker = t.wHour < 12 ? info->am : info->pm;
        *out += p.count >= 2 ? marker : marker.substr(0, marker.empty() ? 0 : 1);
        break;
      }
    }
  };
  return Deliver(Render(parts, leaveOut, write), buffer, cch);
}

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR buffer, int cch) {
  if (!BufferArgumentsValid(buffer, cch)) return 0;
  const DWORD known = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;
  bool shortDate = (flags & DATE_SHORTDATE) != 0;
  bool longDate = (flags & DATE_LONGDATE) != 0;
  // Any known flag together with a picture is refused, as is asking for the short and the long
  // date at once.
  if ((flags & ~known) || (shortDate && longDate) || (picture && (flags & known))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const platform::locale::LocaleInfo* info = platform::locale::Find(locale);
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  SYSTEMTIME d;
  if (date)
    d = *date;
  else
    GetLocalTime(&d);
  // Only the date counts; the day of the week is worked out from it.
  SYSTEMTIME day{d.wYear, d.wMonth, 0, d.wDay, 0, 0, 0, 0};
  FILETIME ft;
  // The round trip does two jobs: it refuses dates such as 30 February or years outside
  // 1601..30827, and it fills wDayOfWeek. After it, month and weekday are in range for indexing
  // the name tables below. The caller's structure is not changed, since day is a separate copy.
  if (!SystemTimeToFileTime(&day, &ft) || !FileTimeToSystemTime(&ft, &day)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char16_t* chosen = picture ? picture : longDate ? info->longDate : info->shortDate;
  auto parts = ParsePicture(chosen, u"dMyg");
  auto write = [&](const Part& p, std::u16string* out) {
    switch (p.letter) {
      case u'd':
        // One or two letters give the number with that many digits at least (9 is "9" or "09"),
        // three the short name, four or more the full name. Months follow the same pattern.
        if (p.count <= 2)
          Number(day.wDay, p.count, out);
        else
          *out += p.count == 3 ? info->shortDays[day.wDayOfWeek] : info->days[day.wDayOfWeek];
        break;
      case u'M':
        if (p.count <= 2)
          Number(day.wMonth, p.count, out);
        else
          *out += p.count == 3 ? info->shortMonths[day.wMonth - 1] : info->months[day.wMonth - 1];
        break;
      case u'y':
        // 2005 is "5" for y, "05" for yy and "2005" for three letters or more.
        if (p.count <= 2)
          Number(day.wYear % 100, p.count, out);
        else
          Number(day.wYear, 4, out);
        break;
      case u'g':
        *out += info->era;
        break;
    }
  };
  // No date flag removes parts, so nothing is left out and Render merely joins elements and text.
  return Deliver(Render(parts, [](const Part&) { return false; }, write), buffer, cch);
}
