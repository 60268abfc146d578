// The phone's boot from control: the tick of the boot and a reboot that ends every program,
// starts the tick count again and runs the start-up folder.
#include <signal.h>

#include <vector>

#include "device/areas.h"
#include "device/core.h"
#include "device/folder_setup.h"
#include "device/process_table.h"

namespace device {
namespace {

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

  DeviceCore& core_;
};

}  // namespace

void InstallBootArea(DeviceCore& core) {
  BootArea& area = core.Keep<BootArea>(core);
  core.AddCommand({"boot-time", {""}, "the boot's number and the tick count since it"}, area, &BootArea::BootTime);
  core.AddDeferredCommand({"reboot", {""}, "ends every program and boots again: the tick count starts from 0"}, area,
                          &BootArea::Reboot);
}

}  // namespace device
