// The device's named events, for the device's own services (user notifications set
// an event by name, the sensor service pulses one). The table itself is installed by
// InstallEventArea (areas.h).
#pragma once

#include <cstdint>
#include <string>

#include "wire/values.h"

namespace device {

class DeviceCore;

struct NamedEventState {
  bool manualReset = false;
  bool signalled = false;
  uint32_t holders = 0;  // open handles, over all processes
};

// Sets, resets or pulses the event of that name (case-sensitive) and passes the change to
// every holder. False when no process holds such an event: as on the phone, a change to an
// event nobody holds has nothing to act on.
bool ChangeNamedEvent(DeviceCore& core, const std::u16string& name, wire::EventAction action);
// The event's state; false when there is none.
bool NamedEventInfo(DeviceCore& core, const std::u16string& name, NamedEventState* out);

}  // namespace device
