// The device's named events, for the device's own services (user notifications set
// an event by name, the sensor service pulses one). The table itself is installed by
// InstallEventArea (areas.h).
#pragma once

#include <cstdint>
#include <functional>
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
// A service of the device creates the event when it is not there (manual or auto reset, not
// signalled) and holds it for the device's run, so that it stays when no process holds it.
void HoldNamedEvent(DeviceCore& core, const std::u16string& name, bool manualReset);
// Every change of a named event (by a program, the device or `event`), after it was passed on.
using NamedEventListener = std::function<void(const std::u16string& name, wire::EventAction action)>;
void ListenToNamedEvents(DeviceCore& core, NamedEventListener listener);
// The event's state; false when there is none.
bool NamedEventInfo(DeviceCore& core, const std::u16string& name, NamedEventState* out);

}  // namespace device
