// The call log's file (call_log.h): a "next" line with the next record id, then a "call" line
// per record: id, start, end, then number, name, label and flags, each a presence mark (0 or
// 1) and its value.
#include "device/call_log.h"

#include <fstream>
#include <sstream>

#include "device/store_lines.h"

namespace device {
namespace {

// The mark tells an absent text from an empty one: "1" with an empty value gives an empty string,
// while "0" leaves *out untouched, so the record must come in fresh. A "0" with a value after it
// is refused.
bool ReadText(const std::string& mark, const std::string& value, std::optional<std::u16string>* out) {
  if (mark == "1") *out = Unescape(value);
  else if (mark != "0" || !value.empty()) return false;
  return true;
}

bool ReadRecord(const std::vector<std::string>& f, wire::CallLogRecord* r) {
  // Thirteen fields: the word, three numbers, four pairs of mark and value, and the empty one
  // after the tab that ends Save's lines. A line cut short fails here.
  if (f.size() != 13 || f[0] != "call" || !f[12].empty()) return false;
  if (!ToU32(f[1], &r->id) || !ToU64(f[2], &r->start) || !ToU64(f[3], &r->end)) return false;
  if (!ReadText(f[4], f[5], &r->number) || !ReadText(f[6], f[7], &r->name) || !ReadText(f[8], f[9], &r->label))
    return false;
  if (f[10] == "1") {
    uint32_t flags = 0;
    if (!ToU32(f[11], &flags)) return false;
    r->flags = flags;
  } else if (f[10] != "0" || !f[11].empty()) {
    return false;
  }
  return true;
}

void WriteText(std::ostream& out, const std::optional<std::u16string>& text) {
  out << '\t' << (text ? 1 : 0) << '\t' << (text ? Escape(*text) : "");
}

}  // namespace

CallLog::CallLog(std::string file) : file_(std::move(file)) {
  std::ifstream in(file_);
  if (!in) return;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitTabs(line);
    wire::CallLogRecord r;
    const bool read = (f.size() == 2 && f[0] == "next" && ToU32(f[1], &nextId_)) || ReadRecord(f, &r);
    if (!read) {
      // One bad line drops the records already read. The error set here makes Add and Clear return
      // before Save, which is what keeps the unreadable file as it is.
      records_.clear();
      error_ = "line " + std::to_string(number) + " of the call log's file cannot be read";
      return;
    }
    if (f[0] == "call") records_.push_back(std::move(r));
  }
}

bool CallLog::Add(wire::CallLogRecord record) {
  if (!error_.empty()) return false;
  // The counter is saved with the file and Clear leaves it alone, so a cleared log does not number
  // from 1 again: after records 1 and 2 and a clear, the next one is 3.
  record.id = nextId_++;
  records_.push_back(std::move(record));
  return Save();
}

bool CallLog::Clear() {
  if (!error_.empty()) return false;
  records_.clear();
  return Save();
}

bool CallLog::Save() {
  std::ostringstream out;
  out << "next\t" << nextId_ << "\n";
  for (const wire::CallLogRecord& r : records_) {
    out << "call\t" << r.id << '\t' << r.start << '\t' << r.end;
    WriteText(out, r.number);
    WriteText(out, r.name);
    WriteText(out, r.label);
    out << '\t' << (r.flags ? 1 : 0) << '\t' << (r.flags ? std::to_string(*r.flags) : "") << "\t\n";
  }
  return ReplaceStoreFile(file_, out.str());
}

}  // namespace device
