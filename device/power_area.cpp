// The phone's power manager: its power state, the display's power that follows it, the
// battery and the AC line, unattended mode and the power notifications of the programs.
//
// States and the transitions each change sends (name, flags) to every process that asked
// for transitions:
//   on          "on" 0x00010000 ("lockedon" 0x10010000 with the profile's device lock);
//               from suspended "resuming" 0 first. A request for on while on sends nothing.
//   idle        "screenoff" 0x00100000: the display is off, the phone runs (the idle
//               time-out, a program's request for the idle state).
//   unattended  "unattended" 0x00400000: the power key while a program holds unattended
//               mode; the display is off and the phone runs until the last hold ends, then
//               it suspends a second later.
//   suspended   "suspend" 0x00200000: the power key while nobody holds unattended mode.
//   off         a program switched the phone off (HTCUtilDeviceOff, trace kind "device-off"):
//               every program ends, the display is dark, nothing is sent; the power key or
//               `power on` boots the phone again as a reboot does.
// The power key wakes the phone from every state but on. Every change of the battery or
// the AC line (`battery`, the battery area) goes to every process that asked for battery
// notifications.
//
// Requests: PowerNotify, PowerState, PowerPolicy, PowerIdleReset, DeviceOff (wire/messages.h). Trace
// kinds "power" (a transition sent), "power-request" (a program's request, "idle reset" for
// an activity that starts the idle time-outs again), "battery", "display-power". The test
// profiles keep the idle time-outs off, so a reset changes no state.
#include "device/power_area.h"

#include <map>
#include <string>

#include "base/error_codes.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/folder_setup.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/profile.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

enum class PowerState { On, Idle, Unattended, Suspended, Off };

const char* StateName(PowerState s) {
  switch (s) {
    case PowerState::On: return "on";
    case PowerState::Idle: return "idle";
    case PowerState::Unattended: return "unattended";
    case PowerState::Suspended: return "suspended";
    case PowerState::Off: return "off";
  }
  return "";
}

// The phone suspends this long after unattended mode was left while it was unattended.
constexpr uint32_t kUnattendedEndMs = 1000;
constexpr const char16_t* kPowerOffProgram = u"\\Program Files\\Kelo\\kelo.exe";
constexpr const char16_t* kPowerOffSwitch = u"-po";

std::string Hex(uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%08X", v);
  return t;
}

class PowerArea {
 public:
  explicit PowerArea(DeviceCore& core) : core_(core) {}

  // ---- requests ----

  wire::PowerNotifyAnswer OnPowerNotify(Session& from, const wire::PowerNotifyRequest& r) {
    if (r.mask)
      listeners_[from.processId] = r.mask;
    else
      listeners_.erase(from.processId);
    return {true};
  }

  wire::PowerStateAnswer OnPowerState(Session& from, const wire::PowerStateRequest& r) {
    Trace("power-request", from, "state " + Hex(r.flags));
    if (r.flags & wire::kPowerStateOn) {
      TurnOn();
    } else if (r.flags & wire::kPowerStateIdle) {
      if (state_ != PowerState::Idle) Idle();
    } else if (r.flags & wire::kPowerStateSuspend) {
      if (state_ != PowerState::Suspended) Suspend();
    } else {
      return {ERROR_INVALID_PARAMETER};
    }
    return {0};
  }

  wire::PowerPolicyAnswer OnPowerPolicy(Session& from, const wire::PowerPolicyRequest& r) {
    if (r.policy != wire::kPowerPolicyUnattended) return {ERROR_INVALID_PARAMETER};
    Trace("power-request", from, std::string("unattended ") + (r.value ? "enter" : "leave"));
    uint32_t& holds = holds_[from.processId];
    if (r.value)
      ++holds;
    else if (holds)
      --holds;
    if (!holds) holds_.erase(from.processId);
    HoldsChanged();
    return {0};
  }

  wire::PowerIdleResetAnswer OnPowerIdleReset(Session& from, const wire::PowerIdleResetRequest&) {
    Trace("power-request", from, "idle reset");
    return {true};
  }

  // The program's answer goes out first; the phone switches off on the next turn.
  wire::DeviceOffAnswer OnDeviceOff(Session& from, const wire::DeviceOffRequest&) {
    Trace("device-off", from, "switching off");
    switchOffDue_ = true;
    return {true};
  }

  void SessionEnded(Session& s) {
    listeners_.erase(s.processId);
    if (holds_.erase(s.processId)) HoldsChanged();
  }

  // ---- the power key ----

  void SystemKey(uint32_t vk, bool down) {
    if (vk != static_cast<uint32_t>(wire::SystemKey::Power) || !down) return;
    if (state_ == PowerState::Off)
      Boot();
    else if (state_ == PowerState::On)
      PowerOff();
    else
      TurnOn();
  }

  void LongPress() {
    if (state_ == PowerState::Off) return;
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "key-system";
    e.text = "power long";
    core_.journal().Add(e);
    uint32_t error = 0, id = 0;
    core_.processes().Start(kPowerOffProgram, kPowerOffSwitch, 1, nullptr, &error, &id);
  }

  // ---- every turn ----

  void Turn() {
    if (switchOffDue_) {
      switchOffDue_ = false;
      SwitchOff();
    }
    if (!suspendDue_ || state_ != PowerState::Unattended || !holds_.empty()) {
      suspendDue_ = false;
      return;
    }
    if (static_cast<int32_t>(core_.Tick() - suspendAt_) >= 0) {
      suspendDue_ = false;
      Suspend();
    }
  }

  // ---- control ----

  // power [on|off|idle|unattended|suspend|resume], power event NAME FLAGS.
  CtlResult Power(const Args& a) {
    if (a.size() == 1) return Show();
    const std::string& what = a[1];
    if (state_ == PowerState::Off) {
      if (what != "on") return CtlResult::Error("the phone is off: only `power on` switches it on");
      Boot();
      return Show();
    }
    if (what == "event") {
      uint32_t flags;
      if (a.size() != 4 || a[2].empty() || a[2].size() > 15 || !ParseU32(a[3], &flags))
        return CtlResult::Usage("NAME has at most 15 characters; FLAGS is a number");
      Transition(base::Utf8ToUtf16(a[2]), flags);
      return Show();
    }

    if (what == "on" || what == "resume") {
      TurnOn();
    } else if (what == "off") {
      if (state_ == PowerState::On) PowerOff();
    } else if (what == "idle") {
      Idle();
    } else if (what == "unattended") {
      Unattended();
    } else if (what == "suspend") {
      Suspend();
    } else {
      return CtlResult::Usage("no state " + what);
    }
    return Show();
  }

  // The battery or the AC line changed (`battery`): every process that asked hears it.
  void BatteryChanged() {
    const wire::SystemBlock& sys = core_.system();
    wire::PowerBroadcastEvent event;
    event.message = wire::kPowerNotifyBattery;
    event.acLine = static_cast<uint8_t>(sys.acLineStatus.load());
    event.batteryPercent = static_cast<uint8_t>(sys.batteryPercent.load());
    Broadcast(event);
  }

 private:
  CtlResult Show() const {
    bool display = core_.screen().header()->displayPower.load() == wire::DisplayPower::On;
    size_t holds = 0;
    for (const auto& [process, count] : holds_) holds += count;
    return CtlResult::Ok(std::string(StateName(state_)) + " display=" + (display ? "on" : "off") +
                         " unattended-holds=" + std::to_string(holds) +
                         " listeners=" + std::to_string(listeners_.size()));
  }
  // The power key while on: unattended while a program holds unattended mode, else suspend.
  void PowerOff() {
    if (!holds_.empty())
      Unattended();
    else
      Suspend();
  }
  void TurnOn() {
    if (state_ == PowerState::On || state_ == PowerState::Off) return;
    bool resuming = state_ == PowerState::Suspended;
    Enter(PowerState::On);
    if (resuming) Transition(u"resuming", 0);
    if (core_.profile().deviceLock)
      Transition(u"lockedon", wire::kPowerStateOn | wire::kPowerStatePassword);
    else
      Transition(u"on", wire::kPowerStateOn);
  }
  // Every program ends at once, the display goes dark and the phone stays off.
  void SwitchOff() {
    for (const auto& r : core_.processes().list())
      if (r.running) core_.processes().Kill(r.id);
    listeners_.clear();
    holds_.clear();
    Enter(PowerState::Off);
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "power";
    e.text = "off";
    core_.journal().Add(e);
  }
  // Switched on again: the phone boots as after a reboot.
  void Boot() {
    core_.processes().Reap();
    Enter(PowerState::On);
    core_.RestartClock();
    BootDevice(core_);
  }
  void Idle() {
    Enter(PowerState::Idle);
    Transition(u"screenoff", wire::kPowerStateIdle);
  }
  void Unattended() {
    Enter(PowerState::Unattended);
    Transition(u"unattended", wire::kPowerStateUnattended);
    HoldsChanged();
  }
  void Suspend() {
    Enter(PowerState::Suspended);
    Transition(u"suspend", wire::kPowerStateSuspend);
  }

  // Leaving unattended mode while unattended suspends the phone a little later.
  void HoldsChanged() {
    if (state_ != PowerState::Unattended || !holds_.empty() || suspendDue_) return;
    suspendDue_ = true;
    suspendAt_ = core_.Tick() + kUnattendedEndMs;
  }

  void Enter(PowerState s) {
    state_ = s;
    suspendDue_ = false;
    SetDisplay(s == PowerState::On);
  }

  void SetDisplay(bool on) {
    wire::ScreenHeader* header = core_.screen().header();
    wire::DisplayPower want = on ? wire::DisplayPower::On : wire::DisplayPower::Off;
    if (header->displayPower.load() == want) return;
    header->displayPower = want;
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "display-power";
    e.text = on ? "on" : "off";
    core_.journal().Add(e);
  }

  void Transition(const std::u16string& name, uint32_t flags) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "power";
    e.text = base::Utf16ToUtf8(name) + " " + Hex(flags);
    core_.journal().Add(e);
    wire::PowerBroadcastEvent event;
    event.message = wire::kPowerNotifyTransitions;
    event.flags = flags;
    event.name = name;
    Broadcast(event);
  }

  void Broadcast(const wire::PowerBroadcastEvent& event) {
    for (const auto& [process, mask] : listeners_)
      if (mask & event.message)
        if (Session* to = core_.SessionOf(process)) core_.SendEvent(*to, event);
  }

  void Trace(const char* kind, Session& from, const std::string& text) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = kind;
    e.from = ProgramName(from.image);
    e.text = text;
    core_.journal().Add(e);
  }

  DeviceCore& core_;
  PowerState state_ = PowerState::On;
  std::map<uint32_t, uint32_t> listeners_;  // process -> the notifications it wants
  std::map<uint32_t, uint32_t> holds_;      // process -> its holds of unattended mode
  bool suspendDue_ = false;
  bool switchOffDue_ = false;
  uint32_t suspendAt_ = 0;
};

}  // namespace

void LongPressPowerKey(DeviceCore& core) {
  if (PowerArea* area = core.Find<PowerArea>()) area->LongPress();
}

void BatteryChanged(DeviceCore& core) {
  if (PowerArea* area = core.Find<PowerArea>()) area->BatteryChanged();
}

void InstallPowerArea(DeviceCore& core) {
  PowerArea& area = core.Keep<PowerArea>(core);
  core.Serve(area, &PowerArea::OnPowerNotify);
  core.Serve(area, &PowerArea::OnPowerState);
  core.Serve(area, &PowerArea::OnPowerPolicy);
  core.Serve(area, &PowerArea::OnPowerIdleReset);
  core.Serve(area, &PowerArea::OnDeviceOff);
  core.windows().SetSystemKeyHandler([&area](uint32_t vk, bool down) { area.SystemKey(vk, down); });
  core.OnSessionEnded([&area](Session& s) { area.SessionEnded(s); });
  core.OnTurn([&area] { area.Turn(); });
  core.AddCommand({"power",
                   {"", "on|off|idle|unattended|suspend|resume", "event NAME FLAGS"},
                   "the power manager: its state, or a transition sent to the programs (the display follows)"},
                  area, &PowerArea::Power);
}

}  // namespace device
