// The phone's lines and calls (telephony.h).
#include "device/telephony.h"

#include <algorithm>
#include <cstdio>

#include "base/utf.h"
#include "device/call_log.h"
#include "device/journal.h"
#include "device/pim_contacts.h"
#include "device/process_table.h"
#include "device/registry_store.h"

namespace device {
namespace {

// These are message numbers of the Windows telephony API (TAPI), which programs compare against,
// so they cannot be renumbered.
constexpr uint32_t kLineCallInfo = 1, kLineCallState = 2, kLineReply = 12;
constexpr uint32_t kCallInfoCallerId = 0x8000;
constexpr uint32_t kPrivilegeNone = 1, kPrivilegeMonitor = 2, kPrivilegeOwner = 4;
// Errors have the top bit set, which keeps them apart from the request numbers that OnMakeCall and
// OnCallAction return in the same field.
constexpr uint32_t kErrBadDevice = 0x80000002, kErrCallUnavail = 0x80000007, kErrInvalAddress = 0x80000015,
                   kErrInvalApp = 0x80000016, kErrInvalCall = 0x80000018, kErrInvalCallState = 0x8000001C,
                   kErrInvalLine = 0x8000002B, kErrInvalPrivilege = 0x80000036, kErrReinit = 0x80000052;
// Only these two bits of the `Status` value belong to this code; WriteStateValues leaves the
// others as it finds them.
constexpr uint32_t kStatusOnHold = 0x4000, kStatusIncoming = 0x10000;
constexpr uint32_t kAddresses = 1;

constexpr wire::RegistryRoot HKLM = wire::RegistryRoot::LocalMachine;
constexpr wire::RegistryRoot HKCU = wire::RegistryRoot::CurrentUser;
constexpr const char16_t* kPhoneState = u"System\\State\\Phone";

std::string Hex(uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%X", v);
  return t;
}

// The phone names a caller found among the contacts (unless a name was given) and labels the
// number with its kind.
void NameFromContacts(DeviceCore& core, PhoneCall& call) {
  // Without a matching contact the call keeps its name and label. Otherwise the label's first
  // letter is raised if it is a to z, so a kind "mobile" is shown as "Mobile".
  std::u16string contact, kind;
  if (!FindContactByNumber(core, call.number, &contact, &kind)) return;
  if (call.name.empty()) call.name = contact;
  call.label = kind;
  if (!call.label.empty() && call.label[0] >= u'a' && call.label[0] <= u'z') call.label[0] -= u'a' - u'A';
}

}  // namespace

Telephony::Telephony(DeviceCore& core) : core_(core) { SetDevices(1, 1); }

void Telephony::SetDevices(uint32_t count, uint32_t voice) {
  devices_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    // The phone's own line carries voice and data; the others are modems.
    bool isVoice = i < voice;
    std::u16string name = isVoice ? (i == 0 ? u"Cellular Line" : u"Cellular Line " + base::Utf8ToUtf16(std::to_string(i + 1)))
                                  : u"Modem Line " + base::Utf8ToUtf16(std::to_string(i + 1));
    devices_.push_back({name, isVoice ? (kMediaVoice | kMediaData) : kMediaData});
  }
}

// ---- looking up ----

PhoneCall* Telephony::FindCall(uint32_t handle) {
  for (PhoneCall& c : calls_)
    if (c.handle == handle) return &c;
  return nullptr;
}

const PhoneCall* Telephony::Find(uint32_t handle) const {
  for (const PhoneCall& c : calls_)
    if (c.handle == handle) return &c;
  return nullptr;
}

// Searches from the back, so with several calls offering the latest one added is taken.
PhoneCall* Telephony::Offered() {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->state == kCallOffering) return &*it;
  return nullptr;
}

// Data calls are passed over, so Answer and Hold do not put a connected data call on hold to make
// room for a voice call.
PhoneCall* Telephony::Connected() {
  for (PhoneCall& c : calls_)
    if (c.state == kCallConnected && c.mediaMode == kMediaVoice) return &c;
  return nullptr;
}

// Any state but idle counts, so a busy or disconnected voice call still makes this true until it
// goes idle.
bool Telephony::AnyCall() const {
  for (const PhoneCall& c : calls_)
    if (c.state != kCallIdle && c.mediaMode == kMediaVoice) return true;
  return false;
}

const Telephony::Application* Telephony::AppOf(uint32_t app) const {
  for (const Application& a : apps_)
    if (a.id == app) return &a;
  return nullptr;
}

// A process can have several applications, as OnInitialize adds one at each request; this gives
// the earliest one.
const Telephony::Application* Telephony::AppOfProcess(uint32_t process) const {
  for (const Application& a : apps_)
    if (a.process == process) return &a;
  return nullptr;
}

// Falls back to "app" or "process" with the number when the application or its process is no
// longer known, so the result is not empty for want of a record.
std::string Telephony::ApplicationName(uint32_t app) const {
  const Application* a = AppOf(app);
  if (!a) return "app" + std::to_string(app);
  const ProcessRecord* p = core_.processes().Find(a->process);
  return p ? ProgramName(p->image) : "process" + std::to_string(a->process);
}

// The gate for requests on a call: a handle is good only if some application of the asking process
// is among the call's holders. An unknown handle and another program's call both give null, which
// the request methods answer with the same error.
PhoneCall* Telephony::HeldBy(Session& from, uint32_t handle) {
  PhoneCall* call = FindCall(handle);
  if (!call) return nullptr;
  for (const Application& a : apps_)
    if (a.process == from.processId && call->holders.count(a.id)) return call;
  return nullptr;
}

// ---- events ----

void Telephony::SendToApplication(uint32_t app, uint32_t device, uint32_t message, uint32_t instance, uint32_t p1,
                                  uint32_t p2, uint32_t p3) {
  // An event for an application that has shut down, or whose session is gone or closed, is dropped
  // silently. Replies still queued for such an application end here too.
  const Application* a = AppOf(app);
  if (!a) return;
  Session* s = core_.SessionOf(a->process);
  if (!s || s->closed) return;
  core_.SendEvent(*s, wire::LineEvent{app, device, message, instance, p1, p2, p3});
}

// Finds the line through which the application hears of the call: first any line on the call's
// device opened to monitor or own, then the line the application made the call on. The second
// search lets a program that opened its line with no privileges still follow its own outgoing
// call.
const Telephony::Line* Telephony::ListeningLine(uint32_t app, const PhoneCall& call) const {
  for (const Line& l : lines_)
    if (l.app == app && l.device == call.device && (l.privileges & (kPrivilegeMonitor | kPrivilegeOwner))) return &l;
  if (call.madeBy == app)
    for (const Line& l : lines_)
      if (l.handle == call.madeOnLine) return &l;
  return nullptr;
}

// Holding a call is not enough to get its events: a holder without a listening line, for instance
// after closing it, is skipped.
void Telephony::SendCallEvent(const PhoneCall& call, uint32_t message, uint32_t p1) {
  for (uint32_t app : call.holders) {
    const Line* line = ListeningLine(app, call);
    if (!line) continue;
    // The maker of a call is its owner whatever its line was opened with; others are owners only
    // through an owner line. The privilege is sent with state events alone, other messages carry
    // 0.
    uint32_t privilege = call.madeBy == app || (line->privileges & kPrivilegeOwner) ? kPrivilegeOwner : kPrivilegeMonitor;
    SendToApplication(app, call.handle, message, line->instance, p1, 0, message == kLineCallState ? privilege : 0);
  }
}

// Rebuilds the call bits and the count from the whole call table, so it must run after the call's
// new state is stored. `offeredNow` is the call that has just begun to ring, or null.
void Telephony::WriteStateValues(const PhoneCall* offeredNow) {
  RegistryStore& reg = core_.registry();
  uint32_t status = 0;
  RegValue v;
  // The stored status is read first because other bits may be set in it. With 0x10 stored and a
  // call offering, the result is 0x10010; once no call offers it is 0x10 again. A missing value
  // counts as 0.
  if (reg.QueryValue(HKLM, kPhoneState, u"Status", &v) == 0) DwordOf(v, &status);
  bool offering = false, onHold = false;
  uint32_t active = 0;
  for (const PhoneCall& c : calls_) {
    if (c.mediaMode != kMediaVoice) continue;
    offering |= c.state == kCallOffering;
    onHold |= c.state == kCallOnHold;
    // A ringing call is not counted as active yet, and a busy or disconnected one no longer is.
    if (c.state == kCallConnected || c.state == kCallOnHold || c.state == kCallDialing) ++active;
  }
  status = offering ? status | kStatusIncoming : status & ~kStatusIncoming;
  status = onHold ? status | kStatusOnHold : status & ~kStatusOnHold;
  reg.CreateKey(HKLM, kPhoneState, nullptr);
  reg.SetValue(HKLM, kPhoneState, u"Status", wire::RegistryType::Dword, DwordData(status));
  reg.SetValue(HKLM, kPhoneState, u"Active Call Count", wire::RegistryType::Dword, DwordData(active));
  // The caller's values are replaced only when a call starts ringing, so they keep the last caller
  // after it ends.
  if (offeredNow) {
    // Registry text is UTF-16 in little-endian order with a two-byte terminator: "A" becomes 41 00
    // 00 00, and an empty text is just 00 00.
    auto text = [](const std::u16string& s) {
      std::vector<uint8_t> d;
      for (char16_t c : s) {
        d.push_back(static_cast<uint8_t>(c));
        d.push_back(static_cast<uint8_t>(c >> 8));
      }
      d.push_back(0);
      d.push_back(0);
      return d;
    };
    std::u16string number = offeredNow->withheld ? u"" : offeredNow->number;
    reg.SetValue(HKLM, kPhoneState, u"Incoming Caller Number", wire::RegistryType::Sz, text(number));
    reg.SetValue(HKLM, kPhoneState, u"Incoming Caller Name", wire::RegistryType::Sz,
                 text(offeredNow->withheld ? u"" : offeredNow->name));
    // The label needs no check for a withheld number, since Incoming does not look such a caller
    // up and leaves the label empty.
    reg.SetValue(HKLM, kPhoneState, u"Incoming Caller PropName", wire::RegistryType::Sz, text(offeredNow->label));
  }
}

// The one path for announcing a change of state: it stores the state, then updates call log,
// missed count and registry, then tells the journal, the holders and last the listeners. Listeners
// may change the call table, so a caller must not use its reference or pointer afterwards but look
// the call up again by handle.
void Telephony::SetState(PhoneCall& call, uint32_t state) {
  uint32_t was = call.state;
  call.state = state;
  // Stays set through hold and hang-up, so that LogCall can still tell an answered call once it is
  // disconnected.
  if (state == kCallConnected) call.connectedOnce = true;
  // Only the step into disconnected logs, so each voice call is recorded once as it ends and the
  // later change to idle adds nothing.
  if (state == kCallDisconnected && was != kCallDisconnected && call.mediaMode == kMediaVoice) LogCall(call);
  // An incoming voice call that ends without having been answered is a missed call.
  if (state == kCallDisconnected && was == kCallOffering && !call.outgoing && call.mediaMode == kMediaVoice) {
    // The count is read afresh from the registry, so if something has reset it to 0 the next
    // missed call makes it 1.
    uint32_t missed = 0;
    RegValue v;
    if (core_.registry().QueryValue(HKCU, kPhoneState, u"Missed Call Count", &v) == 0) DwordOf(v, &missed);
    core_.registry().CreateKey(HKCU, kPhoneState, nullptr);
    core_.registry().SetValue(HKCU, kPhoneState, u"Missed Call Count", wire::RegistryType::Dword,
                              DwordData(missed + 1));
  }
  WriteStateValues(state == kCallOffering ? &call : nullptr);
  const char* word = "";
  switch (state) {
    case kCallIdle: word = "idle"; break;
    case kCallOffering: word = "offering"; break;
    case kCallDialing: word = "dialing"; break;
    case kCallBusy: word = "busy"; break;
    case kCallSpecialInfo: word = "specialinfo"; break;
    case kCallConnected: word = "connected"; break;
    case kCallOnHold: word = "onhold"; break;
    case kCallDisconnected: word = "disconnected"; break;
    default: break;
  }
  Trace(Hex(call.handle) + " " + word);
  SendCallEvent(call, kLineCallState, state);
  // Listeners run last, when the registry values and the events to the programs already reflect
  // the new state.
  for (auto& listener : listeners_) listener();
}

// Does nothing on a phone without a call log, and a refused record is only noted in the journal;
// neither stops the change of state.
void Telephony::LogCall(const PhoneCall& call) {
  CallLog* log = FindCallLog(core_);
  if (!log) return;
  wire::CallLogRecord r;
  // A withheld caller leaves neither a number nor a name in the log.
  if (!call.withheld && !call.number.empty()) r.number = call.number;
  if (!call.withheld && !call.name.empty()) r.name = call.name;
  if (!call.withheld && !call.label.empty()) r.label = call.label;
  // An incoming call that was not answered has neither flag.
  r.flags = (call.outgoing ? kCallLogOutgoing : 0) | (call.connectedOnce ? kCallLogConnected : 0);
  r.start = call.startTime;
  // Milliseconds become units of 100 nanoseconds, the same unit as startTime: 1500 ms is
  // 15,000,000.
  r.end = static_cast<uint64_t>(core_.UtcWallMs()) * 10000;
  if (!log->Add(std::move(r))) Trace("call log refused the record of " + Hex(call.handle));
}

// Ends a call in two steps, disconnected and then idle, so that holders see both events and
// SetState can log it. The call stays in the table as idle while a program still holds it;
// otherwise it is erased here and `call` no longer refers to it.
void Telephony::Finish(PhoneCall& call) {
  uint32_t handle = call.handle;
  if (call.state != kCallDisconnected) SetState(call, kCallDisconnected);
  // A listener may have changed the table meanwhile.
  if (PhoneCall* c = FindCall(handle); c && c->state != kCallIdle) SetState(*c, kCallIdle);
  ForgetFinishedCalls();
}

// Both conditions matter: an idle call stays readable until its holders release it, and a new
// outgoing call, idle until Turn dials it, survives because its maker holds it.
void Telephony::ForgetFinishedCalls() {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [](const PhoneCall& c) { return c.state == kCallIdle && c.holders.empty(); }),
               calls_.end());
}

void Telephony::Trace(const std::string& text) {
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "call";
  e.from = "device";
  e.text = text;
  core_.journal().Add(e);
}

// ---- the user and the far end ----

uint32_t Telephony::Incoming(const std::u16string& number, const std::u16string& name, bool withheld,
                             uint32_t callerIdMs) {
  PhoneCall call;
  call.handle = NewHandle();
  call.device = 0;
  call.number = number;
  call.name = name;
  call.withheld = withheld;
  if (!withheld) NameFromContacts(core_, call);
  // 0 means that no caller-ID event is pending, so a due time that would come out as 0 when the
  // tick counter wraps is moved to 1. At tick 5000 with a delay of 2000 the event is due at 7000.
  call.callerIdDue = withheld ? 0 : std::max<uint32_t>(1, core_.Tick() + callerIdMs);
  call.startTime = static_cast<uint64_t>(core_.UtcWallMs()) * 10000;
  // The holders are fixed when the call arrives: a program that opens a line later does not get
  // this call.
  for (const Line& l : lines_)
    if (l.device == call.device && (l.privileges & (kPrivilegeMonitor | kPrivilegeOwner))) call.holders.insert(l.app);
  call.state = 0;
  calls_.push_back(call);
  SetState(calls_.back(), kCallOffering);
  // The handle comes from the local copy, as a listener run by SetState may already have changed
  // the table.
  return call.handle;
}

// Starts connected, with no ringing stage. Its data media mode keeps it out of the call log, the
// phone's registry values and AnyCall.
uint32_t Telephony::DataCall() {
  PhoneCall call;
  call.handle = NewHandle();
  call.mediaMode = kMediaData;
  for (const Line& l : lines_)
    if (l.device == 0 && (l.privileges & (kPrivilegeMonitor | kPrivilegeOwner))) call.holders.insert(l.app);
  call.state = 0;
  calls_.push_back(call);
  SetState(calls_.back(), kCallConnected);
  return call.handle;
}

// With handle 0 it takes the latest ringing call, or failing that the last dialing one, for which
// answering means that the far end picks up.
bool Telephony::Answer(uint32_t handle) {
  PhoneCall* call = handle ? FindCall(handle) : Offered();
  if (!call && !handle)
    for (PhoneCall& c : calls_)
      if (c.state == kCallDialing) call = &c;
  if (!call || (call->state != kCallOffering && call->state != kCallDialing)) return false;
  uint32_t answered = call->handle;
  // The connected call is put on hold first, so that two voice calls are not connected at once.
  // SetState runs listeners, so the answered call is then looked up again by its handle.
  if (PhoneCall* other = Connected(); other && other->handle != answered) SetState(*other, kCallOnHold);
  if (PhoneCall* c = FindCall(answered)) SetState(*c, kCallConnected);
  return true;
}

// Only a ringing call can be rejected. An incoming voice call goes straight from offering to
// disconnected, so SetState counts it as missed.
bool Telephony::Reject(uint32_t handle) {
  PhoneCall* call = handle ? FindCall(handle) : Offered();
  if (!call || call->state != kCallOffering) return false;
  Finish(*call);
  return true;
}

bool Telephony::End(uint32_t handle) {
  PhoneCall* call = handle ? FindCall(handle) : nullptr;
  // With handle 0 the order of this list decides which call ends: a connected one before a ringing
  // one, and a call on hold last.
  for (uint32_t state : {kCallConnected, kCallOffering, kCallDialing, kCallBusy, kCallSpecialInfo, kCallOnHold}) {
    if (call) break;
    for (PhoneCall& c : calls_)
      if (c.state == state) {
        call = &c;
        break;
      }
  }
  if (!call || call->state == kCallIdle || call->state == kCallDisconnected) return false;
  Finish(*call);
  return true;
}

// Works as a switch: a connected call is held and a held one resumed. With handle 0 the connected
// voice call is taken first, and a held call only if there is none.
bool Telephony::Hold(uint32_t handle) {
  PhoneCall* call = handle ? FindCall(handle) : Connected();
  if (!call && !handle)
    for (PhoneCall& c : calls_)
      if (c.state == kCallOnHold) call = &c;
  if (!call) return false;
  if (call->state == kCallConnected) {
    SetState(*call, kCallOnHold);
    return true;
  }
  if (call->state != kCallOnHold) return false;
  uint32_t resumed = call->handle;
  // Resuming swaps the calls: with A on hold and B connected, Hold(A) first holds B and then
  // connects A.
  if (PhoneCall* other = Connected(); other && other->handle != resumed) SetState(*other, kCallOnHold);
  if (PhoneCall* c = FindCall(resumed)) SetState(*c, kCallConnected);
  return true;
}

// ---- requests ----

wire::LineInitializeAnswer Telephony::OnInitialize(Session& from, const wire::LineInitializeRequest&) {
  // The signed difference keeps the comparison right when the tick counter wraps: with the end at
  // 5 and the tick at 0xFFFFFFFB it gives 10, so the refusal still holds.
  if (reinitActive_ && static_cast<int32_t>(reinitUntil_ - core_.Tick()) > 0) return {kErrReinit, 0, 0};
  // Cleared once the time has passed, or the old end time would seem to lie ahead again after the
  // counter has run half its range.
  reinitActive_ = false;
  Application a{++nextApp_, from.processId};
  apps_.push_back(a);
  Trace("initialize app=" + std::to_string(a.id) + " by " + ProgramName(from.image));
  return {0, a.id, static_cast<uint32_t>(devices_.size())};
}

wire::LineResultAnswer Telephony::OnShutdown(Session& from, const wire::LineShutdownRequest& r) {
  const Application* a = AppOf(r.app);
  // An application number is honoured only from the process it was given to.
  if (!a || a->process != from.processId) return {kErrInvalApp};
  lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.app == r.app; }),
               lines_.end());
  // Holders are released before ForgetFinishedCalls, which would otherwise keep the idle calls of
  // this application. Calls still in progress go on without it.
  for (PhoneCall& c : calls_) c.holders.erase(r.app);
  apps_.erase(std::remove_if(apps_.begin(), apps_.end(), [&](const Application& x) { return x.id == r.app; }),
              apps_.end());
  ForgetFinishedCalls();
  Trace("shutdown app=" + std::to_string(r.app));
  return {0};
}

wire::LineDevCapsAnswer Telephony::OnDevCaps(Session& from, const wire::LineDevCapsRequest& r) {
  const Application* a = AppOf(r.app);
  if (!a || a->process != from.processId) return {kErrInvalApp, {}, 0, 0};
  if (r.device >= devices_.size()) return {kErrBadDevice, {}, 0, 0};
  return {0, devices_[r.device].name, kAddresses, devices_[r.device].mediaModes};
}

wire::LineOpenAnswer Telephony::OnOpen(Session& from, const wire::LineOpenRequest& r) {
  const Application* a = AppOf(r.app);
  if (!a || a->process != from.processId) return {kErrInvalApp, 0};
  if (r.device >= devices_.size()) return {kErrBadDevice, 0};
  uint32_t known = kPrivilegeNone | kPrivilegeMonitor | kPrivilegeOwner;
  // Accepts 1 alone, or 2, 4 and 6; it refuses 0, unknown bits, and "none" combined with another
  // privilege, such as 3 or 5.
  if (!r.privileges || (r.privileges & ~known) || ((r.privileges & kPrivilegeNone) && r.privileges != kPrivilegeNone))
    return {kErrInvalPrivilege, 0};
  // The same device may be opened more than once, by one program or several.
  Line l{NewHandle(), r.app, r.device, r.privileges, r.instance};
  lines_.push_back(l);
  Trace("open line=" + Hex(l.handle) + " device=" + std::to_string(r.device) + " privileges=" +
        std::to_string(r.privileges) + " by " + ProgramName(from.image));
  return {0, l.handle};
}

wire::LineResultAnswer Telephony::OnClose(Session& from, const wire::LineCloseRequest& r) {
  for (auto it = lines_.begin(); it != lines_.end(); ++it) {
    const Application* a = AppOf(it->app);
    if (it->handle != r.line || !a || a->process != from.processId) continue;
    Trace("close line=" + Hex(r.line));
    // Only the line goes; its calls keep their holders. The iterator is invalid after the erase,
    // so the method returns at once.
    lines_.erase(it);
    return {0};
  }
  return {kErrInvalLine};
}

// Only registers the call and queues a reply: the program gets a request number now, and Turn
// later sends the result under that number and starts the dialing.
wire::LineMakeCallAnswer Telephony::OnMakeCall(Session& from, const wire::LineMakeCallRequest& r) {
  const Line* line = nullptr;
  for (const Line& l : lines_)
    if (l.handle == r.line) line = &l;
  const Application* a = line ? AppOf(line->app) : nullptr;
  if (!line || !a || a->process != from.processId) return {kErrInvalLine, 0};
  if (r.number.empty()) return {kErrInvalAddress, 0};
  uint32_t request = ++nextRequest_;
  uint32_t app = line->app, instance = line->instance;
  Trace("make-call " + base::Utf16ToUtf8(r.number) + " by " + ProgramName(from.image));
  // Here the request itself is accepted and the failure arrives with the queued reply, so no call
  // is created.
  if (outgoingResult_ == OutgoingResult::ReplyError) {
    replies_.push_back({app, instance, request, kErrCallUnavail});
    return {request, 0};
  }
  PhoneCall call;
  call.handle = NewHandle();
  call.device = line->device;
  call.outgoing = true;
  call.number = r.number;
  call.startTime = static_cast<uint64_t>(core_.UtcWallMs()) * 10000;
  NameFromContacts(core_, call);
  call.madeBy = app;
  call.madeOnLine = line->handle;
  // The maker holds the call even if its line has no monitor or owner privilege, so that it can
  // query and drop it.
  call.holders.insert(app);
  for (const Line& l : lines_)
    if (l.device == call.device && (l.privileges & (kPrivilegeMonitor | kPrivilegeOwner))) call.holders.insert(l.app);
  // The call waits as idle until Turn delivers the reply; Turn dials only a call that is still
  // idle.
  call.state = kCallIdle;
  calls_.push_back(call);
  replies_.push_back({app, instance, request, 0, call.handle});
  return {request, call.handle};
}

wire::LineResultAnswer Telephony::OnCallAction(Session& from, const wire::LineCallActionRequest& r) {
  PhoneCall* call = HeldBy(from, r.call);
  if (!call) return {kErrInvalCall};
  const Application* a = AppOfProcess(from.processId);
  switch (r.action) {
    case wire::LineCallAction::Drop: {
      if (call->state == kCallIdle) return {kErrInvalCallState};
      uint32_t request = ++nextRequest_;
      // The line is found before Finish, which may erase the call that the search needs.
      const Line* line = a ? ListeningLine(a->id, *call) : nullptr;
      Trace("drop " + Hex(call->handle) + " by " + ProgramName(from.image));
      Finish(*call);
      // Finish has already sent the state events, so the reply to the drop follows them at the
      // next Turn.
      if (a) replies_.push_back({a->id, line ? line->instance : 0, request, 0});
      return {request};
    }
    case wire::LineCallAction::Deallocate:
      // A call is released only once it is idle.
      if (call->state != kCallIdle) return {kErrInvalCallState};
      // Releases the call for all applications of the process at once, since HeldBy accepts any of
      // them.
      for (const Application& x : apps_)
        if (x.process == from.processId) call->holders.erase(x.id);
      Trace("deallocate " + Hex(call->handle) + " by " + ProgramName(from.image));
      ForgetFinishedCalls();
      return {0};
    case wire::LineCallAction::SetPrivilege:
      if (r.privilege != kPrivilegeMonitor && r.privilege != kPrivilegeOwner) return {kErrInvalPrivilege};
      return {0};
  }
  return {kErrInvalCall};
}

wire::LineCallInfoAnswer Telephony::OnCallInfo(Session& from, const wire::LineCallInfoRequest& r) {
  PhoneCall* call = HeldBy(from, r.call);
  if (!call) return {kErrInvalCall, 0, 0, {}, {}, {}};
  wire::LineCallInfoAnswer answer;
  answer.mediaMode = call->mediaMode;
  answer.state = call->state;
  // The number reaches the programs with the caller-ID event, never when withheld.
  if (!call->withheld && (call->outgoing || call->callerIdDue == 0)) {
    answer.callerId = call->number;
    answer.callerName = call->name;
  }
  if (call->madeBy) answer.appName = base::Utf8ToUtf16(ApplicationName(call->madeBy));
  return answer;
}

// ---- the device's turn ----

void Telephony::Turn() {
  // The queue is emptied before it is worked through, so replies added by listeners meanwhile wait
  // for the next turn.
  std::vector<Reply> replies;
  replies.swap(replies_);
  for (const Reply& r : replies) {
    // The reply goes out before any dialing event, so a program learns that its request succeeded
    // before the call begins to move.
    SendToApplication(r.app, 0, kLineReply, r.instance, r.request, r.result);
    PhoneCall* call = r.dials ? FindCall(r.dials) : nullptr;
    // A failed request, a reply that starts no call and a call released in the meantime all stop
    // here.
    if (r.result || !call || call->state != kCallIdle) continue;
    // The outgoing call that this reply started dials, then the far end answers as told.
    uint32_t handle = call->handle;
    SetState(*call, kCallDialing);
    call = FindCall(handle);
    if (!call) continue;
    // The outcome is the one set at this moment, not when the call was made. A setting not listed
    // leaves the call dialing, and Answer can connect it later.
    switch (outgoingResult_) {
      case OutgoingResult::Connect: SetState(*call, kCallConnected); break;
      case OutgoingResult::Busy: SetState(*call, kCallBusy); break;
      case OutgoingResult::SpecialInfo: SetState(*call, kCallSpecialInfo); break;
      case OutgoingResult::Disconnect: Finish(*call); break;
      default: break;
    }
  }
  uint32_t now = core_.Tick();
  for (PhoneCall& c : calls_) {
    // Signed again for the wrap of the counter: with 7000 due, tick 6999 gives -1 and waits, tick
    // 7000 gives 0 and goes on.
    if (!c.callerIdDue || static_cast<int32_t>(now - c.callerIdDue) < 0) continue;
    // Cleared even when the call no longer rings: the event is then left out, but OnCallInfo gives
    // the number from now on.
    c.callerIdDue = 0;
    if (c.state == kCallOffering) SendCallEvent(c, kLineCallInfo, kCallInfoCallerId);
  }
}

// Does for every application of an ended process what OnShutdown does for one. Lines and holds go
// before ForgetFinishedCalls, so idle calls held only by this process vanish, while calls in
// progress continue.
void Telephony::SessionEnded(Session& session) {
  std::vector<uint32_t> gone;
  for (const Application& a : apps_)
    if (a.process == session.processId) gone.push_back(a.id);
  for (uint32_t app : gone) {
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.app == app; }),
                 lines_.end());
    for (PhoneCall& c : calls_) c.holders.erase(app);
  }
  apps_.erase(std::remove_if(apps_.begin(), apps_.end(),
                             [&](const Application& a) { return a.process == session.processId; }),
              apps_.end());
  ForgetFinishedCalls();
}

}  // namespace device
