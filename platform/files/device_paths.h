// Device paths of the program's file tree (the link's root) and their host places; the
// resolution itself is the base library's (base/files/device_paths.h), shared with the device.
#pragma once

#include <string>
#include <string_view>

#include "base/files/device_paths.h"
#include "platform/kernel/types.h"

namespace platform {

using base::AnchorHostFolder;
using base::CanonicalDevicePath;
using base::kMaxDevicePath;
using base::ResolvedPath;
using base::ResolveDevicePathIn;
using base::SplitDevicePath;
static_assert(kMaxDevicePath == MAX_PATH);

// Resolves a device path under the program's file tree (link::FileTreeRoot()).
DWORD ResolveDevicePath(std::u16string_view devicePath, ResolvedPath* out);

// The program's file tree on the host; empty when there is none (no device, no test root).
std::string DefaultFileTreeRoot();

// The host path of a device path, for libraries that open files themselves (SQLite). An existing
// entry comes with its host spelling; a missing final entry is placed in its existing folder.
// Empty with the last error set when the path cannot be resolved.
std::string HostPathOf(std::u16string_view devicePath);
std::string HostPathOf(LPCWSTR devicePath);
std::string HostPathOfIn(const std::string& root, std::u16string_view devicePath);

}  // namespace platform
