// The device's message trace: a ring of typed entries (posts, sends, replies,
// drops, program starts, and kinds that areas add), dumped by `ctl trace dump`.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace device {

struct JournalEntry {
  uint64_t seq = 0;
  uint32_t tick = 0;
  std::string kind;  // post, send, reply, drop, start, exit, msgbox, ...
  std::string from;  // sender program (file name) or "device"
  std::string to;    // target: class "title" 0xHWND, or a program path
  uint32_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
  std::string text;  // kinds without a message: their fields as text
  bool hasMessage = false;
};

class Journal {
 public:
  static constexpr size_t kCapacity = 20000;
  void Add(JournalEntry entry);
  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void Clear();
  // One line per entry: time, kind, from, to, 0x%04X message, wParam, lParam (or the text).
  std::vector<std::string> Dump(uint64_t sinceSeq, const std::string& kind) const;
  const std::deque<JournalEntry>& entries() const { return entries_; }
  uint64_t lastSeq() const { return nextSeq_ - 1; }
  static std::string Format(const JournalEntry& e);

 private:
  bool enabled_ = true;
  uint64_t nextSeq_ = 1;
  std::deque<JournalEntry> entries_;
};

}  // namespace device
