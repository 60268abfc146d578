// The phone's personal store: appointments, tasks and contacts, kept in the phone folder's
// file `pim` (a contact's picture as a copy of its file in the folder `pim-pictures`).
// Programs list a folder's items and subscribe a window to a folder's changes; the `pim`
// commands change the store as another program on the phone would, and every subscribed
// window is told (WM_PimItemCreated, WM_PimItemDeleted, WM_PimItemChanged; wParam the item,
// lParam the folder).
//
// Requests: PimList, PimSubscribe, PimContactMatch (wire/messages.h). Control:
//   pim appointment add START END SUBJECT [--location TEXT] [--all-day] [--repeat daily|weekly|yearly]
//                       [--reminder MINUTES]                                  answers "ok ID"
//   pim appointment change ID [--start T] [--end T] [--subject TEXT] [--location TEXT]
//                       [--all-day on|off] [--repeat daily|weekly|yearly|none] [--reminder MINUTES|none]
//   pim appointment delete ID
//   pim task add SUBJECT [--due DATE|none] [--importance low|normal|high] [--complete]   "ok ID"
//   pim task change ID [--subject TEXT] [--due DATE|none] [--importance ...] [--complete on|off]
//   pim task delete ID
//   pim contact add NAME [--phone KIND:NUMBER ...] [--email E] [--fileas F] [--picture FILE]   "ok ID"
//   pim contact delete ID
//   pim list          every item, one a line
//   pim clear         empties the store (each subscribed window is told of each deletion)
// The shell's task counts follow the store (HKCU System\State\Tasks "Active", "Due Today").
// Times: YYYY-MM-DD, YYYY-MM-DDTHH:MM, or today, today+N, today-N (with THH:MM too), in the
// phone's local time.
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/pim_contacts.h"
#include "device/pim_store.h"
#include "device/registry_store.h"
#include "device/window_server.h"
#include "messages/message_numbers.h"

namespace device {
namespace {

// A FILETIME counts in units of 100 nanoseconds: 86400 seconds times 10,000,000 gives this day
// length.
constexpr uint64_t kTicksPerDay = 864000000000ull;
constexpr int64_t kEpochDeltaMs = 11644473600000LL;  // 1601 to 1970

const char* const kAppointmentUsage =
    "usage: pim appointment add START END SUBJECT [--location TEXT] [--all-day] [--repeat daily|weekly|yearly] "
    "[--reminder MINUTES] | pim appointment change ID [--start T] [--end T] [--subject TEXT] [--location TEXT] "
    "[--all-day on|off] [--repeat daily|weekly|yearly|none] [--reminder MINUTES|none] | pim appointment delete ID";
const char* const kContactUsage =
    "usage: pim contact add NAME [--phone KIND:NUMBER ...] [--email E] [--fileas F] [--picture FILE] | "
    "pim contact delete ID";
const char* const kTaskUsage =
    "usage: pim task add SUBJECT [--due DATE|none] [--importance low|normal|high] [--complete] | "
    "pim task change ID [--subject TEXT] [--due DATE|none] [--importance low|normal|high] [--complete on|off] | "
    "pim task delete ID";

// The phone's local date at 00:00 as a FILETIME.
uint64_t LocalToday(DeviceCore& core) {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // The host's clock, moved to the 1601 epoch and shifted by the phone's own offset, in
  // milliseconds; the factor 10000 below turns it into FILETIME units.
  const int64_t ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + kEpochDeltaMs +
                     core.system().wallOffsetMs.load(std::memory_order_relaxed);
  const uint64_t fileTime = static_cast<uint64_t>(ms) * 10000;
  // FILETIME starts at a midnight, so the remainder is the time of day. At 13:30 the remainder is
  // 486000000000, and taking it off leaves 00:00 of the same date.
  return fileTime - fileTime % kTicksPerDay;
}

// Like the other parsers here, this leaves *out as it was when the word is unknown, and the caller
// reports the option.
bool ParseSwitch(const std::string& s, bool* out) {
  if (s == "on") *out = true;
  else if (s == "off") *out = false;
  else return false;
  return true;
}

// "none" is accepted here for both verbs; ApplyAppointmentOptions refuses it for `add`.
bool ParseRepeat(const std::string& s, uint32_t* out) {
  if (s == "daily") *out = wire::kPimRecursDaily;
  else if (s == "weekly") *out = wire::kPimRecursWeekly;
  else if (s == "yearly") *out = wire::kPimRecursYearly;
  else if (s == "none") *out = wire::kPimNoRecurrence;
  else return false;
  return true;
}

const char* RepeatName(uint32_t recurrence) {
  switch (recurrence) {
    case wire::kPimRecursDaily: return "daily";
    case wire::kPimRecursWeekly: return "weekly";
    case wire::kPimRecursYearly: return "yearly";
    default: return "none";
  }
}

bool ParseImportance(const std::string& s, uint32_t* out) {
  if (s == "low") *out = 0;
  else if (s == "normal") *out = 1;
  else if (s == "high") *out = 2;
  else return false;
  return true;
}

const char* ImportanceName(uint32_t importance) {
  // Values other than 0 and 2 are listed as normal.
  return importance == 0 ? "low" : importance == 2 ? "high" : "normal";
}

std::string Quoted(const std::u16string& text) { return "\"" + base::Utf16ToUtf8(text) + "\""; }

// Holds the whole store in memory and answers requests from it. A command checks its arguments,
// changes store_, then saves; for appointments and tasks, Changed also tells the subscribed
// windows. Contacts are saved without a message, since no window can subscribe to them.
class PimArea {
 public:
  explicit PimArea(DeviceCore& core)
      : core_(core), file_(core.folder().root + "/pim"), pictures_(core.folder().root + "/pim-pictures") {
    std::string error;
    // A failed load does not stop the device: the error is kept, and Pim refuses its commands
    // while it stands. That way no `add` writes a nearly empty store over a file that could not be
    // read.
    if (!LoadPimStore(file_, &store_, &error)) loadError_ = error;
    // Subscriptions end with the session of the process that made them, even if the program never
    // unsubscribed.
    core.OnSessionEnded([this](Session& s) { DropWindowsOf(s.processId); });
  }

  wire::PimListAnswer OnPimList(Session&, const wire::PimListRequest& r) { return ListPimFolder(store_, r.folder); }

  wire::PimSubscribeAnswer OnPimSubscribe(Session& from, const wire::PimSubscribeRequest& r) {
    // Only the calendar and the tasks send change messages, so a subscription to another folder is
    // refused.
    if (r.folder != wire::kPimCalendarFolder && r.folder != wire::kPimTasksFolder) return {false};
    const Window* w = core_.windows().Find(r.window);
    // A value of 0 unsubscribes. This comes before the window is checked, so it also succeeds for
    // a window that has gone or was never subscribed.
    if (r.value == 0) {
      subscribers_.erase({r.window, r.folder});
      return {true};
    }
    // A program can subscribe only windows of its own process. DropWindowsOf relies on this,
    // because it finds entries by process.
    if (!w || w->process != from.processId) return {false};
    // The key is the pair of window and folder: subscribing twice leaves one entry and so one
    // message per change, while a window may follow both folders through two entries.
    subscribers_[{r.window, r.folder}] = from.processId;
    return {true};
  }

  wire::PimContactMatchAnswer OnPimContactMatch(Session&, const wire::PimContactMatchRequest& r) {
    wire::PimContactMatchAnswer answer;
    // The matcher also fills in answer.kind, which says what the text matched.
    const PimContact* c = MatchContact(store_, r.text, r.kinds, &answer.kind);
    if (!c) return answer;
    answer.found = true;
    answer.id = c->id;
    answer.name = c->name;
    if (!c->picture.empty()) {
      // The picture is sent as the raw bytes of its file. If the file cannot be opened, the answer
      // still names the contact and its picture stays empty.
      std::ifstream in(pictures_ + "/" + c->picture, std::ios::binary);
      answer.picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return answer;
  }

  bool ContactOf(const std::u16string& number, std::u16string* name, std::u16string* kind) const {
    // The matcher gives the index of the number that matched, from which the kind is read, so a
    // contact with several numbers reports the right one. Without a match, *name and *kind stay
    // untouched.
    size_t phone = 0;
    const PimContact* c = MatchContactPhone(store_, number, &phone);
    if (!c) return false;
    *name = c->name;
    *kind = c->phones[phone].first;
    return true;
  }

  CtlResult Pim(const Args& a, const std::function<std::string(const std::string&)>& hostPath) {
    // While the load error stands, even `list` is refused, so a store that could not be read is
    // not mistaken for an empty one.
    if (!loadError_.empty()) return CtlResult::Error(loadError_ + "; `pim clear` starts an empty store");
    if (a.size() >= 2 && a[1] == "appointment") return Appointment(a);
    if (a.size() >= 2 && a[1] == "task") return Task(a);
    if (a.size() >= 2 && a[1] == "contact") return Contact(a, hostPath);
    if (a.size() == 2 && a[1] == "list") return List();
    return CtlResult::Error("usage: pim appointment ... | pim task ... | pim list | pim clear");
  }

  // Separate from Pim, so that a store whose file cannot be read can still be emptied.
  CtlResult Clear() {
    loadError_.clear();
    // The old store is kept aside because its ids are needed for the deletion messages after the
    // new one is saved.
    PimStore old = std::move(store_);
    store_ = PimStore{};
    // The id counter goes on, so ids are not used twice: if the next id was 8, the first item
    // after the clearing gets 8, not an id a program may still remember for a deleted item.
    store_.nextId = old.nextId;
    if (!Save()) return CtlResult::Error("the store's file cannot be written");
    // Messages go out only once the empty store is on disk, and only for appointments and tasks.
    for (const auto& x : old.appointments) Tell(WM_PimItemDeleted, x.id, wire::kPimCalendarFolder);
    for (const auto& x : old.tasks) Tell(WM_PimItemDeleted, x.id, wire::kPimTasksFolder);
    std::error_code ignored;
    // The pictures go last. If the save above fails, the function has already returned and the
    // files are still there.
    std::filesystem::remove_all(pictures_, ignored);
    return CtlResult::Ok();
  }

 private:
  // The words count from `pim` itself: a[0] is "pim", a[1] "appointment", a[2] the verb. For
  // `add`, a[3] to a[5] are start, end and subject, and options begin at a[6]; for `change` they
  // begin after the id, at a[4].
  CtlResult Appointment(const Args& a) {
    const std::string verb = a.size() > 2 ? a[2] : "";
    if (verb == "add" && a.size() >= 6) {
      wire::PimAppointmentFields x;
      const uint64_t today = LocalToday(core_);
      if (!ParsePimTime(a[3], today, &x.start) || !ParsePimTime(a[4], today, &x.end))
        return CtlResult::Error("a time is YYYY-MM-DD, YYYY-MM-DDTHH:MM or today[+N|-N][THH:MM]");
      x.subject = base::Utf8ToUtf16(a[5]);
      std::string error;
      if (!ApplyAppointmentOptions(a, 6, true, &x, &error)) return CtlResult::Error(error);
      // An end equal to the start is allowed, so an appointment may have no length.
      if (x.end < x.start) return CtlResult::Error("the end lies before the start");
      // The id is taken only after every check has passed, so a refused command uses none up.
      x.id = store_.nextId++;
      store_.appointments.push_back(x);
      return Changed(WM_PimItemCreated, x.id, wire::kPimCalendarFolder, std::to_string(x.id));
    }
    uint32_t id = 0;
    // An id that is not a number fails this test and ends in the usage text; a number that matches
    // no item gets its own error below.
    if ((verb == "change" || verb == "delete") && a.size() >= 4 && ParseU32(a[3], &id)) {
      auto it = store_.appointments.begin();
      while (it != store_.appointments.end() && it->id != id) ++it;
      if (it == store_.appointments.end()) return CtlResult::Error("no appointment " + a[3]);
      if (verb == "delete") {
        // Anything after the id is refused rather than ignored, before the item is touched.
        if (a.size() != 4) return CtlResult::Error(kAppointmentUsage);
        store_.appointments.erase(it);
        return Changed(WM_PimItemDeleted, id, wire::kPimCalendarFolder, "");
      }
      // The options are applied to a copy, so a bad option half way through the line leaves the
      // stored appointment as it was.
      wire::PimAppointmentFields x = *it;
      std::string error;
      if (!ApplyAppointmentOptions(a, 4, false, &x, &error)) return CtlResult::Error(error);
      // Start and end are compared after all options are read. Moving an appointment to a later
      // day with `--start` before `--end` therefore works, although the new start lies past the
      // old end for a moment.
      if (x.end < x.start) return CtlResult::Error("the end lies before the start");
      *it = x;
      return Changed(WM_PimItemChanged, id, wire::kPimCalendarFolder, "");
    }
    return CtlResult::Error(kAppointmentUsage);
  }

  // The options from a[first] on; `adding` takes the flags of `add` (--all-day and --complete
  // without a value).
  bool ApplyAppointmentOptions(const Args& a, size_t first, bool adding, wire::PimAppointmentFields* x,
                               std::string* error) {
    // Today is fetched once, so each relative time in one command counts from the same date, even
    // across midnight.
    const uint64_t today = LocalToday(core_);
    for (size_t i = first; i < a.size(); ++i) {
      const std::string& o = a[i];
      // In `add`, --all-day stands alone; in `change` it falls through to the pairs below and
      // needs on or off.
      if (adding && o == "--all-day") {
        x->allDay = true;
        continue;
      }
      // From here on each option needs a value, so an option at the end of the line gets the usage
      // text.
      if (i + 1 >= a.size()) {
        *error = kAppointmentUsage;
        return false;
      }
      // The next word is taken as the value whatever it looks like, and the index moves past it.
      const std::string& v = a[++i];
      bool ok = true;
      // Subject, start and end are options only for `change`, since `add` takes them by position.
      // `--reminder 15` stores 15 and, through the assignment after &&, marks the reminder as set
      // only if the number was read. `--reminder none` in a change clears the mark and leaves the
      // minutes as they were.
      if (o == "--location") x->location = base::Utf8ToUtf16(v);
      else if (!adding && o == "--subject") x->subject = base::Utf8ToUtf16(v);
      else if (!adding && o == "--start") ok = ParsePimTime(v, today, &x->start);
      else if (!adding && o == "--end") ok = ParsePimTime(v, today, &x->end);
      else if (!adding && o == "--all-day") ok = ParseSwitch(v, &x->allDay);
      else if (o == "--repeat") ok = ParseRepeat(v, &x->recurrence) && (!adding || v != "none");
      else if (o == "--reminder" && v == "none" && !adding) x->reminderSet = false;
      else if (o == "--reminder") ok = ParseU32(v, &x->reminderMinutes) && (x->reminderSet = true);
      else ok = false;
      if (!ok) {
        *error = "bad option " + o + " " + v + "; " + kAppointmentUsage;
        return false;
      }
    }
    return true;
  }

  CtlResult Task(const Args& a) {
    const std::string verb = a.size() > 2 ? a[2] : "";
    if (verb == "add" && a.size() >= 4) {
      wire::PimTaskFields x;
      // A task has no due date unless --due gives one.
      x.due = wire::kPimNoDate;
      x.subject = base::Utf8ToUtf16(a[3]);
      std::string error;
      if (!ApplyTaskOptions(a, 4, true, &x, &error)) return CtlResult::Error(error);
      x.id = store_.nextId++;
      store_.tasks.push_back(x);
      return Changed(WM_PimItemCreated, x.id, wire::kPimTasksFolder, std::to_string(x.id));
    }
    uint32_t id = 0;
    if ((verb == "change" || verb == "delete") && a.size() >= 4 && ParseU32(a[3], &id)) {
      auto it = store_.tasks.begin();
      while (it != store_.tasks.end() && it->id != id) ++it;
      if (it == store_.tasks.end()) return CtlResult::Error("no task " + a[3]);
      if (verb == "delete") {
        if (a.size() != 4) return CtlResult::Error(kTaskUsage);
        store_.tasks.erase(it);
        return Changed(WM_PimItemDeleted, id, wire::kPimTasksFolder, "");
      }
      // As with appointments, a copy takes the options, and the stored task is replaced only when
      // all of them are good.
      wire::PimTaskFields x = *it;
      std::string error;
      if (!ApplyTaskOptions(a, 4, false, &x, &error)) return CtlResult::Error(error);
      *it = x;
      return Changed(WM_PimItemChanged, id, wire::kPimTasksFolder, "");
    }
    return CtlResult::Error(kTaskUsage);
  }

  // Contacts can be added and deleted but not changed. Both verbs save directly instead of through
  // Changed, so they send no message and write no journal entry.
  CtlResult Contact(const Args& a, const std::function<std::string(const std::string&)>& hostPath) {
    const std::string verb = a.size() > 2 ? a[2] : "";
    if (verb == "add" && a.size() >= 4) {
      PimContact c;
      c.name = base::Utf8ToUtf16(a[3]);
      std::string pictureFrom;
      for (size_t i = 4; i < a.size(); ++i) {
        if (i + 1 >= a.size()) return CtlResult::Error(kContactUsage);
        const std::string& o = a[i];
        const std::string& v = a[++i];
        // The first colon divides kind and number: "home:555" gives "home" and "555", while
        // "home:" and ":555" are refused. The position is looked up for every option but used only
        // by --phone.
        const size_t colon = v.find(':');
        // --phone may be repeated, and each one adds a number. --email, --fileas and --picture are
        // taken once; a second one fails its test and ends as a bad option.
        if (o == "--phone" && colon != std::string::npos && colon > 0 && colon + 1 < v.size()) {
          c.phones.emplace_back(base::Utf8ToUtf16(v.substr(0, colon)), base::Utf8ToUtf16(v.substr(colon + 1)));
        } else if (o == "--email" && c.email.empty() && !v.empty()) {
          c.email = base::Utf8ToUtf16(v);
        } else if (o == "--fileas" && c.fileAs.empty() && !v.empty()) {
          c.fileAs = base::Utf8ToUtf16(v);
        } else if (o == "--picture" && pictureFrom.empty()) {
          // Only the path is noted here; the file is copied after all options have been accepted.
          pictureFrom = hostPath(v);
        } else {
          return CtlResult::Error("bad option " + o + " " + v + "; " + kContactUsage);
        }
      }
      // The id is needed now for the picture's file name, but the counter moves on only once the
      // picture is copied. A failed copy therefore leaves the id free for the next contact.
      c.id = store_.nextId;
      if (!pictureFrom.empty()) {
        std::error_code error;
        std::filesystem::create_directories(pictures_, error);
        // The copy is named after the id and keeps the extension: contact 7 with "face.jpg" gets
        // "7.jpg". Two contacts may so come from files of the same name.
        const std::string extension = std::filesystem::path(pictureFrom).extension().string();
        c.picture = std::to_string(c.id) + extension;
        // The calls with an error code report failure instead of throwing, so a missing file or a
        // directory ends in the message below. Overwriting clears away whatever an earlier try may
        // have left under the same id.
        if (!std::filesystem::is_regular_file(pictureFrom, error) ||
            !std::filesystem::copy_file(pictureFrom, pictures_ + "/" + c.picture,
                                        std::filesystem::copy_options::overwrite_existing, error))
          return CtlResult::Error("the picture " + pictureFrom + " cannot be read");
      }
      ++store_.nextId;
      store_.contacts.push_back(std::move(c));
      if (!Save()) return CtlResult::Error("the store's file cannot be written");
      // The id is read from the stored contact, because c has been moved from.
      return CtlResult::Ok(std::to_string(store_.contacts.back().id));
    }
    uint32_t id = 0;
    if (verb == "delete" && a.size() == 4 && ParseU32(a[3], &id)) {
      auto it = store_.contacts.begin();
      while (it != store_.contacts.end() && it->id != id) ++it;
      if (it == store_.contacts.end()) return CtlResult::Error("no contact " + a[3]);
      // Only the store's own copy is removed, not the file it was made from. A copy that is
      // already missing does not stop the deletion.
      if (!it->picture.empty()) {
        std::error_code ignored;
        std::filesystem::remove(pictures_ + "/" + it->picture, ignored);
      }
      store_.contacts.erase(it);
      if (!Save()) return CtlResult::Error("the store's file cannot be written");
      return CtlResult::Ok();
    }
    return CtlResult::Error(kContactUsage);
  }

  bool ApplyTaskOptions(const Args& a, size_t first, bool adding, wire::PimTaskFields* x, std::string* error) {
    const uint64_t today = LocalToday(core_);
    for (size_t i = first; i < a.size(); ++i) {
      const std::string& o = a[i];
      // --complete stands alone in `add`; in `change` it takes on or off, so a finished task can
      // be opened again.
      if (adding && o == "--complete") {
        x->complete = true;
        continue;
      }
      if (i + 1 >= a.size()) {
        *error = kTaskUsage;
        return false;
      }
      const std::string& v = a[++i];
      bool ok = true;
      // The word "none" is tested before the time parser sees it, so it clears the date instead of
      // failing as a bad time. The subject is an option only for `change`.
      if (!adding && o == "--subject") x->subject = base::Utf8ToUtf16(v);
      else if (o == "--due" && v == "none") x->due = wire::kPimNoDate;
      else if (o == "--due") ok = ParsePimTime(v, today, &x->due);
      else if (o == "--importance") ok = ParseImportance(v, &x->importance);
      else if (!adding && o == "--complete") ok = ParseSwitch(v, &x->complete);
      else ok = false;
      if (!ok) {
        *error = "bad option " + o + " " + v + "; " + kTaskUsage;
        return false;
      }
    }
    return true;
  }

  CtlResult List() const {
    std::string out;
    for (const auto& x : store_.appointments) {
      out += "appointment " + std::to_string(x.id) + " " + FormatPimTime(x.start) + " " + FormatPimTime(x.end) +
             (x.allDay ? " all-day" : "") + " repeat=" + RepeatName(x.recurrence) +
             (x.reminderSet ? " reminder=" + std::to_string(x.reminderMinutes) : "") + " " + Quoted(x.subject) +
             (x.location.empty() ? "" : " at " + Quoted(x.location)) + "\n";
    }
    // A task is due on a day, so only the first ten characters of the time are shown, the length
    // of YYYY-MM-DD.
    for (const auto& x : store_.tasks) {
      out += "task " + std::to_string(x.id) + " due=" +
             (x.due == wire::kPimNoDate ? std::string("none") : FormatPimTime(x.due).substr(0, 10)) + " " +
             ImportanceName(x.importance) + (x.complete ? " complete" : " open") + " " + Quoted(x.subject) + "\n";
    }
    for (const auto& x : store_.contacts) {
      out += "contact " + std::to_string(x.id) + " " + Quoted(x.name);
      for (const auto& [kind, number] : x.phones) out += " " + base::Utf16ToUtf8(kind) + ":" + base::Utf16ToUtf8(number);
      if (!x.email.empty()) out += " email:" + base::Utf16ToUtf8(x.email);
      if (!x.fileAs.empty()) out += " fileas:" + Quoted(x.fileAs);
      // Only the word "picture" is listed, not the name of the file.
      out += x.picture.empty() ? "\n" : " picture\n";
    }
    // Each item ends with a line break, and the last one is dropped. An empty store gives an empty
    // answer; the test is needed because pop_back must not be called on an empty string.
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  // Adding, changing, deleting and clearing all save through here, which is what keeps the shell's
  // counts in step with the store.
  bool Save() {
    UpdateShellValues();
    return SavePimStore(file_, store_);
  }

  // The shell's task counts follow the store: HKCU System\State\Tasks "Active" (open tasks)
  // and "Due Today" (open tasks due today).
  void UpdateShellValues() {
    // Both counts are worked out anew from all tasks at each save, so they cannot drift as a
    // running count could.
    const uint64_t today = LocalToday(core_);
    uint32_t active = 0, dueToday = 0;
    for (const auto& t : store_.tasks) {
      if (t.complete) continue;
      ++active;
      // The day runs from 00:00 up to, but not including, the next 00:00: a task due tomorrow at
      // 00:00 is not counted. An open task whose date has passed counts as active but not as due
      // today.
      if (t.due != wire::kPimNoDate && t.due >= today && t.due < today + kTicksPerDay) ++dueToday;
    }
    SetStateCount(u"Active", active);
    SetStateCount(u"Due Today", dueToday);
  }

  void SetStateCount(const char16_t* name, uint32_t count) {
    uint32_t disposition = 0;
    core_.registry().CreateKey(wire::RegistryRoot::CurrentUser, u"System\\State\\Tasks", &disposition);
    std::vector<uint8_t> data(4);
    // The registry keeps a Dword with its lowest byte first: a count of 258 becomes the bytes 2,
    // 1, 0, 0, whatever the host's own byte order.
    for (int i = 0; i < 4; ++i) data[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
    core_.registry().SetValue(wire::RegistryRoot::CurrentUser, u"System\\State\\Tasks", name, wire::RegistryType::Dword,
                              std::move(data));
  }

  // Called after store_ has been changed. Saving comes before telling, so no window hears of a
  // change that could not be written, and a program that lists the folder on the message finds the
  // new state.
  CtlResult Changed(uint32_t message, uint32_t id, uint32_t folder, std::string answer) {
    if (!Save()) return CtlResult::Error("the store's file cannot be written");
    Tell(message, id, folder);
    return CtlResult::Ok(std::move(answer));
  }

  // Every window subscribed to the folder is told; a window that has gone is forgotten.
  void Tell(uint32_t message, uint32_t id, uint32_t folder) {
    // The journal gets one entry per change, whether or not a window is subscribed.
    JournalEntry j;
    j.tick = core_.Tick();
    j.kind = "pim";
    j.from = "device";
    j.text = std::string(message == WM_PimItemCreated ? "created " : message == WM_PimItemDeleted
                                                                              ? "deleted "
                                                                              : "changed ") +
             std::to_string(id) + (folder == wire::kPimCalendarFolder ? " calendar" : " tasks");
    core_.journal().Add(j);
    for (auto it = subscribers_.begin(); it != subscribers_.end();) {
      uint32_t error = 0;
      // The folder is compared first, so nothing is posted to windows that follow only the other
      // folder. A failed post is taken to mean that the window has gone.
      if (it->first.second == folder &&
          !core_.windows().Post(nullptr, it->first.first, message, id, static_cast<int32_t>(folder), &error)) {
        // Erasing returns the entry that follows, so the loop goes on without the ++it below,
        // which would skip one.
        it = subscribers_.erase(it);
        continue;
      }
      ++it;
    }
  }

  void DropWindowsOf(uint32_t process) {
    for (auto it = subscribers_.begin(); it != subscribers_.end();)
      it = it->second == process ? subscribers_.erase(it) : std::next(it);
  }

  DeviceCore& core_;
  std::string file_;
  std::string pictures_;  // the contacts' pictures
  // Not empty while the store's file could not be read; only Clear empties it.
  std::string loadError_;
  PimStore store_;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> subscribers_;  // (window, folder) -> process
};

}  // namespace

bool FindContactByNumber(DeviceCore& core, const std::u16string& number, std::u16string* name, std::u16string* kind) {
  PimArea* area = core.Find<PimArea>();
  // Without an installed personal store, a number simply has no contact.
  if (!area) return false;
  return area->ContactOf(number, name, kind);
}

void InstallPimArea(DeviceCore& core) {
  // The core keeps the area, and the handlers and the command below hold references to it, so it
  // must live as long as they can be called.
  PimArea& area = core.Keep<PimArea>(core);
  core.Serve(area, &PimArea::OnPimList);
  core.Serve(area, &PimArea::OnPimSubscribe);
  core.Serve(area, &PimArea::OnPimContactMatch);
  core.AddCommand({"pim",
                   {"appointment add START END SUBJECT [--location TEXT] [--all-day] [--repeat daily|weekly|yearly] "
                    "[--reminder MINUTES]",
                    "appointment change ID [--start T] [--end T] [--subject TEXT] [--location TEXT] "
                    "[--all-day on|off] [--repeat daily|weekly|yearly|none] [--reminder MINUTES|none]",
                    "appointment delete ID",
                    "task add SUBJECT [--due DATE|none] [--importance low|normal|high] [--complete]",
                    "task change ID [--subject TEXT] [--due DATE|none] [--importance low|normal|high] "
                    "[--complete on|off]",
                    "task delete ID",
                    "contact add NAME [--phone KIND:NUMBER ...] [--email E] [--fileas F] [--picture FILE]",
                    "contact delete ID", "list", "clear"},
                   "the personal store's appointments, tasks and contacts (times YYYY-MM-DD, YYYY-MM-DDTHH:MM or "
                   "today[+N|-N][THH:MM], local)"},
                  [&area, &core](const Args& a) {
    // `clear` is caught before Pim, which would refuse it after a failed load. With further words
    // it is not caught here and ends in Pim's usage text or load error.
    if (a.size() == 2 && a[1] == "clear") return area.Clear();
    // Pim gets the path translation as a function and passes it on to Contact, which uses it for
    // the picture's file.
    return area.Pim(a, [&core](const std::string& p) { return core.HostPathOf(p); });
  });
}

}  // namespace device
