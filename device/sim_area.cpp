// The phone's SIM card and its phone book, as the SIM manager (cellcore.dll) reads them: the
// entries by index from 1 (gaps allowed), the used and total counts, and the notices of an
// entry stored or deleted to every process that asked for them. The book is kept in the
// phone folder's file `sim`, so that it outlasts the device; a card taken out keeps its book.
//
// Requests: SimStatus, SimRead, SimWatch (wire/messages.h); event SimChanged. Control:
//   sim add INDEX NUMBER TEXT   stores (or replaces) the entry at INDEX
//   sim delete INDEX            deletes it
//   sim clear                   deletes every entry
//   sim absent|present          takes the card out or puts it back
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"

namespace device {
namespace {

constexpr size_t kMaxEntryText = 256;  // the SIM manager's address and text fields

struct SimEntry {
  std::u16string number;
  std::u16string text;
};

class SimArea {
 public:
  explicit SimArea(DeviceCore& core) : core_(core), file_(core.folder().root + "/sim") {
    Load();
    core.OnSessionEnded([this](Session& s) { watchers_.erase(s.processId); });
  }

  wire::SimStatusAnswer OnStatus(Session&, const wire::SimStatusRequest&) {
    if (!present_) return {};
    return {true, static_cast<uint32_t>(book_.size()), wire::kSimPhonebookSize};
  }

  wire::SimReadAnswer OnRead(Session&, const wire::SimReadRequest& r) {
    auto it = book_.find(r.index);
    if (!present_ || it == book_.end()) return {};
    return {true, it->second.number, it->second.text};
  }

  wire::SimWatchAnswer OnWatch(Session& from, const wire::SimWatchRequest& r) {
    if (r.on)
      watchers_.insert(from.processId);
    else
      watchers_.erase(from.processId);
    return {true};
  }

  CtlResult Sim(const Args& a) {
    uint32_t index = 0;
    if (a[1] == "add" && a.size() == 5) {
      if (!ParseU32(a[2], &index) || index < 1 || index > wire::kSimPhonebookSize)
        return CtlResult::Error("INDEX is 1 to " + std::to_string(wire::kSimPhonebookSize));
      SimEntry e{base::Utf8ToUtf16(a[3]), base::Utf8ToUtf16(a[4])};
      if (e.number.size() > kMaxEntryText || e.text.size() > kMaxEntryText)
        return CtlResult::Error("a number or text is at most 256 characters");
      book_[index] = std::move(e);
      return Changed(wire::kSimEntryStored, index);
    }
    if (a[1] == "delete" && a.size() == 3) {
      if (!ParseU32(a[2], &index) || book_.erase(index) == 0) return CtlResult::Error("no entry " + a[2]);
      return Changed(wire::kSimEntryDeleted, index);
    }
    if (a[1] == "clear" && a.size() == 2) {
      std::map<uint32_t, SimEntry> old = std::move(book_);
      book_.clear();
      if (!Save()) return CtlResult::Error("the SIM's file cannot be written");
      for (const auto& [i, e] : old) Tell(wire::kSimEntryDeleted, i);
      return CtlResult::Ok();
    }
    if ((a[1] == "absent" || a[1] == "present") && a.size() == 2) {
      present_ = a[1] == "present";
      if (!Save()) return CtlResult::Error("the SIM's file cannot be written");
      return CtlResult::Ok();
    }
    return CtlResult::Usage();
  }

 private:
  CtlResult Changed(uint32_t code, uint32_t index) {
    if (!Save()) return CtlResult::Error("the SIM's file cannot be written");
    Tell(code, index);
    return CtlResult::Ok();
  }

  // The card tells only while it is in the phone.
  void Tell(uint32_t code, uint32_t index) {
    JournalEntry j;
    j.tick = core_.Tick();
    j.kind = "sim";
    j.from = "device";
    j.text = std::string(code == wire::kSimEntryStored ? "stored " : "deleted ") + std::to_string(index);
    core_.journal().Add(j);
    if (!present_) return;
    for (uint32_t process : watchers_)
      if (Session* s = core_.SessionOf(process)) core_.SendEvent(*s, wire::SimChangedEvent{code, index});
  }

  // Lines: "present 0|1", then "INDEX<TAB>NUMBER<TAB>TEXT" (UTF-8; tabs and newlines of the
  // texts are not accepted by `sim add`'s caller's shell line anyway, and are dropped here).
  void Load() {
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("present ", 0) == 0) {
        present_ = line.substr(8) != "0";
        continue;
      }
      const size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
      uint32_t index = 0;
      if (t2 == std::string::npos || !ParseU32(line.substr(0, t1), &index)) continue;
      book_[index] = {base::Utf8ToUtf16(line.substr(t1 + 1, t2 - t1 - 1)), base::Utf8ToUtf16(line.substr(t2 + 1))};
    }
  }

  static std::string Clean(const std::u16string& text) {
    std::string s = base::Utf16ToUtf8(text);
    for (char& c : s)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
  }

  bool Save() const {
    std::ostringstream out;
    out << "present " << (present_ ? 1 : 0) << "\n";
    for (const auto& [i, e] : book_) out << i << '\t' << Clean(e.number) << '\t' << Clean(e.text) << "\n";
    const std::string temporary = file_ + ".new";
    {
      std::ofstream f(temporary, std::ios::trunc);
      if (!(f << out.str()) || !f.flush()) return false;
    }
    return std::rename(temporary.c_str(), file_.c_str()) == 0;
  }

  DeviceCore& core_;
  std::string file_;
  bool present_ = true;
  std::map<uint32_t, SimEntry> book_;
  std::set<uint32_t> watchers_;  // processes told of changes
};

}  // namespace

void InstallSimArea(DeviceCore& core) {
  SimArea& area = core.Keep<SimArea>(core);
  core.Serve(area, &SimArea::OnStatus);
  core.Serve(area, &SimArea::OnRead);
  core.Serve(area, &SimArea::OnWatch);
  core.AddCommand({"sim", {"add INDEX NUMBER TEXT", "delete INDEX", "clear", "absent", "present"},
                   "the SIM card's phone book (indexes from 1, gaps allowed) and whether the card is in"},
                  area, &SimArea::Sim);
}

}  // namespace device
