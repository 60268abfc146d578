// The phone's battery from control: its charge and the AC line, kept in the system block
// where the programs' power status calls read them.
#include <string>

#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/power_area.h"

namespace device {
namespace {

class BatteryArea {
 public:
  explicit BatteryArea(DeviceCore& core) : core_(core) {}

  // battery [PCT [--ac 0|1|255]]: the charge in percent and the AC line (0 on battery,
  // 1 on the charger, 255 unknown); alone, the current values.
  CtlResult Battery(const Args& a) {
    wire::SystemBlock& sys = core_.system();
    if (a.size() == 1) return Show();
    uint32_t percent, ac = sys.acLineStatus.load();
    if (!ParseCount(a[1], &percent) || percent > 100) return CtlResult::Usage("PCT is 0 to 100, not " + a[1]);
    if (a.size() == 4) {
      if (a[2] != "--ac") return CtlResult::Usage("bad argument " + a[2]);
      if (!ParseCount(a[3], &ac) || (ac != 0 && ac != 1 && ac != 255))
        return CtlResult::Usage("--ac is 0, 1 or 255, not " + a[3]);
    } else if (a.size() != 2) {
      return CtlResult::Usage();
    }
    sys.batteryPercent = percent;
    sys.acLineStatus = ac;
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "battery";
    e.text = std::to_string(percent) + "% ac=" + std::to_string(ac);
    core_.journal().Add(e);
    BatteryChanged(core_);
    return Show();
  }

 private:
  CtlResult Show() {
    const wire::SystemBlock& sys = core_.system();
    return CtlResult::Ok("percent=" + std::to_string(sys.batteryPercent.load()) +
                         " ac=" + std::to_string(sys.acLineStatus.load()));
  }

  DeviceCore& core_;
};

}  // namespace

void InstallBatteryArea(DeviceCore& core) {
  BatteryArea& area = core.Keep<BatteryArea>(core);
  core.AddCommand({"battery",
                   {"[PCT [--ac 0|1|255]]"},
                   "the battery's charge (0-100) and the AC line (0 battery, 1 charger, 255 unknown)"},
                  area, &BatteryArea::Battery);
}

}  // namespace device
