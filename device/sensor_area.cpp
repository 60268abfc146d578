// The maker's sensors, by profile: the G-sensor service and the navigation wheel.
//
// G-sensor (profile `sensors = gsensor`): at boot the service holds the manual-reset named
// events "HTC_GSENSOR_SERVICESTART" and "HTC_GSENSOR_SERVICESTOP" and keeps the phone's
// orientation in HKLM `Software\HTC\HTCSensor\GSensor` `EventChanged` (the value is there
// from boot, so that programs can tell the service is installed). Once a program sets the
// start event the service reports: each tilt writes the new value, so that the registry's
// notifications carry it; the stop event (or a new boot) ends the reports. The service takes
// each event it acts on back (reset), so that the next set is seen again.
//
// Wheel (profile `sensors = wheel`, module HTCAPI.dll): HTCNavOpen(window, 1) gives the
// wheel to the caller's window, HTCNavSetMode(window, 4) makes it report steps, HTCNavClose
// ends them (and so does the caller's end). Each step is posted by the phone as WM_NavWheel with
// wParam 0x800 clockwise, 0x900 anticlockwise.
//
// Control: `gsensor VALUE` (the service's raw value), `tilt 0|1|2|3` (the phone turned to an
// orientation), `wheel cw|ccw [N]`. A phone without the sensor takes the command and nothing
// happens ("ignored"). Trace kinds `gsensor` and `wheel`.
#include <cstdio>
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/event_area.h"
#include "device/journal.h"
#include "device/profile.h"
#include "device/registry_store.h"
#include "device/window_server.h"
#include "messages/message_numbers.h"

namespace device {
namespace {

constexpr char16_t kStartEvent[] = u"HTC_GSENSOR_SERVICESTART";
constexpr char16_t kStopEvent[] = u"HTC_GSENSOR_SERVICESTOP";
constexpr char16_t kSensorKey[] = u"Software\\HTC\\HTCSensor\\GSensor";
constexpr char16_t kSensorValue[] = u"EventChanged";
constexpr uint32_t kRegDword = 4;
constexpr uint32_t kWheelMessage = WM_NavWheel;
constexpr uint32_t kWheelClockwise = 0x800;
constexpr uint32_t kWheelAntiClockwise = 0x900;
constexpr uint32_t kWheelStepMode = 4;
constexpr uint32_t kMostWheelSteps = 100;

class SensorArea {
 public:
  explicit SensorArea(DeviceCore& core) : core_(core) {}

  // The service's events and value, on a phone that has the G-sensor.
  void Boot() {
    if (!core_.profile().gsensor) return;
    HoldNamedEvent(core_, kStartEvent, true);
    HoldNamedEvent(core_, kStopEvent, true);
    RegValue value;
    if (core_.registry().QueryValue(wire::RegistryRoot::LocalMachine, kSensorKey, kSensorValue, &value) != 0)
      Write(orientation_);
    ListenToNamedEvents(core_, [this](const std::u16string& name, wire::EventAction action) {
      if (action != wire::EventAction::Set) return;
      if (name == kStartEvent) {
        reportingBoot_ = core_.bootCount();
        Note("gsensor", "service started");
      } else if (name == kStopEvent) {
        reportingBoot_ = 0;
        Note("gsensor", "service stopped");
      } else {
        return;
      }
      ChangeNamedEvent(core_, name, wire::EventAction::Reset);
    });
  }

  wire::NavWheelAnswer OnNavWheel(Session& from, const wire::NavWheelRequest& r) {
    if (!core_.profile().wheel) return {false};
    switch (r.call) {
      case wire::NavWheelCall::Open: {
        Window* w = core_.windows().Find(r.window);
        if (!w || w->process != from.processId) return {false};
        wheelWindow_ = r.window;
        wheelProcess_ = from.processId;
        wheelMode_ = 0;
        Note("wheel", "open " + Hex(r.window));
        return {true};
      }
      case wire::NavWheelCall::SetMode:
        if (from.processId != wheelProcess_ || r.window != wheelWindow_) return {false};
        wheelMode_ = r.value;
        Note("wheel", "mode " + std::to_string(r.value));
        return {true};
      case wire::NavWheelCall::Close:
        if (from.processId != wheelProcess_) return {false};
        CloseWheel();
        return {true};
    }
    return {false};
  }

  void SessionEnded(Session& s) {
    if (s.processId == wheelProcess_) CloseWheel();
  }

  // gsensor VALUE: the service reports a raw value (the low four bits are the orientation).
  CtlResult GSensor(const Args& a) {
    uint32_t value = 0;
    if (!ParseU32(a[1], &value)) return CtlResult::Usage("VALUE is a number, not " + a[1]);
    if (!core_.profile().gsensor) return CtlResult::Ok("ignored: the phone has no G-sensor");
    if ((value & 0xF) <= 3) orientation_ = value & 0xF;
    return Report(value);
  }

  // tilt 0|1|2|3: the phone turned to an orientation.
  CtlResult Tilt(const Args& a) {
    uint32_t o = 0;
    if (!ParseCount(a[1], &o) || o > 3) return CtlResult::Usage("the orientation is 0 to 3, not " + a[1]);
    if (!core_.profile().gsensor) return CtlResult::Ok("ignored: the phone has no G-sensor");
    orientation_ = o;
    return Report(o);
  }

  // wheel cw|ccw [N]: N steps (1 unless given) one way.
  CtlResult Wheel(const Args& a) {
    uint32_t steps = 1;
    if (a[1] != "cw" && a[1] != "ccw") return CtlResult::Usage("the way is cw or ccw, not " + a[1]);
    if (a.size() == 3 && (!ParseCount(a[2], &steps) || steps == 0 || steps > kMostWheelSteps))
      return CtlResult::Usage("N is 1 to " + std::to_string(kMostWheelSteps) + ", not " + a[2]);
    if (!core_.profile().wheel) return CtlResult::Ok("ignored: the phone has no navigation wheel");
    if (!wheelWindow_ || wheelMode_ != kWheelStepMode) return CtlResult::Ok("not reported: the wheel is not open");
    uint32_t wParam = a[1] == "cw" ? kWheelClockwise : kWheelAntiClockwise;
    uint32_t posted = 0;
    for (uint32_t i = 0; i < steps; ++i) {
      uint32_t error = 0;
      if (!core_.windows().Post(nullptr, wheelWindow_, kWheelMessage, wParam, 0, &error)) break;
      ++posted;
    }
    Note("wheel", a[1] + " " + std::to_string(posted));
    return CtlResult::Ok(a[1] + " " + std::to_string(posted) + " to " + Hex(wheelWindow_));
  }

 private:
  CtlResult Report(uint32_t value) {
    if (reportingBoot_ == 0 || reportingBoot_ != core_.bootCount())
      return CtlResult::Ok("not reported: the sensor service is not started");
    Write(value);
    Note("gsensor", "EventChanged " + Hex(value));
    return CtlResult::Ok("EventChanged " + Hex(value));
  }

  void Write(uint32_t value) {
    uint32_t disposition = 0;
    core_.registry().CreateKey(wire::RegistryRoot::LocalMachine, kSensorKey, &disposition);
    core_.registry().SetValue(wire::RegistryRoot::LocalMachine, kSensorKey, kSensorValue, kRegDword,
                              DwordData(value));
  }

  void CloseWheel() {
    if (wheelWindow_) Note("wheel", "closed");
    wheelWindow_ = 0;
    wheelProcess_ = 0;
    wheelMode_ = 0;
  }

  void Note(const char* kind, const std::string& text) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = kind;
    e.from = "device";
    e.text = text;
    core_.journal().Add(e);
  }

  static std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
  }

  DeviceCore& core_;
  uint32_t orientation_ = 0;    // the phone's tilt, 0..3
  uint32_t reportingBoot_ = 0;  // the boot whose start event the service took; 0: not reporting
  uint32_t wheelWindow_ = 0;
  uint32_t wheelProcess_ = 0;
  uint32_t wheelMode_ = 0;
};

}  // namespace

void InstallSensorArea(DeviceCore& core) {
  SensorArea& area = core.Keep<SensorArea>(core);
  area.Boot();
  core.Serve(area, &SensorArea::OnNavWheel);
  core.OnSessionEnded([&area](Session& s) { area.SessionEnded(s); });
  core.AddCommand({"gsensor", {"VALUE"}, "the G-sensor service reports a raw value (low 4 bits: the orientation)"},
                  area, &SensorArea::GSensor);
  core.AddCommand({"tilt", {"0|1|2|3"}, "the phone turned to an orientation, as the G-sensor service reports it"},
                  area, &SensorArea::Tilt);
  core.AddCommand({"wheel", {"cw|ccw [N]"}, "the navigation wheel turned N steps (1 unless given)"}, area,
                  &SensorArea::Wheel);
}

}  // namespace device
