// The phone program's stand-in (phone_program.h).
#include "device/phone_program.h"

#include <string>

#include "base/utf.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/profile.h"
#include "device/registry_store.h"
#include "device/telephony.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr uint32_t kWmEraseBackground = 0x0014, kWmKeyDown = 0x0100, kWmCommand = 0x0111;
// Talk and end carry the key codes of F3 and F4, so a window that gets F4 sees the same value as
// the end key.
constexpr uint32_t kVkF1 = 0x70, kVkF2 = 0x71, kVkTalk = 0x72, kVkEnd = 0x73;
constexpr uint32_t kAnswer = 1, kRefuse = 2;
constexpr uint32_t kMenuWorkerExStyle = 0x20000000;
constexpr uint32_t kGerman = 1031;
constexpr const char16_t* kPhoneImage = u"\\Windows\\cprog.exe";
constexpr const char16_t* kNotificationKey = u"ControlPanel\\Notifications\\Phone";
constexpr const char16_t* kSkinKey = u"Security\\Phone\\Skin";


}  // namespace

// The incoming text is written only when the registry has none, so a text already stored there is
// kept. The skin's "Enabled" value is written each time, so it always matches the `skin` argument.
PhoneProgram::PhoneProgram(DeviceCore& core, Telephony& telephony, bool skin)
    : core_(core), telephony_(telephony), skin_(skin) {
  // The phone's incoming text, as the phone program keeps it for the notifications.
  RegistryStore& reg = core.registry();
  RegValue v;
  if (reg.QueryValue(wire::RegistryRoot::CurrentUser, kNotificationKey, u"Default", &v) != 0) {
    std::u16string text = core.profile().locale == kGerman ? u"Telefon - Eingehender Anruf" : u"Phone - Incoming";
    reg.CreateKey(wire::RegistryRoot::CurrentUser, kNotificationKey, nullptr);
    reg.SetValue(wire::RegistryRoot::CurrentUser, kNotificationKey, u"Default", wire::RegistryType::Sz, TextData(text));
  }
  // Whether the phone program draws its incoming call over its skin window.
  reg.CreateKey(wire::RegistryRoot::LocalMachine, kSkinKey, nullptr);
  reg.SetValue(wire::RegistryRoot::LocalMachine, kSkinKey, u"Enabled", wire::RegistryType::Dword,
               DwordData(skin ? 1 : 0));
}

std::u16string PhoneProgram::IncomingTitle() const {
  return core_.profile().locale == kGerman ? u"Telefon - Eingehender Anruf..." : u"Phone - Incoming...";
}

std::u16string PhoneProgram::TitleWord() const { return core_.profile().locale == kGerman ? u"Telefon" : u"Phone"; }

void PhoneProgram::EnsureProcess() {
  const ProcessRecord* p = process_ ? core_.processes().Find(process_) : nullptr;
  if (p && p->running && core_.windows().Find(menuWorker_)) return;
  process_ = core_.processes().StartStandIn(kPhoneImage, u"");
  menuWorker_ = MakeWindow(u"menu_worker", u"", kMenuWorkerExStyle, 0);
  softKeyBar_ = MakeWindow(u"MS_SOFTKEY_CE_1.0", u"", 0, 0);
  // The skin window starts hidden; CallsChanged shows it when a call comes in.
  skinWindow_ = skin_ ? MakeWindow(u"Dialog_Skin", u"", 0, 0) : 0;
  bool wasVisible = false;
  if (skinWindow_) core_.windows().Show(skinWindow_, wire::ShowCommand::Hide, &wasVisible);
  incoming_ = phoneDialog_ = 0;
  phoneDialogChildren_.clear();
}

// Children go through Create under their parent and are marked as stubs by hand, while top-level
// windows come from CreateStub. Both then belong to process_ and get the same message handler.
uint32_t PhoneProgram::MakeWindow(const std::u16string& cls, const std::u16string& title, uint32_t exStyle,
                                  uint32_t parent) {
  WindowServer& ws = core_.windows();
  uint32_t hwnd = 0;
  if (parent) {
    hwnd = ws.Create(process_, 0, cls, title, 0, exStyle, 0, 0, 0, 0, parent);
    ws.Find(hwnd)->stub = true;
  } else {
    hwnd = ws.CreateStub(cls, title, exStyle, true);
  }
  ws.Find(hwnd)->process = process_;
  // Messages are only queued here. Handling one may end a call and close the very window it was
  // sent to, so that waits for Turn.
  ws.SetStandIn(hwnd, [this, hwnd](uint32_t msg, uint32_t wParam, int32_t lParam) {
    pending_.push_back({hwnd, msg, wParam, lParam});
  });
  return hwnd;
}

void PhoneProgram::CallsChanged() {
  WindowServer& ws = core_.windows();
  PhoneCall* offered = telephony_.Offered();
  // Looking the window up, rather than testing the handle, makes repeated calls for the same
  // offered call harmless and brings the dialog back if its window has gone.
  if (offered && !ws.Find(incoming_)) {
    EnsureProcess();
    incoming_ = MakeWindow(u"Dialog", IncomingTitle(), 0, 0);
    ws.SetForeground(incoming_);
    // A skinned phone paints its skin over the call: it comes to the front and is drawn.
    if (ws.Find(skinWindow_)) {
      bool wasVisible = false;
      ws.Show(skinWindow_, wire::ShowCommand::Show, &wasVisible);
      ws.SetForeground(skinWindow_);
      ws.Notify(skinWindow_, kWmEraseBackground, 0, 0);
    }
  } else if (!offered && incoming_) {
    ws.Destroy(incoming_);
    incoming_ = 0;
  }
  bool inCall = false;
  const PhoneCall* shown = nullptr;
  for (const PhoneCall& c : telephony_.calls()) {
    // Only voice calls open the phone dialog.
    if (c.mediaMode != kMediaVoice) continue;
    if (c.state == kCallConnected || c.state == kCallDialing || c.state == kCallOnHold) {
      inCall = true;
      // The first dialled, held or connected call is taken, but a connected one replaces it: with
      // call A on hold and call B connected, B's name and number are shown.
      if (!shown || c.state == kCallConnected) shown = &c;
    }
  }
  if (inCall && !ws.Find(phoneDialog_)) {
    EnsureProcess();
    phoneDialog_ = MakeWindow(u"Dialog", TitleWord(), 0, 0);
    phoneDialogChildren_ = {MakeWindow(u"MS_PHONE_CALLERIDINFO", shown->name + u"\r\n" + shown->number, 0, phoneDialog_),
                            MakeWindow(u"MS_PHONE_ELAPSEDTIME", u"0:00", 0, phoneDialog_)};
  } else if (!telephony_.AnyCall() && phoneDialog_) {
    // The phone dialog stays while any call is left, also from one call to the next.
    for (uint32_t child : phoneDialogChildren_) ws.Destroy(child);
    phoneDialogChildren_.clear();
    ws.Destroy(phoneDialog_);
    phoneDialog_ = 0;
  }
}

void PhoneProgram::SystemKey(uint32_t vk, bool down) {
  // Only the press counts; acting on the release too would run each key twice, and the second end
  // could hit the next call.
  if (down && (vk == kVkTalk || vk == kVkEnd)) keysDue_.push_back(vk);
}

void PhoneProgram::Turn() {
  // Both queues are swapped out before they are worked through, so whatever arrives during the
  // handling waits for the next turn and cannot disturb the loops. Window messages come before the
  // phone's keys.
  std::vector<Command> due;
  due.swap(pending_);
  for (const Command& c : due) Handle(c);
  std::vector<uint32_t> keys;
  keys.swap(keysDue_);
  for (uint32_t vk : keys) {
    if (vk == kVkTalk) {
      if (telephony_.Answer()) Trace("talk: answer");
    } else {
      EndKey();
    }
  }
}

// Other command numbers, such as the 0xC001 that may surround a soft key, match neither branch and
// do nothing.
void PhoneProgram::SoftKey(uint32_t command) {
  if (command == kAnswer) {
    if (telephony_.Offered() && telephony_.Answer()) Trace("soft key 1: answer");
  } else if (command == kRefuse) {
    if (telephony_.Offered()) {
      telephony_.Reject();
      Trace("soft key 2: ignore");
    } else if (telephony_.End()) {
      Trace("soft key 2: end");
    }
  }
}

// The current call ends; in call waiting the waiting call is answered after it.
void PhoneProgram::EndKey() {
  // With no connected call, the end key can only refuse an offered one.
  PhoneCall* connected = telephony_.Connected();
  if (!connected) {
    if (telephony_.Offered() && telephony_.Reject()) Trace("end: ignore");
    return;
  }
  // The connected call is ended by its handle first; only then is the waiting call, if there is
  // one, answered.
  telephony_.End(connected->handle);
  Trace("end: end");
  if (telephony_.Offered() && telephony_.Answer()) Trace("end: answer the waiting call");
}

// Messages are matched against the current handles, so one queued for a dialog that was closed in
// the meantime finds no match once the handle is 0, and is dropped.
void PhoneProgram::Handle(const Command& c) {
  if (c.hwnd == menuWorker_ && c.msg == kWmCommand) {
    // The command number is the low word of wParam: 0x00010002 counts as soft key 2.
    SoftKey(c.wParam & 0xFFFF);
    return;
  }
  if (c.msg != kWmKeyDown) return;
  if (c.hwnd == incoming_) {
    if (c.wParam == kVkF1 || c.wParam == kVkTalk) {
      if (telephony_.Answer()) Trace("incoming key: answer");
    } else if (c.wParam == kVkF2 || c.wParam == kVkEnd) {
      if (telephony_.Reject()) Trace("incoming key: ignore");
    }
  } else if (c.hwnd == phoneDialog_ && c.wParam == kVkEnd) {
    EndKey();
  }
}

void PhoneProgram::Trace(const std::string& text) {
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "phone";
  e.from = "cprog.exe";
  e.text = text;
  core_.journal().Add(e);
}

}  // namespace device
