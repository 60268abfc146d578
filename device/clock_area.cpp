// The phone's clock from control: the tick count and wall clock moved on, the wall clock
// set to a local time, the time zone with its daylight rule, and the tick count set. The
// clock lives in the system block, so every program reads the change at once; each is also
// told, so that timers that are now due fire without waiting.
#include <time.h>

#include <cstdio>
#include <string>

#include "base/time/calendar.h"
#include "base/time/zone_rule.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/local_time_text.h"

namespace device {
namespace {

int64_t HostRealtimeMs1601() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + base::kMs1601To1970;
}

std::string TransitionText(const base::ZoneTransition& t) {
  char text[24];
  std::snprintf(text, sizeof text, "%u.%u.%u/%02u:%02u", t.month, t.week, t.dayOfWeek, t.hour, t.minute);
  return text;
}

class ClockArea {
 public:
  explicit ClockArea(DeviceCore& core) : core_(core) {}

  CtlResult Time(const Args& a) {
    if (a.size() == 1) return Show();
    const std::string& verb = a[1];
    if (verb == "advance") return Advance(a[2]);
    if (verb == "set-local") return SetLocal(a[2]);
    if (verb == "zone") return Zone(a);
    if (verb == "boot-tick") return BootTick(a[2]);
    return CtlResult::Usage();
  }

 private:
  // time: the local time, the UTC time, the zone and the tick count.
  CtlResult Show() {
    int64_t local = LocalMs();
    base::ZoneRule rule = Rule();
    int32_t bias = core_.system().zoneBiasMinutes.load();
    bool daylight = base::InDaylightTime(rule, local);
    int32_t now = bias + (daylight ? rule.daylightBias : 0);
    std::string text = "local=" + IsoText(local) + " utc=" + IsoText(local + now * 60000LL) +
                       " bias=" + std::to_string(bias) + " daylight=" + (daylight ? "yes" : "no");
    if (rule.Present())
      text += " dst=" + TransitionText(rule.daylightStart) + "," + TransitionText(rule.standardStart) + "," +
              std::to_string(rule.daylightBias);
    return CtlResult::Ok(text + " tick=" + std::to_string(core_.Tick()));
  }

  // time advance MS: the tick count and the wall clock jump forward by MS.
  CtlResult Advance(const std::string& text) {
    uint32_t ms;
    if (!ParseCount(text, &ms)) return CtlResult::Usage("MS is a number of 0 or more, not " + text);
    core_.system().tickAdjustMs += ms;
    core_.system().wallOffsetMs += ms;
    Moved("advance " + std::to_string(ms));
    return CtlResult::Ok("tick=" + std::to_string(core_.Tick()));
  }

  // time set-local ISO: the wall clock shows that local time from now on; the tick count
  // does not move.
  CtlResult SetLocal(const std::string& text) {
    int64_t target;
    if (!ParseIsoLocal(text, &target))
      return CtlResult::Usage("ISO is a local time YYYY-MM-DD[THH:MM[:SS[.mmm]]] in 1601 to 30827, not " + text);
    core_.system().wallOffsetMs = target - HostRealtimeMs1601();
    Moved("set-local " + IsoText(target));
    return CtlResult::Ok("local=" + IsoText(LocalMs()));
  }

  // time zone BIAS [--dst RULE]: the zone's bias in minutes (UTC = local + bias, so -60 is
  // an hour east of Greenwich) and its daylight rule. As on a phone taken to another zone,
  // the UTC time stays and the local clock moves by the difference.
  CtlResult Zone(const Args& a) {
    int32_t bias;
    if (!ParseI32(a[2], &bias) || bias < -840 || bias > 720)
      return CtlResult::Usage("BIAS is minutes west of UTC, -840 to 720, not " + a[2]);
    base::ZoneRule rule;
    if (a.size() == 5) {
      std::string error;
      if (a[3] != "--dst") return CtlResult::Usage("bad argument " + a[3]);
      if (!base::ParseZoneRule(a[4], &rule, &error)) return CtlResult::Usage(error);
    } else if (a.size() != 3) {
      return CtlResult::Usage();
    }
    int64_t local = LocalMs();
    int64_t utc = local + CurrentBias(local) * 60000LL;
    wire::SystemBlock& sys = core_.system();
    sys.zoneBiasMinutes = bias;
    sys.daylightStart = base::PackTransition(rule.daylightStart);
    sys.standardStart = base::PackTransition(rule.standardStart);
    sys.daylightBiasMinutes = rule.daylightBias;
    // The local time that goes with the same UTC time under the new zone.
    int64_t moved = utc - bias * 60000LL;
    if (base::InDaylightTime(rule, moved)) moved -= rule.daylightBias * 60000LL;
    sys.wallOffsetMs += moved - local;
    Moved("zone " + std::to_string(bias) + (rule.Present() ? " " + a[4] : std::string()));
    return Show();
  }

  // time boot-tick N: the tick count reads N now and counts on from there.
  CtlResult BootTick(const std::string& text) {
    uint32_t tick;
    if (!ParseCount(text, &tick)) return CtlResult::Usage("N is a tick count of 0 or more, not " + text);
    core_.system().tickAdjustMs += static_cast<int64_t>(tick) - static_cast<int64_t>(core_.Tick());
    Moved("boot-tick " + text);
    return CtlResult::Ok("tick=" + std::to_string(core_.Tick()));
  }

  int64_t LocalMs() const { return HostRealtimeMs1601() + core_.system().wallOffsetMs.load(); }

  base::ZoneRule Rule() const {
    const wire::SystemBlock& sys = core_.system();
    base::ZoneRule rule;
    rule.daylightStart = base::UnpackTransition(sys.daylightStart.load());
    rule.standardStart = base::UnpackTransition(sys.standardStart.load());
    rule.daylightBias = sys.daylightBiasMinutes.load();
    return rule;
  }

  int32_t CurrentBias(int64_t local) const {
    base::ZoneRule rule = Rule();
    return core_.system().zoneBiasMinutes.load() + (base::InDaylightTime(rule, local) ? rule.daylightBias : 0);
  }

  // The change in the trace, and every program told.
  void Moved(const std::string& what) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "time";
    e.text = what;
    core_.journal().Add(e);
    for (Session* s : core_.Sessions())
      if (!s->control && s->processId) core_.SendEvent(*s, wire::ClockMovedEvent{});
  }

  DeviceCore& core_;
};

}  // namespace

void InstallClockArea(DeviceCore& core) {
  ClockArea& area = core.Keep<ClockArea>(core);
  core.AddCommand({"time",
                   {"", "advance MS", "set-local ISO", "zone BIAS [--dst RULE]", "boot-tick N"},
                   "the clock: shown, moved on (due timers fire at once), set to a local time, its zone "
                   "(UTC = local + BIAS minutes; RULE M.W.D/HH,M.W.D/HH[,BIAS]), the tick count set"},
                  area, &ClockArea::Time);
}

}  // namespace device
