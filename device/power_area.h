// What other areas tell the power manager: the power key held long (a short press is the
// phone's own action on the window server's system key), and a change of the battery.
#pragma once

namespace device {
class DeviceCore;

// The power key held down long: the phone's button mapping starts the lock screen's
// power-off screen (\Program Files\Kelo\kelo.exe -po). No transition is sent.
void LongPressPowerKey(DeviceCore& core);

// The battery or the AC line changed: the programs that asked for battery notifications
// hear it.
void BatteryChanged(DeviceCore& core);

}  // namespace device
