// The power key as the input commands press it: a short press is the phone's own action
// on the window server's system key; a long press is played here.
#pragma once

namespace device {
class DeviceCore;

// The power key held down long: the phone's button mapping starts the lock screen's
// power-off screen (\Program Files\Kelo\kelo.exe -po). No transition is sent.
void LongPressPowerKey(DeviceCore& core);

}  // namespace device
