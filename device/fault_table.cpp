// The fault table and the `fault` control command.
#include "device/fault_table.h"

#include <algorithm>

#include "base/files/file_tree.h"
#include "base/utf.h"
#include "device/core.h"

namespace device {

// Offering a kind again changes nothing, so more than one caller may offer the same one.
void FaultTable::Offer(const std::string& kind) {
  if (std::find(kinds_.begin(), kinds_.end(), kind) == kinds_.end()) kinds_.push_back(kind);
}

bool FaultTable::Fails(const std::string& kind, const std::u16string& subject) {
  // Walks by reference so that the hit stays in the table. The first match in order of adding
  // takes it alone: with "*" added before a narrower pattern of the same kind, the narrower one
  // stays at 0 hits.
  for (Fault& f : faults_) {
    if (f.kind == kind && base::Glob(subject, f.pattern)) {
      ++f.hits;
      return true;
    }
  }
  return false;
}

// Only kinds already offered are accepted; *error is written only when the result is false.
bool FaultTable::Add(const std::string& kind, const std::string& pattern, std::string* error) {
  if (std::find(kinds_.begin(), kinds_.end(), kind) == kinds_.end()) {
    std::string known;
    for (const std::string& k : kinds_) known += (known.empty() ? "" : ", ") + k;
    *error = "unknown fault kind '" + kind + "' (" + known + ")";
    return false;
  }
  if (pattern.empty()) {
    *error = "a fault needs a PATTERN";
    return false;
  }
  // Converted once here, so that Fails can match UTF-16 subjects directly; List converts back.
  // Equal faults are not merged.
  faults_.push_back({kind, base::Utf8ToUtf16(pattern), 0});
  return true;
}

std::string FaultTable::List() const {
  std::string out;
  for (const Fault& f : faults_) {
    if (!out.empty()) out += '\n';
    out += f.kind + " " + base::Utf16ToUtf8(f.pattern) + " hits " + std::to_string(f.hits);
  }
  return out;
}

namespace {

class FaultCommand {
 public:
  explicit FaultCommand(FaultTable& table) : table_(table) {}
  CtlResult Fault(const Args& a) {
    if (a.size() == 2 && a[1] == "list") return CtlResult::Ok(table_.List());
    if (a.size() == 2 && a[1] == "clear") {
      table_.Clear();
      return CtlResult::Ok();
    }
    // The pattern is required: "fault add KIND" alone has three arguments and gets the usage
    // answer, so Add's own pattern error is left for an explicitly empty one.
    if (a.size() == 4 && a[1] == "add") {
      std::string error;
      return table_.Add(a[2], a[3], &error) ? CtlResult::Ok() : CtlResult::Error(error);
    }
    return CtlResult::Usage();
  }

 private:
  FaultTable& table_;
};

}  // namespace

FaultTable& DeviceFaults(DeviceCore& core) {
  // Later calls end here with the same table, so the command is added only once.
  if (FaultTable* table = core.Find<FaultTable>()) return *table;
  FaultTable& table = core.Keep<FaultTable>();
  // Made after the table, because the command object keeps a reference to it.
  FaultCommand& command = core.Keep<FaultCommand>(table);
  core.AddCommand({"fault",
                   {"add KIND PATTERN", "list", "clear"},
                   "faults the device plays until cleared (registry.write: a program's registry change whose name "
                   "matches PATTERN fails; tone.stuck: the tone driver never reports a buffer played by a program "
                   "matching PATTERN)"},
                  command, &FaultCommand::Fault);
  return table;
}

}  // namespace device
