// The trace ring and its text form.
#include "device/journal.h"

#include <cstdio>

namespace device {

// Keeps the newest trace entries and turns them into text. Add numbers each entry and drops the
// oldest beyond kCapacity; Dump picks by number and kind, and Format writes the line.
void Journal::Add(JournalEntry entry) {
  if (!enabled_) return;
  entry.seq = nextSeq_++;
  entries_.push_back(std::move(entry));
  if (entries_.size() > kCapacity) entries_.pop_front();
}

// Numbering goes on from nextSeq_, so a sinceSeq taken before the clearing stays usable.
void Journal::Clear() { entries_.clear(); }

std::string Journal::Format(const JournalEntry& e) {
  char head[64];
  std::snprintf(head, sizeof head, "%llu %u ", static_cast<unsigned long long>(e.seq), e.tick);
  std::string line = head + e.kind + " " + (e.from.empty() ? "device" : e.from);
  if (!e.to.empty()) line += " " + e.to;
  if (e.hasMessage) {
    char m[64];
    std::snprintf(m, sizeof m, " 0x%04X 0x%X 0x%X", e.message, e.wParam, static_cast<uint32_t>(e.lParam));
    line += m;
  }
  if (!e.text.empty()) line += " " + e.text;
  return line;
}

std::vector<std::string> Journal::Dump(uint64_t sinceSeq, const std::string& kind) const {
  std::vector<std::string> lines;
  for (const auto& e : entries_) {
    // The bound is exclusive: 5 starts at entry 6.
    if (e.seq <= sinceSeq) continue;
    if (!kind.empty() && e.kind != kind) continue;
    lines.push_back(Format(e));
  }
  return lines;
}

}  // namespace device
