// The message stores' file.
#include "device/message_store.h"

#include <fstream>
#include <sstream>

#include "device/store_lines.h"

namespace device {
namespace {

// Turns the message stores into tab-separated lines and back, and looks up stores and messages in
// memory. Loading passes each line that isn't blank to ReadLine, which fills a separate
// MessageStores that replaces the caller's only after the last line has been read. Saving writes
// each store's line ahead of its messages' lines, because a message line doesn't name its store.
bool ReadLine(const std::vector<std::string>& f, MessageStores* stores) {
  if (f[0] == "next" && f.size() == 3) return ToU32(f[1], &stores->nextMessage) && ToU32(f[2], &stores->nextStore);
  if (f[0] == "voicemail" && f.size() == 2) return ToU32(f[1], &stores->voiceMail);
  if (f[0] == "store" && f.size() == 3) {
    MessageStore s;
    s.name = Unescape(f[2]);
    stores->stores.push_back(std::move(s));
    return ToU32(f[1], &stores->stores.back().id);
  }
  if (f[0] == "message" && f.size() == 10) {
    // A message goes to the store line read last, so one that comes before any store line makes
    // the file unreadable.
    if (stores->stores.empty()) return false;
    wire::StoredMessage m;
    uint32_t hasAddress = 0;
    if (!ToU32(f[1], &m.id) || !ToU64(f[2], &m.deliveryTime) || !ToU32(f[3], &m.flags) || !ToU32(f[4], &hasAddress))
      return false;
    m.sender = Unescape(f[5]);
    // A missing address and an empty one are both saved as an empty field; only the flag before it
    // tells them apart.
    if (hasAddress) m.address = Unescape(f[6]);
    m.subject = Unescape(f[7]);
    m.body = Unescape(f[8]);
    if (!f[9].empty()) return false;  // the line's closing tab
    stores->stores.back().inbox.push_back(std::move(m));
    return true;
  }
  return false;
}

}  // namespace

MessageStores NewMessageStores() {
  MessageStores s;
  // Counting starts at 1, so SMS gets id 1 and MMS 2, and nextStore is left at 3.
  s.stores.push_back({s.nextStore++, u"SMS", {}});
  s.stores.push_back({s.nextStore++, u"MMS", {}});
  return s;
}

bool LoadMessageStores(const std::string& file, MessageStores* stores, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *stores = NewMessageStores();
    return true;
  }
  MessageStores read;
  read.stores.clear();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Blank lines are passed over but still counted, so the number in *error is the line's place
    // in the file.
    if (line.empty()) continue;
    if (!ReadLine(SplitTabs(line), &read)) {
      *stores = NewMessageStores();
      *error = "line " + std::to_string(number) + " of the message stores' file cannot be read";
      return false;
    }
  }
  *stores = std::move(read);
  return true;
}

bool SaveMessageStores(const std::string& file, const MessageStores& stores) {
  std::ostringstream out;
  out << "next\t" << stores.nextMessage << '\t' << stores.nextStore << "\nvoicemail\t" << stores.voiceMail << "\n";
  for (const auto& s : stores.stores) {
    out << "store\t" << s.id << '\t' << Escape(s.name) << "\n";
    for (const auto& m : s.inbox)
      out << "message\t" << m.id << '\t' << m.deliveryTime << '\t' << m.flags << '\t' << (m.address ? 1 : 0) << '\t'
          << Escape(m.sender) << '\t' << Escape(m.address.value_or(u"")) << '\t' << Escape(m.subject) << '\t'
          << Escape(m.body) << "\t\n";
  }
  return ReplaceStoreFile(file, out.str());
}

MessageStore* FindStore(MessageStores& stores, const std::u16string& name) {
  for (auto& s : stores.stores)
    if (s.name == name) return &s;
  return nullptr;
}

// Both pointers lead into the stores' vectors, so adding or removing a store or message can leave
// them dangling. When nothing matches, *store is left as it was.
wire::StoredMessage* FindMessage(MessageStores& stores, uint32_t id, MessageStore** store) {
  for (auto& s : stores.stores)
    for (auto& m : s.inbox)
      if (m.id == id) {
        if (store) *store = &s;
        return &m;
      }
  return nullptr;
}

uint32_t UnreadCount(const MessageStore& store) {
  uint32_t n = 0;
  for (const auto& m : store.inbox)
    if ((m.flags & kMessageRead) == 0) ++n;
  return n;
}

}  // namespace device
