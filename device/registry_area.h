// The registry area of the device: besides InstallRegistryArea (areas.h), the
// system's own state values that a new phone starts with.
#pragma once

namespace device {

class RegistryStore;

// Writes the state values that every program reads at its start, each only where it is
// missing, so that a new phone looks like a phone at rest: no call, nothing unread,
// no owner details, the stylus in, the ring volume at 3. Other areas seed their own.
void SeedSystemValues(RegistryStore& store);

}  // namespace device
