// The call-log area: the database volume "pim.vol" mounted by the programs and the records
// of its database "clog.db" read (call_log.h), and the calllog control command.
//
//   calllog add NUMBER [--name N] [--label L] [--missed|--answered|--outgoing] [--time T] [--no-flags]
//                      a call as the phone logs it (an empty NUMBER: a withheld caller,
//                      the record without a number); answers its id
//   calllog list       every record, one a line, oldest first
//   calllog clear      the log emptied
#include <cctype>
#include <string>

#include "base/error_codes.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/call_log.h"
#include "device/core.h"
#include "device/local_time_text.h"
#include "device/pim_store.h"

namespace device {
namespace {

// The handle OnMount gives out and OnRecords asks for again; 0 goes with a refused mount.
constexpr uint32_t kPimVolume = 1;
// A day in units of 100 ns: 86,400 s times 10,000,000.
constexpr uint64_t kTicksPerDay = 864000000000ull;

bool SameName(const std::u16string& a, const char16_t* b) { return base::FoldLower(a) == base::FoldLower(b); }

// An absent text is a bare dash and an empty one is "", so a listing tells them apart.
std::string Quoted(const std::optional<std::u16string>& text) {
  return text ? "\"" + base::Utf16ToUtf8(*text) + "\"" : "-";
}

std::string KindOf(const wire::CallLogRecord& r) {
  if (!r.flags) return "no-flags";
  if (*r.flags & kCallLogOutgoing) return "outgoing";
  return *r.flags & kCallLogConnected ? "answered" : "missed";
}

class CallLogArea {
 public:
  explicit CallLogArea(DeviceCore& core) : core_(core), log_(core.folder().root + "/calllog") {}

  CallLog& log() { return log_; }

  wire::DatabaseMountAnswer OnMount(Session&, const wire::DatabaseMountRequest& r) {
    // The phone's one database volume, named with or without the root's backslash.
    if (SameName(r.name, u"pim.vol") || SameName(r.name, u"\\pim.vol")) return {true, kPimVolume};
    return {false, 0};
  }

  // A log file that could not be read is reported as corrupt, so that a program does not take it
  // for an empty log.
  wire::DatabaseRecordsAnswer OnRecords(Session&, const wire::DatabaseRecordsRequest& r) {
    if (r.volume != kPimVolume || !SameName(r.name, u"clog.db")) return {ERROR_FILE_NOT_FOUND, {}};
    if (!log_.error().empty()) return {ERROR_FILE_CORRUPT, {}};
    return {0, log_.records()};
  }

  CtlResult Command(const Args& a) {
    if (a.size() == 2 && a[1] == "list") return List();
    if (a.size() == 2 && a[1] == "clear") return log_.Clear() ? CtlResult::Ok() : Refused();
    if (a.size() < 3 || a[1] != "add") return CtlResult::Usage();
    return Add(a);
  }

 private:
  CtlResult Add(const Args& a) {
    wire::CallLogRecord r;
    if (!a[2].empty()) r.number = base::Utf8ToUtf16(a[2]);
    uint32_t flags = 0;
    bool noFlags = false, kindGiven = false;
    const int64_t local = core_.LocalWallMs();
    // What to add to a local time to get UTC, in milliseconds: an hour east of Greenwich, without
    // daylight time, it is -3,600,000.
    const int64_t bias = core_.UtcWallMs() - local;
    int64_t startLocalMs = local;
    for (size_t i = 3; i < a.size(); ++i) {
      const std::string& o = a[i];
      const bool hasValue = i + 1 < a.size();
      // Checked before the branches below, whose a[++i] would otherwise read past the end.
      if ((o == "--name" || o == "--label" || o == "--time") && !hasValue) return CtlResult::Usage();
      if (o == "--name") {
        r.name = base::Utf8ToUtf16(a[++i]);
      } else if (o == "--label") {
        r.label = base::Utf8ToUtf16(a[++i]);
      } else if (o == "--time") {
        // Midnight of the phone's present local day: milliseconds become 100 ns units, and the
        // whole-number division drops the time of day. At 90,000,000 ms (a day and an hour)
        // 900,000,000,000 / 864,000,000,000 is 1, which gives 864,000,000,000.
        const uint64_t today = static_cast<uint64_t>(local) * 10000 / kTicksPerDay * kTicksPerDay;
        uint64_t fileTime = 0;
        if (!ParsePimTime(a[++i], today, &fileTime))
          return CtlResult::Error("a time is YYYY-MM-DD, YYYY-MM-DDTHH:MM or today[+N|-N][THH:MM]");
        startLocalMs = static_cast<int64_t>(fileTime / 10000);
      } else if (o == "--missed" || o == "--answered" || o == "--outgoing") {
        // A second kind is refused even when it repeats the first.
        if (kindGiven) return CtlResult::Error("one of --missed, --answered and --outgoing");
        kindGiven = true;
        flags = o == "--missed" ? 0 : o == "--answered" ? kCallLogConnected : kCallLogOutgoing;
      } else if (o == "--no-flags") {
        noFlags = true;
      } else {
        return CtlResult::Usage();
      }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (noFlags && kindGiven) return CtlResult::Error("--no-flags leaves the kind out; give no kind with it");
    if (!noFlags) r.flags = flags;
    // Start and end are the same instant, a call of no length, in 100 ns units of UTC: 12:00 local
    // with a bias of minus one hour is stored as 11:00.
    r.start = r.end = static_cast<uint64_t>(startLocalMs + bias) * 10000;
    if (!log_.Add(r)) return Refused();
    // CallLog::Add numbers its own copy, so the id is read from the last record and not from r.
    return CtlResult::Ok(std::to_string(log_.records().back().id));
  }

  CtlResult List() const {
    std::string out;
    for (const wire::CallLogRecord& r : log_.records())
      out += std::to_string(r.id) + " " + KindOf(r) + " utc=" + IsoText(static_cast<int64_t>(r.start / 10000)) +
             " number=" + Quoted(r.number) + " name=" + Quoted(r.name) + " label=" + Quoted(r.label) + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  // Add and Clear answer false both for a refused log and for a failed write; an error text in the
  // log tells which it was.
  CtlResult Refused() const {
    return CtlResult::Error(log_.error().empty() ? "the call log's file cannot be written" : log_.error());
  }

  DeviceCore& core_;
  CallLog log_;
};

}  // namespace

void InstallCallLogArea(DeviceCore& core) {
  CallLogArea& area = core.Keep<CallLogArea>(core);
  core.Serve(area, &CallLogArea::OnMount);
  core.Serve(area, &CallLogArea::OnRecords);
  core.AddCommand({"calllog",
                   {"add NUMBER [--name N] [--label L] [--missed|--answered|--outgoing] [--time T] [--no-flags]",
                    "list", "clear"},
                   "the phone's call log: a call logged (an empty NUMBER is a withheld caller), listed, cleared"},
                  area, &CallLogArea::Command);
}

// The log lives inside the area, so the pointer is good only as long as the core keeps that area.
CallLog* FindCallLog(DeviceCore& core) {
  CallLogArea* area = core.Find<CallLogArea>();
  return area ? &area->log() : nullptr;
}

}  // namespace device
