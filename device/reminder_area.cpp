// The phone's reminders and the shell's notification bubble.
//
// A reminder that comes is what the phone's calendar makes of it: a sub-key of HKCU
// System\State\Shell\Reminders with its "Description", "Location" and "Time" (a FILETIME of
// local time), the key's "Active" set to its subject (which the system watches), and a shell
// notification of the reminders' class under HKLM System\State\Shell\Notifications. The
// notification bubble "WinCENotify" (a device window, class and title, topmost, hidden while
// nothing shows) then shows it as a pop-up when the class's Options has its pop-up bit (3):
// the bubble becomes visible and gets WM_NOTIFY. Without the bit the reminder comes
// silently. The bubble closes on WM_COMMAND(8203, 0xF000). Each reminder is in the trace
// (kind "reminder": "N shown" or "N silent").
//
// The five notification classes' Options start as a phone's do, with the pop-up bit set
// (written only where missing).
//
//   reminder add SUBJECT [--location TEXT]   a reminder comes now; answers its number
//   reminder clear                           every reminder and its notification goes
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/registry_store.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr wire::RegistryRoot HKCU = wire::RegistryRoot::CurrentUser;
constexpr wire::RegistryRoot HKLM = wire::RegistryRoot::LocalMachine;
constexpr const char16_t* kRemindersKey = u"System\\State\\Shell\\Reminders";
constexpr const char16_t* kReminderClass = u"{15F11F90-8A5F-454c-89FC-BA9B7AAB0CAD}";
constexpr const char16_t* kNotificationsKey = u"System\\State\\Shell\\Notifications";
constexpr const char16_t* kClassOptionsKey = u"ControlPanel\\Notifications";
constexpr const char16_t* kBubble = u"WinCENotify";
// The classes whose pop-ups the system switches while locked: reminders, SMS, MMS, e-mail, calls.
constexpr const char16_t* kClasses[] = {
    kReminderClass,
    u"{A877D65B-239C-47a7-9304-0D347F580408}",
    u"{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}",
    u"{A877D65A-239C-47a7-9304-0D347F580408}",
    u"{A877D660-239C-47a7-9304-0D347F580408}",
};
constexpr uint32_t kPopupBit = 0x8;
constexpr uint32_t kDefaultOptions = 0x9;  // a sound and the pop-up
constexpr uint32_t kExStyleTopmost = 0x8;
constexpr uint32_t kWmNotify = 0x004E, kWmCommand = 0x0111;
constexpr uint32_t kBubbleCloseCommand = 8203, kBubbleCloseLParam = 0xF000;

std::vector<uint8_t> TextData(const std::string& text) {
  std::vector<uint8_t> out;
  for (char16_t c : base::Utf8ToUtf16(text)) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.insert(out.end(), {0, 0});
  return out;
}

std::vector<uint8_t> FiletimeData(int64_t msSince1601) {
  uint64_t ft = static_cast<uint64_t>(msSince1601) * 10000u;
  std::vector<uint8_t> out(8);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(ft >> (8 * i));
  return out;
}

class ReminderArea {
 public:
  explicit ReminderArea(DeviceCore& core) : core_(core), store_(core.registry()) {
    for (const char16_t* cls : kClasses) {
      std::u16string key = ClassKey(cls);
      if (store_.QueryValue(HKCU, key, u"Options", nullptr) == 0) continue;
      store_.CreateKey(HKCU, key, nullptr);
      store_.SetValue(HKCU, key, u"Options", wire::RegistryType::Dword, DwordData(kDefaultOptions));
    }
    WindowServer& ws = core_.windows();
    bubble_ = ws.CreateStub(kBubble, kBubble, kExStyleTopmost, false);
    ws.SetStandIn(bubble_, [this](uint32_t msg, uint32_t wParam, int32_t lParam) {
      if (msg == kWmCommand && (wParam & 0xFFFF) == kBubbleCloseCommand && lParam == kBubbleCloseLParam)
        closing_ = true;
    });
  }

  CtlResult Reminder(const Args& a) {
    if (a[1] == "clear") return Clear();
    std::string location;
    for (size_t i = 3; i + 1 < a.size(); i += 2) {
      if (a[i] != "--location") return CtlResult::Usage("unknown option " + a[i]);
      location = a[i + 1];
    }
    if (a.size() % 2 == 0) return CtlResult::Usage("--location takes a TEXT");
    return Add(a[2], location);
  }

  // A close the bubble took is carried out after its delivery.
  void Turn() {
    if (!closing_) return;
    closing_ = false;
    bool was = false;
    core_.windows().Show(bubble_, wire::ShowCommand::Hide, &was);
  }

 private:
  static std::u16string ClassKey(const char16_t* cls) { return std::u16string(kClassOptionsKey) + u"\\" + cls; }

  CtlResult Add(const std::string& subject, const std::string& location) {
    uint32_t number = NextNumber();
    std::u16string id = base::Utf8ToUtf16(std::to_string(number));
    std::u16string key = std::u16string(kRemindersKey) + u"\\" + id;
    store_.CreateKey(HKCU, key, nullptr);
    store_.SetValue(HKCU, key, u"Description", wire::RegistryType::Sz, TextData(subject));
    store_.SetValue(HKCU, key, u"Location", wire::RegistryType::Sz, TextData(location));
    store_.SetValue(HKCU, key, u"Time", wire::RegistryType::Binary, FiletimeData(core_.LocalWallMs()));
    std::u16string shown = std::u16string(kNotificationsKey) + u"\\" + kReminderClass + u"\\" + id;
    store_.CreateKey(HKLM, shown, nullptr);
    store_.SetValue(HKLM, shown, u"Title", wire::RegistryType::Sz, TextData(subject));
    // "Active" last: the watchers of the reminders find the reminder's key there.
    store_.SetValue(HKCU, kRemindersKey, u"Active", wire::RegistryType::Sz, TextData(subject));
    bool popup = PopupOn();
    if (popup) {
      bool was = false;
      core_.windows().Show(bubble_, wire::ShowCommand::ShowNoActivate, &was);
      core_.windows().Notify(bubble_, kWmNotify, number, 0);
    }
    Trace(std::to_string(number) + (popup ? " shown" : " silent"));
    return CtlResult::Ok(std::to_string(number));
  }

  CtlResult Clear() {
    std::u16string name;
    while (store_.EnumKey(HKCU, kRemindersKey, 0, &name) == 0)
      store_.DeleteKey(HKCU, std::u16string(kRemindersKey) + u"\\" + name);
    store_.DeleteKey(HKLM, std::u16string(kNotificationsKey) + u"\\" + kReminderClass);
    if (store_.OpenKey(HKCU, kRemindersKey) == 0)
      store_.SetValue(HKCU, kRemindersKey, u"Active", wire::RegistryType::Sz, TextData(""));
    bool was = false;
    core_.windows().Show(bubble_, wire::ShowCommand::Hide, &was);
    Trace("clear");
    return CtlResult::Ok();
  }

  // One more than the highest number among the reminders there are (they outlive a restart).
  uint32_t NextNumber() const {
    uint32_t highest = 0;
    std::u16string name;
    for (uint32_t i = 0; store_.EnumKey(HKCU, kRemindersKey, i, &name) == 0; ++i) {
      uint32_t n = 0;
      for (char16_t c : name) n = (c >= u'0' && c <= u'9') ? n * 10 + (c - u'0') : 0;
      if (n > highest) highest = n;
    }
    return highest + 1;
  }

  bool PopupOn() const {
    RegValue v;
    uint32_t options = 0;
    if (store_.QueryValue(HKCU, ClassKey(kReminderClass), u"Options", &v) != 0 || !DwordOf(v, &options)) return false;
    return (options & kPopupBit) != 0;
  }

  void Trace(const std::string& text) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "reminder";
    e.from = "device";
    e.text = text;
    core_.journal().Add(e);
  }

  DeviceCore& core_;
  RegistryStore& store_;
  uint32_t bubble_ = 0;
  bool closing_ = false;
};

}  // namespace

void InstallReminderArea(DeviceCore& core) {
  ReminderArea& area = core.Keep<ReminderArea>(core);
  core.AddCommand({"reminder",
                   {"add SUBJECT [--location TEXT]", "clear"},
                   "a reminder comes now (its record, the shell's notification, the bubble's pop-up when the "
                   "reminders' Options has bit 3); every reminder goes"},
                  area, &ReminderArea::Reminder);
  core.OnTurn([&area] { area.Turn(); });
}

}  // namespace device
