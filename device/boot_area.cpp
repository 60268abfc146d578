// The phone's boot and clock from control: the tick of the boot, the wall clock read, set and
// moved on, and a reboot that ends every program, starts the tick count again and runs the start-up folder.
#include <signal.h>
#include <time.h>

#include <vector>

#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/folder_setup.h"
#include "device/journal.h"
#include "device/local_time_text.h"
#include "device/process_table.h"

namespace device {
namespace {

// 1 January 1970 in milliseconds since 1 January 1601.
constexpr int64_t kUnixEpochMs1601 = 11644473600000LL;
// How long the programs get to end on SIGTERM before they are killed.
constexpr uint32_t kEndProgramsMs = 5000;

class BootArea {
 public:
  explicit BootArea(DeviceCore& core) : core_(core) {}

  // boot-time: the boot's number since the device started (1 at start) and the tick count,
  // the milliseconds since that boot.
  CtlResult BootTime(const Args&) {
    return CtlResult::Ok("boot=" + std::to_string(core_.bootCount()) + " tick=" + std::to_string(core_.Tick()));
  }

  // time: the phone's local wall-clock time. time set-local ISO: the wall clock set to that
  // local time (the tick count runs on). time advance MS: the phone's clock (tick count and
  // wall clock) jumps forward by MS. After a change every program is told, so that timers that
  // are now due fire at once instead of after the real wait they were counting down.
  CtlResult Time(const Args& a) {
    const char* usage = "usage: time | time set-local YYYY-MM-DDTHH:MM[:SS] | time advance MS";
    if (a.size() == 1) return CtlResult::Ok(FormatLocalTime(LocalWallMs()));
    if (a.size() != 3) return CtlResult::Error(usage);
    if (a[1] == "set-local") {
      int64_t target = 0;
      if (!ParseLocalTime(a[2], &target)) return CtlResult::Error(usage);
      core_.system().wallOffsetMs += target - LocalWallMs();
      Moved("set-local " + a[2]);
      return CtlResult::Ok(FormatLocalTime(LocalWallMs()));
    }
    uint32_t ms;
    if (a[1] != "advance" || !ParseU32(a[2], &ms)) return CtlResult::Error(usage);
    core_.system().tickAdjustMs += ms;
    core_.system().wallOffsetMs += ms;
    Moved("advance " + std::to_string(ms));
    return CtlResult::Ok("tick=" + std::to_string(core_.Tick()));
  }

  // reboot: ends every program the device started (their windows and holds go with their
  // connections), then boots again with a fresh tick count. Answers when the new boot ran.
  CtlPoll Reboot(const Args&, CtlResult*) {
    std::vector<uint32_t> ended;
    for (const auto& r : core_.processes().list()) {
      if (!r.running || r.hostPid <= 0) continue;
      ::kill(r.hostPid, SIGTERM);
      ended.push_back(r.id);
    }
    uint32_t deadline = core_.Tick() + kEndProgramsMs;
    bool killed = false;
    return [this, ended, deadline, killed](CtlResult* out) mutable {
      if (!ProgramsEnded(ended, deadline, &killed)) return false;
      core_.RestartClock();
      BootDevice(core_);
      *out = CtlResult::Ok("boot=" + std::to_string(core_.bootCount()));
      return true;
    };
  }

 private:
  // Whether the programs are gone; they are killed once the deadline passed.
  bool ProgramsEnded(const std::vector<uint32_t>& ended, uint32_t deadline, bool* killed) {
    core_.processes().Reap();
    bool waiting = false;
    for (uint32_t id : ended) {
      const ProcessRecord* r = core_.processes().Find(id);
      if ((r && r->running) || core_.SessionOf(id)) waiting = true;
    }
    if (!waiting) return true;
    if (!*killed && static_cast<int32_t>(core_.Tick() - deadline) >= 0) {
      for (uint32_t id : ended) core_.processes().Kill(id);
      *killed = true;
    }
    return false;
  }

  // The local wall clock as the programs read it: the host's real time plus the offset.
  int64_t LocalWallMs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t hostMs1601 = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + kUnixEpochMs1601;
    return hostMs1601 + core_.system().wallOffsetMs.load();
  }

  // Journals the change and tells every program that the clock moved.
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

void InstallBootArea(DeviceCore& core) {
  BootArea& area = core.Keep<BootArea>(core);
  core.AddCommand("boot-time", area, &BootArea::BootTime);
  core.AddCommand("time", area, &BootArea::Time);
  core.AddDeferredCommand("reboot", area, &BootArea::Reboot);
}

}  // namespace device
