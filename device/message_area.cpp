// The phone's message stores: the SMS store, the MMS store and the e-mail accounts, each with
// its inbox, kept in the phone folder's file `messages`. Programs list the stores, read an
// inbox, set a message's flags (kept at once) and ask the messaging program to show one (its
// stand-in window comes forward; the trace has kind "message", "display ID").
//
// The system's unread counts follow the stores, as the phone's messaging service keeps them:
// HKCU System\State\Messages SMS\Unread, MMS\Unread, TotalEmail\Unread (all accounts) and
// VMail\Total\Unread "Count", and "Last Received Account" (the account of the newest e-mail).
// Each unread message has a shell notification of its class under HKLM
// System\State\Shell\Notifications (class\ID, "Title" the sender), gone once it is read.
//
//   sms FROM TEXT                       an SMS comes now; answers its number
//   mms FROM SUBJECT                    an MMS comes now; answers its number
//   mail ACCOUNT FROM SUBJECT [--email E]  an e-mail comes to the account now; its number
//   msg list                            every message, one a line
//   msg read ID [1|0]                   the read flag set (or cleared)
//   msg flag ID V                       the message's flags := V (bit 0 read, 0x10 attachment)
//   voicemail N                         N unread voice mails
//   store add|remove NAME               an e-mail account added or removed with its messages
#include <cstdio>
#include <optional>
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/local_time_text.h"
#include "device/message_store.h"
#include "device/registry_store.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr wire::RegistryRoot HKCU = wire::RegistryRoot::CurrentUser;
constexpr wire::RegistryRoot HKLM = wire::RegistryRoot::LocalMachine;
constexpr const char16_t* kMessagesKey = u"System\\State\\Messages";
constexpr const char16_t* kNotificationsKey = u"System\\State\\Shell\\Notifications";
constexpr const char16_t* kSmsClass = u"{A877D65B-239C-47a7-9304-0D347F580408}";
constexpr const char16_t* kMmsClass = u"{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}";
constexpr const char16_t* kEmailClass = u"{A877D65A-239C-47a7-9304-0D347F580408}";
constexpr const char16_t* kMessagingClass = u"MessagingWindow";

std::vector<uint8_t> DwordData(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> TextData(const std::u16string& text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.insert(out.end(), {0, 0});
  return out;
}

std::string Quoted(const std::u16string& text) { return "\"" + base::Utf16ToUtf8(text) + "\""; }

const char16_t* ClassOf(const std::u16string& store) {
  return store == u"SMS" ? kSmsClass : store == u"MMS" ? kMmsClass : kEmailClass;
}

class MessageArea {
 public:
  explicit MessageArea(DeviceCore& core) : core_(core), file_(core.folder().root + "/messages") {
    std::string error;
    if (!LoadMessageStores(file_, &stores_, &error)) loadError_ = error;
    messaging_ = core_.windows().CreateStub(kMessagingClass, u"Messaging", 0, false);
    UpdateShellValues();
  }

  wire::MessageStoresAnswer OnStores(Session&, const wire::MessageStoresRequest&) {
    wire::MessageStoresAnswer a;
    for (const auto& s : stores_.stores) a.stores.push_back({s.id, s.name});
    return a;
  }

  wire::MessageInboxAnswer OnInbox(Session&, const wire::MessageInboxRequest& r) {
    for (const auto& s : stores_.stores)
      if (s.id == r.store) return {true, s.inbox};
    return {};
  }

  wire::MessageFlagsAnswer OnFlags(Session&, const wire::MessageFlagsRequest& r) {
    MessageStore* store = nullptr;
    wire::StoredMessage* m = FindMessage(stores_, r.message, &store);
    if (!m) return {false};
    m->flags = r.flags;
    Changed(*store, *m);
    return {true};
  }

  wire::MessageDisplayAnswer OnDisplay(Session&, const wire::MessageDisplayRequest& r) {
    if (!FindMessage(stores_, r.message, nullptr)) return {false};
    bool was = false;
    core_.windows().Show(messaging_, wire::ShowCommand::Show, &was);
    core_.windows().SetForeground(messaging_);
    Trace("display " + std::to_string(r.message));
    return {true};
  }

  CtlResult Sms(const Args& a) {
    if (a.size() != 3) return CtlResult::Usage();
    return Arrive(u"SMS", a[1], std::nullopt, a[2]);
  }

  CtlResult Mms(const Args& a) {
    if (a.size() != 3) return CtlResult::Usage();
    return Arrive(u"MMS", a[1], std::nullopt, a[2]);
  }

  CtlResult Mail(const Args& a) {
    if (a.size() != 4 && !(a.size() == 6 && a[4] == "--email")) return CtlResult::Usage();
    std::u16string account = base::Utf8ToUtf16(a[1]);
    if (account == u"SMS" || account == u"MMS") return CtlResult::Error("SMS and MMS are not e-mail accounts");
    std::optional<std::u16string> address;
    if (a.size() == 6) address = base::Utf8ToUtf16(a[5]);
    return Arrive(account, a[2], address, a[3]);
  }

  CtlResult Msg(const Args& a) {
    if (a.size() == 2 && a[1] == "list") return List();
    uint32_t id = 0, value = 0;
    if (a.size() < 3 || !ParseCount(a[2], &id)) return CtlResult::Usage();
    MessageStore* store = nullptr;
    wire::StoredMessage* m = FindMessage(stores_, id, &store);
    if (a[1] == "read" && (a.size() == 3 || (a.size() == 4 && (a[3] == "0" || a[3] == "1")))) {
      if (!m) return CtlResult::Error("no message " + a[2]);
      const bool read = a.size() == 3 || a[3] == "1";
      m->flags = read ? (m->flags | kMessageRead) : (m->flags & ~kMessageRead);
      return Changed(*store, *m);
    }
    if (a[1] == "flag" && a.size() == 4 && ParseU32(a[3], &value)) {
      if (!m) return CtlResult::Error("no message " + a[2]);
      m->flags = value;
      return Changed(*store, *m);
    }
    return CtlResult::Usage();
  }

  CtlResult VoiceMail(const Args& a) {
    uint32_t n = 0;
    if (a.size() != 2 || !ParseCount(a[1], &n)) return CtlResult::Usage();
    stores_.voiceMail = n;
    return Saved(CtlResult::Ok());
  }

  CtlResult Store(const Args& a) {
    if (a.size() != 3 || (a[1] != "add" && a[1] != "remove")) return CtlResult::Usage();
    std::u16string name = base::Utf8ToUtf16(a[2]);
    if (name.empty()) return CtlResult::Error("a store needs a name");
    if (name == u"SMS" || name == u"MMS") return CtlResult::Error("the SMS and MMS stores are the phone's own");
    MessageStore* s = FindStore(stores_, name);
    if (a[1] == "add") {
      if (s) return CtlResult::Error("the store " + a[2] + " is there already");
      stores_.stores.push_back({stores_.nextStore++, name, {}});
      return Saved(CtlResult::Ok());
    }
    if (!s) return CtlResult::Error("no store " + a[2]);
    for (const auto& m : s->inbox) DropNotification(*s, m.id);
    stores_.stores.erase(stores_.stores.begin() + (s - stores_.stores.data()));
    return Saved(CtlResult::Ok());
  }

  // A load error stops every command but the ones that make the stores new again.
  bool Loaded(CtlResult* refusal) const {
    if (loadError_.empty()) return true;
    *refusal = CtlResult::Error(loadError_);
    return false;
  }

 private:
  CtlResult Arrive(const std::u16string& storeName, const std::string& from,
                   const std::optional<std::u16string>& address, const std::string& subject) {
    MessageStore* s = FindStore(stores_, storeName);
    if (!s) return CtlResult::Error("no store " + base::Utf16ToUtf8(storeName) + "; `store add` makes one");
    wire::StoredMessage m;
    m.id = stores_.nextMessage++;
    m.sender = base::Utf8ToUtf16(from);
    m.address = address;
    m.subject = base::Utf8ToUtf16(subject);
    m.body = m.subject;
    m.deliveryTime = static_cast<uint64_t>(core_.UtcWallMs()) * 10000u;
    // Messages that come within one clock step still come in order.
    if (!s->inbox.empty() && m.deliveryTime <= s->inbox.back().deliveryTime) m.deliveryTime = s->inbox.back().deliveryTime + 1;
    s->inbox.push_back(m);
    if (storeName != u"SMS" && storeName != u"MMS")
      core_.registry().SetValue(HKCU, kMessagesKey, u"Last Received Account", wire::RegistryType::Sz,
                                TextData(storeName));
    ShowNotification(*s, m);
    Trace("new " + std::to_string(m.id) + " " + base::Utf16ToUtf8(storeName));
    return Saved(CtlResult::Ok(std::to_string(m.id)));
  }

  CtlResult Changed(const MessageStore& s, const wire::StoredMessage& m) {
    if (m.flags & kMessageRead) DropNotification(s, m.id);
    else ShowNotification(s, m);
    return Saved(CtlResult::Ok());
  }

  CtlResult List() const {
    std::string out;
    for (const auto& s : stores_.stores)
      for (const auto& m : s.inbox) {
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%X", m.flags);
        out += std::to_string(m.id) + " " + Quoted(s.name) + " flags=" + flags +
               " utc=" + IsoText(static_cast<int64_t>(m.deliveryTime / 10000)) + " from=" + Quoted(m.sender) +
               (m.address ? " <" + base::Utf16ToUtf8(*m.address) + ">" : "") + " " + Quoted(m.subject) + "\n";
      }
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  // A file that could not be read is never written over.
  CtlResult Saved(CtlResult result) {
    if (!loadError_.empty()) return CtlResult::Error(loadError_);
    UpdateShellValues();
    if (!SaveMessageStores(file_, stores_)) return CtlResult::Error("the message stores' file cannot be written");
    return result;
  }

  void ShowNotification(const MessageStore& s, const wire::StoredMessage& m) {
    if (m.flags & kMessageRead) return;
    std::u16string key = NotificationKey(s, m.id);
    core_.registry().CreateKey(HKLM, key, nullptr);
    core_.registry().SetValue(HKLM, key, u"Title", wire::RegistryType::Sz, TextData(m.sender));
  }

  void DropNotification(const MessageStore& s, uint32_t id) { core_.registry().DeleteKey(HKLM, NotificationKey(s, id)); }

  static std::u16string NotificationKey(const MessageStore& s, uint32_t id) {
    return std::u16string(kNotificationsKey) + u"\\" + ClassOf(s.name) + u"\\" +
           base::Utf8ToUtf16(std::to_string(id));
  }

  // The counts written only when they change, so that watchers of them hear of real changes.
  void UpdateShellValues() {
    uint32_t email = 0;
    for (const auto& s : stores_.stores)
      if (s.name != u"SMS" && s.name != u"MMS") email += UnreadCount(s);
    const MessageStore* sms = FindStore(stores_, u"SMS");
    const MessageStore* mms = FindStore(stores_, u"MMS");
    SetCount(u"SMS\\Unread", sms ? UnreadCount(*sms) : 0);
    SetCount(u"MMS\\Unread", mms ? UnreadCount(*mms) : 0);
    SetCount(u"TotalEmail\\Unread", email);
    SetCount(u"VMail\\Total\\Unread", stores_.voiceMail);
  }

  void SetCount(const char16_t* sub, uint32_t count) {
    std::u16string key = std::u16string(kMessagesKey) + u"\\" + sub;
    RegValue now;
    std::vector<uint8_t> data = DwordData(count);
    core_.registry().CreateKey(HKCU, key, nullptr);
    if (core_.registry().QueryValue(HKCU, key, u"Count", &now) == 0 && now.data == data) return;
    core_.registry().SetValue(HKCU, key, u"Count", wire::RegistryType::Dword, std::move(data));
  }

  void Trace(const std::string& text) {
    JournalEntry j;
    j.tick = core_.Tick();
    j.kind = "message";
    j.from = "device";
    j.text = text;
    core_.journal().Add(j);
  }

  DeviceCore& core_;
  std::string file_;
  std::string loadError_;
  MessageStores stores_;
  uint32_t messaging_ = 0;
};

}  // namespace

void InstallMessageArea(DeviceCore& core) {
  MessageArea& area = core.Keep<MessageArea>(core);
  core.Serve(area, &MessageArea::OnStores);
  core.Serve(area, &MessageArea::OnInbox);
  core.Serve(area, &MessageArea::OnFlags);
  core.Serve(area, &MessageArea::OnDisplay);
  auto guarded = [&area](CtlResult (MessageArea::*command)(const Args&)) {
    return [&area, command](const Args& a) {
      CtlResult refusal;
      return area.Loaded(&refusal) ? (area.*command)(a) : refusal;
    };
  };
  core.AddCommand({"sms", {"FROM TEXT"}, "an SMS comes now (answers its number)"}, guarded(&MessageArea::Sms));
  core.AddCommand({"mms", {"FROM SUBJECT"}, "an MMS comes now (answers its number)"}, guarded(&MessageArea::Mms));
  core.AddCommand({"mail", {"ACCOUNT FROM SUBJECT [--email E]"}, "an e-mail comes to the account now (its number)"},
                  guarded(&MessageArea::Mail));
  core.AddCommand({"msg", {"list", "read ID [1|0]", "flag ID V"}, "the stores' messages and their flags"},
                  guarded(&MessageArea::Msg));
  core.AddCommand({"voicemail", {"N"}, "the count of unread voice mails"}, guarded(&MessageArea::VoiceMail));
  core.AddCommand({"store", {"add NAME", "remove NAME"}, "an e-mail account's message store added or removed"},
                  guarded(&MessageArea::Store));
}

}  // namespace device
