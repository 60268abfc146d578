// GetSystemPowerStatusEx over the battery values of the device's system block.
#include "platform/power/power_status.h"

#include <cstring>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

namespace {

// Battery flags of the status record.
constexpr BYTE kBatteryHigh = 1, kBatteryLow = 2, kBatteryCritical = 4, kBatteryCharging = 8;
// For the one-byte fields; the DWORD times below have an all-ones value of their own.
constexpr BYTE kBatteryUnknown = 255;
constexpr DWORD kLifeTimeUnknown = 0xFFFFFFFF;

// Above 66 is high, 6 to 66 low, 5 and less critical. Charging is added as a further bit: 50
// percent on the charger gives 2 | 8 = 10, while a full battery on the charger gives just 1.
BYTE BatteryFlagOf(BYTE percent, BYTE acLine) {
  BYTE flag = percent > 66 ? kBatteryHigh : percent > 5 ? kBatteryLow : kBatteryCritical;
  if (acLine == AC_LINE_ONLINE && percent < 100) flag |= kBatteryCharging;
  return flag;
}

}  // namespace

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX status, BOOL) {
  if (!status) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Clears the reserved fields too, which are not set below.
  std::memset(status, 0, sizeof *status);
  const wire::SystemBlock* sys = platform::link::System();
  // Without a device (in-process tests) the phone is on its charger, full.
  BYTE acLine = sys ? static_cast<BYTE>(sys->acLineStatus.load(std::memory_order_relaxed)) : AC_LINE_ONLINE;
  // The two loads are separate, so a change between them can pair an old line status with a new
  // charge.
  BYTE percent = sys ? static_cast<BYTE>(sys->batteryPercent.load(std::memory_order_relaxed)) : 100;
  status->ACLineStatus = acLine;
  status->BatteryLifePercent = percent;
  status->BatteryFlag = BatteryFlagOf(percent, acLine);
  // The system block is read for line and charge only, so times and backup battery are reported as
  // unknown.
  status->BatteryLifeTime = kLifeTimeUnknown;
  status->BatteryFullLifeTime = kLifeTimeUnknown;
  status->BackupBatteryFlag = kBatteryUnknown;
  status->BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
  status->BackupBatteryLifeTime = kLifeTimeUnknown;
  status->BackupBatteryFullLifeTime = kLifeTimeUnknown;
  return TRUE;
}
