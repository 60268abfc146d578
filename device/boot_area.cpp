// The phone's boot from control: the tick of the boot, and a reboot that ends every
// program, starts the tick count again and runs the start-up folder.
#include <signal.h>

#include <vector>

#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/folder_setup.h"
#include "device/process_table.h"

namespace device {
namespace {

// How long the programs get to end on SIGTERM before they are killed.
constexpr uint32_t kEndProgramsMs = 5000;

}  // namespace

void InstallBootArea(DeviceCore& core) {
  // boot-time: the boot's number since the device started (1 at start) and the tick count,
  // the milliseconds since that boot.
  core.AddCommand("boot-time", [&core](const Args&) {
    return CtlResult::Ok("boot=" + std::to_string(core.bootCount()) + " tick=" + std::to_string(core.Tick()));
  });
  // time advance MS: the phone's clock (tick count and wall clock) jumps forward by MS; every
  // program is told, so that timers that are now due fire at once instead of after the
  // real wait they were counting down.
  core.AddCommand("time", [&core](const Args& a) {
    uint32_t ms;
    if (a.size() != 3 || a[1] != "advance" || !ParseU32(a[2], &ms)) return CtlResult::Error("usage: time advance MS");
    core.system().tickAdjustMs += ms;
    core.system().wallOffsetMs += ms;
    JournalEntry e;
    e.tick = core.Tick();
    e.kind = "time";
    e.text = "advance " + std::to_string(ms);
    core.journal().Add(e);
    wire::WireWriter none;
    for (Session* s : core.Sessions())
      if (!s->control && s->processId) core.SendEvent(*s, wire::Op::ClockMoved, none);
    return CtlResult::Ok("tick=" + std::to_string(core.Tick()));
  });
  // reboot: ends every program the device started (their windows and holds go with their
  // connections), then boots again with a fresh tick count. Answers when the new boot ran.
  core.AddDeferredCommand("reboot", [&core](const Args&, CtlResult*) -> CtlPoll {
    std::vector<uint32_t> ended;
    for (const auto& r : core.processes().list()) {
      if (!r.running || r.hostPid <= 0) continue;
      ::kill(r.hostPid, SIGTERM);
      ended.push_back(r.id);
    }
    uint32_t deadline = core.Tick() + kEndProgramsMs;
    bool killed = false;
    return [&core, ended, deadline, killed](CtlResult* out) mutable {
      core.processes().Reap();
      bool waiting = false;
      for (uint32_t id : ended) {
        const ProcessRecord* r = core.processes().Find(id);
        if ((r && r->running) || core.SessionOf(id)) waiting = true;
      }
      if (waiting) {
        if (!killed && static_cast<int32_t>(core.Tick() - deadline) >= 0) {
          for (uint32_t id : ended) core.processes().Kill(id);
          killed = true;
        }
        return false;
      }
      core.RestartClock();
      BootDevice(core);
      *out = CtlResult::Ok("boot=" + std::to_string(core.bootCount()));
      return true;
    };
  });
}

}  // namespace device
