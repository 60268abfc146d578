// The phone's notification LEDs and its vibrator: the count and the vibrator come from
// the profile, every change a program makes is kept in a timeline, so that tests see
// each vibration with its start and length.
//
// Requests: LedInfo, LedSet (protocol.h). Control:
//   led                the timeline, one change a line: TICK LED STATE PROGRAM
//   led info           "leds=N vibrator=V" (leds=none without an LED driver)
//   led state          the current state of every LED: "LED STATE", one a line
//   led vibrations     each on-off of the vibrator: "TICK MS PROGRAM" (a vibration still on: MS "on")
//   led clear          forgets the timeline (the states stay)
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/profile.h"
#include "base/utf.h"

namespace device {
namespace {

constexpr int32_t kLedOff = 0;
constexpr int32_t kLedBlink = 2;
// A program that blinks an LED for ever must not fill the device's memory.
constexpr size_t kTimelineCapacity = 10000;

struct LedChange {
  uint32_t tick = 0;
  uint32_t led = 0;
  int32_t state = 0;
  std::string program;
};

struct LedBank {
  int count = -1;                // -1: no LED driver
  int vibrator = -1;             // index of the LED that vibrates; -1 when there is none
  std::vector<int32_t> states;   // per LED
  std::deque<LedChange> timeline;  // the newest kTimelineCapacity changes
};

const char* StateName(int32_t state) {
  return state == kLedOff ? "off" : state == kLedBlink ? "blink" : "on";
}

std::string ProgramName(const Session& s) {
  std::string image = base::Utf16ToUtf8(s.image);
  size_t slash = image.find_last_of('\\');
  return slash == std::string::npos ? image : image.substr(slash + 1);
}

CtlResult Timeline(const LedBank& bank) {
  std::string out;
  for (const auto& c : bank.timeline)
    out += std::to_string(c.tick) + " " + std::to_string(c.led) + " " + StateName(c.state) + " " + c.program + "\n";
  if (!out.empty()) out.pop_back();
  return CtlResult::Ok(out);
}

// A vibration runs from the vibrator's switch to on (or blink) to its next switch to off.
CtlResult Vibrations(const LedBank& bank) {
  std::string out;
  const LedChange* on = nullptr;
  for (const auto& c : bank.timeline) {
    if (static_cast<int>(c.led) != bank.vibrator) continue;
    if (c.state != kLedOff) {
      if (!on) on = &c;
    } else if (on) {
      out += std::to_string(on->tick) + " " + std::to_string(c.tick - on->tick) + " " + on->program + "\n";
      on = nullptr;
    }
  }
  if (on) out += std::to_string(on->tick) + " on " + on->program + "\n";
  if (!out.empty()) out.pop_back();
  return CtlResult::Ok(out);
}

CtlResult LedCommand(LedBank& bank, const Args& a) {
  if (a.size() == 1) return Timeline(bank);
  if (a.size() == 2 && a[1] == "info") {
    if (bank.count < 0) return CtlResult::Ok("leds=none");
    return CtlResult::Ok("leds=" + std::to_string(bank.count) + " vibrator=" + std::to_string(bank.vibrator));
  }
  if (a.size() == 2 && a[1] == "state") {
    std::string out;
    for (size_t i = 0; i < bank.states.size(); ++i) out += std::to_string(i) + " " + StateName(bank.states[i]) + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }
  if (a.size() == 2 && a[1] == "vibrations") return Vibrations(bank);
  if (a.size() == 2 && a[1] == "clear") {
    bank.timeline.clear();
    return CtlResult::Ok();
  }
  return CtlResult::Error("usage: led [info | state | vibrations | clear]");
}

}  // namespace

void InstallLedArea(DeviceCore& core) {
  auto bank = std::make_shared<LedBank>();
  const Profile& profile = core.profile();
  bank->count = profile.ledCount;
  if (bank->count > 0) {
    bank->vibrator = profile.vibratorLed >= 0 && profile.vibratorLed < bank->count ? profile.vibratorLed
                                                                                    : bank->count - 1;
    bank->states.assign(static_cast<size_t>(bank->count), kLedOff);
  }

  core.OnRequest(wire::Op::LedInfo, [&core, bank](Session& from, uint32_t seq, wire::WireReader&) {
    wire::WireWriter w;
    w.u8(bank->count >= 0 ? 1 : 0).u32(bank->count >= 0 ? static_cast<uint32_t>(bank->count) : 0);
    core.Reply(from, seq, w);
  });
  core.OnRequest(wire::Op::LedSet, [&core, bank](Session& from, uint32_t seq, wire::WireReader& in) {
    uint32_t led = in.u32();
    int32_t state = in.i32();
    if (in.failed()) return;
    bool ok = bank->count > 0 && led < static_cast<uint32_t>(bank->count) && state >= kLedOff && state <= kLedBlink;
    if (ok) {
      bank->states[led] = state;
      LedChange change{core.Tick(), led, state, ProgramName(from)};
      JournalEntry j;
      j.tick = change.tick;
      j.kind = "led";
      j.from = base::Utf16ToUtf8(from.image);
      j.text = std::to_string(led) + " " + StateName(state) +
               (static_cast<int>(led) == bank->vibrator ? " (vibrator)" : "");
      core.journal().Add(j);
      bank->timeline.push_back(std::move(change));
      if (bank->timeline.size() > kTimelineCapacity) bank->timeline.pop_front();
    }
    wire::WireWriter w;
    w.u8(ok ? 1 : 0);
    core.Reply(from, seq, w);
  });
  core.AddCommand("led", [bank](const Args& a) { return LedCommand(*bank, a); });
}

}  // namespace device
