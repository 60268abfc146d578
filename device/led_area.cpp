// The phone's notification LEDs and its vibrator: the count and the vibrator come from
// the profile, every change a program makes is kept in a timeline, so that tests see
// each vibration with its start and length.
//
// Requests: LedInfo, LedSet (wire/messages.h). Control:
//   led                the timeline, one change a line: TICK LED STATE PROGRAM
//   led info           "leds=N vibrator=V" (leds=none without an LED driver)
//   led state          the current state of every LED: "LED STATE", one a line
//   led vibrations     each on-off of the vibrator: "TICK MS PROGRAM" (a vibration still on: MS "on")
//   led clear          forgets the timeline (the states stay)
#include <deque>
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/profile.h"

namespace device {
namespace {

using wire::LedState;
// A program that blinks an LED for ever must not fill the device's memory.
constexpr size_t kTimelineCapacity = 10000;

struct LedChange {
  uint32_t tick = 0;
  uint32_t led = 0;
  LedState state = LedState::Off;
  std::string program;
};

struct LedBank {
  int count = -1;                  // -1: no LED driver
  int vibrator = -1;               // index of the LED that vibrates; -1 when there is none
  std::vector<LedState> states;    // per LED
  std::deque<LedChange> timeline;  // the newest kTimelineCapacity changes
};

const char* StateName(LedState state) {
  return state == LedState::Off ? "off" : state == LedState::Blink ? "blink" : "on";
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
    if (c.state != LedState::Off) {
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
  if (a[1] == "info") {
    if (bank.count < 0) return CtlResult::Ok("leds=none");
    return CtlResult::Ok("leds=" + std::to_string(bank.count) + " vibrator=" + std::to_string(bank.vibrator));
  }
  if (a[1] == "state") {
    std::string out;
    for (size_t i = 0; i < bank.states.size(); ++i) out += std::to_string(i) + " " + StateName(bank.states[i]) + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }
  if (a[1] == "vibrations") return Vibrations(bank);
  bank.timeline.clear();
  return CtlResult::Ok();
}

// The phone's LEDs as the programs and the `led` command see them.
class LedArea {
 public:
  LedArea(DeviceCore& core, const Profile& profile) : core_(core) {
    bank_.count = profile.ledCount;
    if (bank_.count > 0) {
      bank_.vibrator =
          profile.vibratorLed >= 0 && profile.vibratorLed < bank_.count ? profile.vibratorLed : bank_.count - 1;
      bank_.states.assign(static_cast<size_t>(bank_.count), LedState::Off);
    }
  }

  wire::LedInfoAnswer OnLedInfo(Session&, const wire::LedInfoRequest&) {
    return {bank_.count >= 0, bank_.count >= 0 ? static_cast<uint32_t>(bank_.count) : 0};
  }

  wire::LedSetAnswer OnLedSet(Session& from, const wire::LedSetRequest& r) {
    bool knownState = r.state == LedState::Off || r.state == LedState::On || r.state == LedState::Blink;
    if (bank_.count <= 0 || r.led >= static_cast<uint32_t>(bank_.count) || !knownState) return {false};
    bank_.states[r.led] = r.state;
    LedChange change{core_.Tick(), r.led, r.state, ProgramName(from.image)};
    JournalEntry j;
    j.tick = change.tick;
    j.kind = "led";
    j.from = base::Utf16ToUtf8(from.image);
    j.text = std::to_string(r.led) + " " + StateName(r.state) +
             (static_cast<int>(r.led) == bank_.vibrator ? " (vibrator)" : "");
    core_.journal().Add(j);
    bank_.timeline.push_back(std::move(change));
    if (bank_.timeline.size() > kTimelineCapacity) bank_.timeline.pop_front();
    return {true};
  }

  CtlResult Led(const Args& a) { return LedCommand(bank_, a); }

 private:
  DeviceCore& core_;
  LedBank bank_;
};

}  // namespace

void InstallLedArea(DeviceCore& core) {
  LedArea& area = core.Keep<LedArea>(core, core.profile());
  core.Serve(area, &LedArea::OnLedInfo);
  core.Serve(area, &LedArea::OnLedSet);
  core.AddCommand({"led",
                   {"[info|state|vibrations|clear]"},
                   "the notification LEDs: every change with its tick and program, the count, states, vibrations"},
                  area, &LedArea::Led);
}

}  // namespace device
