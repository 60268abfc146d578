// The telephony area: the line requests of the programs (telephony.h), the phone program's
// stand-in (phone_program.h) and the call and tapi control commands.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/phone_device.h"
#include "device/phone_program.h"
#include "device/profile.h"
#include "device/telephony.h"
#include "device/window_server.h"

namespace device {
namespace {

// Eight hex digits are the most a uint32_t needs, so with the 0x prefix and the terminating zero
// the text takes at most 11 of the 16 characters.
std::string Hex(uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%X", v);
  return t;
}

// Matches whole values, not bits: a state that is not exactly one of these constants comes out as
// a question mark in the list.
const char* StateWord(uint32_t state) {
  switch (state) {
    case kCallIdle: return "idle";
    case kCallOffering: return "offering";
    case kCallDialing: return "dialing";
    case kCallBusy: return "busy";
    case kCallSpecialInfo: return "specialinfo";
    case kCallConnected: return "connected";
    case kCallOnHold: return "onhold";
    case kCallDisconnected: return "disconnected";
    default: return "?";
  }
}

// A number of the command line: decimal, or hexadecimal with 0x.
bool ParseNumber(const std::string& text, uint32_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose the radix: 10 is ten, 0x10 is 16, and a bare leading zero reads
  // as octal, so 010 is 8.
  unsigned long v = std::strtoul(text.c_str(), &end, 0);
  // Text left over after the digits fails the parse, as in 12x. On any failure *out is not
  // written, so a default the caller put there survives.
  if (*end || v > 0xFFFFFFFFul) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

// Owns the telephony with the two objects that work on it, and turns the words of the call and
// tapi commands into calls on them. Argument vectors begin with the command's own name, so a[1] is
// the verb and a[2] its first operand.
class TelephonyArea {
 public:
  TelephonyArea(DeviceCore& core)
      : core_(core), telephony_(core), phone_(core, telephony_, core.profile().phoneSkin), phoneDevice_(core, telephony_) {
    // The listener keeps this, so the area must stay at one address for as long as telephony_ can
    // call it.
    telephony_.OnChange([this] { phone_.CallsChanged(); });
  }

  Telephony& telephony() { return telephony_; }
  PhoneProgram& phone() { return phone_; }
  PhoneDevice& phoneDevice() { return phoneDevice_; }

  CtlResult Call(const Args& a) {
    const std::string& what = a[1];
    // These verbs branch off before the handle is parsed, because their third word is something
    // else: in "call incoming 5550100" the number would otherwise be taken for a call's handle.
    if (what == "incoming" || what == "waiting") return Incoming(a);
    if (what == "list") return List();
    if (what == "data") return CtlResult::Ok("call=" + Hex(telephony_.DataCall()));
    if (what == "outgoing-result") return OutgoingResultOf(a);
    // Zero means no particular call and leaves the choice to Telephony, for example End taking the
    // connected call first. Typing 0 as CALL has the same effect as leaving it out.
    uint32_t handle = 0;
    if (a.size() == 3 && !ParseNumber(a[2], &handle)) return CtlResult::Usage("CALL is a call's handle");
    if (handle && !telephony_.Find(handle)) return CtlResult::Error("2 no call " + a[2]);
    bool done = false;
    if (what == "answer") done = telephony_.Answer(handle);
    else if (what == "reject") done = telephony_.Reject(handle);
    else if (what == "end") done = telephony_.End(handle);
    else if (what == "hold") done = telephony_.Hold(handle);
    if (!done) return CtlResult::Error("5 no call to " + what);
    return CtlResult::Ok();
  }

  CtlResult Tapi(const Args& a) {
    uint32_t n = 0, voice = 1;
    if (!ParseNumber(a[2], &n)) return CtlResult::Usage("a number");
    // Handled before the device limit below, since here n is milliseconds and may well exceed 8. A
    // value of 0 ends a refusal that is still running.
    if (a[1] == "reinit") {
      telephony_.RefuseInitializeFor(n);
      return CtlResult::Ok();
    }
    if (n > 8) return CtlResult::Usage("0 to 8 line devices");
    // The default of one voice device would exceed an empty set of devices.
    if (n == 0) voice = 0;
    // With "tapi devices 3 --voice 2" there are five words and K is a[4]; K may equal N but not
    // pass it, so 4 would be refused here.
    if (a.size() == 5 && (!ParseNumber(a[4], &voice) || voice > n)) return CtlResult::Usage("--voice 0 to N");
    telephony_.SetDevices(n, voice);
    return CtlResult::Ok();
  }

 private:
  CtlResult Incoming(const Args& a) {
    bool waiting = a[1] == "waiting";
    if (waiting && !telephony_.Connected()) return CtlResult::Error("5 no connected call to wait behind");
    if (!waiting && telephony_.AnyCall()) return CtlResult::Error("5 a call is on; use call waiting");
    std::u16string name;
    bool withheld = false;
    uint32_t callerIdMs = static_cast<uint32_t>(core_.profile().callerIdMs);
    // Options start after the number in a[2]. One that takes a value consumes it with ++i, and
    // when it is the last word it has no value and ends in the unknown option answer.
    for (size_t i = 3; i < a.size(); ++i) {
      if (a[i] == "--withheld") {
        withheld = true;
      } else if (a[i] == "--name" && i + 1 < a.size()) {
        name = base::Utf8ToUtf16(a[++i]);
      } else if (a[i] == "--callerid-ms" && i + 1 < a.size()) {
        if (!ParseNumber(a[++i], &callerIdMs)) return CtlResult::Usage("--callerid-ms takes milliseconds");
      } else {
        return CtlResult::Usage("unknown option " + a[i]);
      }
    }
    // Reached only once every option has parsed, so a mistyped command leaves no call behind.
    uint32_t handle = telephony_.Incoming(base::Utf8ToUtf16(a[2]), name, withheld, callerIdMs);
    return CtlResult::Ok("call=" + Hex(handle));
  }

  CtlResult OutgoingResultOf(const Args& a) {
    static const struct {
      const char* word;
      OutgoingResult result;
    } kResults[] = {{"none", OutgoingResult::None},
                    {"connect", OutgoingResult::Connect},
                    {"busy", OutgoingResult::Busy},
                    {"specialinfo", OutgoingResult::SpecialInfo},
                    {"disconnect", OutgoingResult::Disconnect},
                    {"reply-error", OutgoingResult::ReplyError}};
    for (const auto& r : kResults)
      if (a[2] == r.word) {
        // The choice is stored in Telephony and dials nothing by itself; the word none puts back
        // the initial value.
        telephony_.SetOutgoingResult(r.result);
        return CtlResult::Ok();
      }
    return CtlResult::Usage("connect|busy|specialinfo|disconnect|reply-error|none");
  }

  // One call a line: its handle, state, direction, media, number and name, and the programs
  // that still hold its handle.
  CtlResult List() {
    std::string out;
    for (const PhoneCall& c : telephony_.calls()) {
      out += Hex(c.handle) + " " + StateWord(c.state) + (c.outgoing ? " outgoing" : " incoming") +
             (c.mediaMode == kMediaVoice ? " voice" : " data") + " number=" + base::Utf16ToUtf8(c.number);
      if (!c.name.empty()) out += " name=\"" + base::Utf16ToUtf8(c.name) + "\"";
      if (c.withheld) out += " withheld";
      std::string holders;
      // The holders are a set of application ids, so the names come out in ascending id order,
      // joined by commas; with no holder the whole field is left out.
      for (uint32_t app : c.holders) holders += (holders.empty() ? "" : ",") + telephony_.ApplicationName(app);
      if (!holders.empty()) out += " held-by=" + holders;
      out += "\n";
    }
    // Drops the last newline; the test is needed because pop_back on an empty string is undefined.
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  DeviceCore& core_;
  // Must stay declared before phone_ and phoneDevice_: members are constructed in declaration
  // order and destroyed in reverse, and both are given a reference to this one.
  Telephony telephony_;
  PhoneProgram phone_;
  PhoneDevice phoneDevice_;
};

}  // namespace

// The handlers below refer to the kept area and its members, not to locals of this function, so
// they stay usable after it returns as long as the core keeps the area.
void InstallTelephonyArea(DeviceCore& core) {
  TelephonyArea& area = core.Keep<TelephonyArea>(core);
  Telephony& t = area.telephony();
  core.Serve(t, &Telephony::OnInitialize);
  core.Serve(t, &Telephony::OnShutdown);
  core.Serve(t, &Telephony::OnDevCaps);
  core.Serve(t, &Telephony::OnOpen);
  core.Serve(t, &Telephony::OnClose);
  core.Serve(t, &Telephony::OnMakeCall);
  core.Serve(t, &Telephony::OnCallAction);
  core.Serve(t, &Telephony::OnCallInfo);
  PhoneDevice& p = area.phoneDevice();
  core.Serve(p, &PhoneDevice::OnInitialize);
  core.Serve(p, &PhoneDevice::OnShutdown);
  core.Serve(p, &PhoneDevice::OnOpen);
  core.Serve(p, &PhoneDevice::OnClose);
  core.Serve(p, &PhoneDevice::OnStatus);
  core.Serve(p, &PhoneDevice::OnSetLevel);
  core.OnSessionEnded([&t, &p](Session& s) {
    t.SessionEnded(s);
    p.SessionEnded(s);
  });
  // The phone program takes its turn first, so a call it changes is already in its new state when
  // Telephony's turn runs in the same pass.
  core.OnTurn([&area] {
    area.phone().Turn();
    area.telephony().Turn();
  });
  core.windows().AddSystemKeyObserver([&area](uint32_t vk, bool down) { area.phone().SystemKey(vk, down); });
  core.AddCommand({"call",
                   {"incoming|waiting NUMBER [--name N] [--withheld] [--callerid-ms MS]", "answer|reject|end|hold [CALL]",
                    "outgoing-result connect|busy|specialinfo|disconnect|reply-error|none", "list", "data"},
                   "the phone's calls: one comes in (or waits behind the connected one), is answered, refused, ended "
                   "or held; what the far end does with the next outgoing call; the calls; a data call"},
                  area, &TelephonyArea::Call);
  core.AddCommand({"tapi",
                   {"reinit MS", "devices N [--voice K]"},
                   "telephony: lineInitializeEx answers LINEERR_REINIT for MS ms; N line devices, the first K "
                   "(default 1) with voice"},
                  area, &TelephonyArea::Tapi);
  // Bound to the phone device itself rather than to the area, unlike the two commands above.
  core.AddCommand({"phone",
                   {"", "hookswitch handset|speaker|headset"},
                   "the phone device: each hook-switch device's mode, volume and gain; the one calls go through"},
                  p, &PhoneDevice::Command);
}

}  // namespace device
