// The registry handles of this process as the device names keys: a root and a path.
#pragma once

#include "platform/registry/registry.h"
#include "wire/messages.h"

namespace platform {

// The key `sub` (null or empty: the key itself) below an open key or a root; false for a
// handle this process does not hold.
bool RegistryKeyBelow(HKEY hKey, LPCWSTR sub, wire::RegistryKey* out);

}  // namespace platform
