// The program's device paths: resolution under the link's file tree and host paths for
// libraries that open files themselves.
#include "platform/files/device_paths.h"

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

namespace platform {

std::string DefaultFileTreeRoot() {
  std::string root = link::FileTreeRoot();  // a copy: the link may change it for the next test
  return root;
}

DWORD ResolveDevicePath(std::u16string_view devicePath, ResolvedPath* out) {
  return ResolveDevicePathIn(DefaultFileTreeRoot(), devicePath, out);
}

std::string HostPathOfIn(const std::string& root, std::u16string_view devicePath) {
  ResolvedPath r;
  DWORD err = ResolveDevicePathIn(root, devicePath, &r);
  if (err) {
    SetLastError(err);
    return {};
  }
  if (r.reserved) {
    SetLastError(ERROR_ACCESS_DENIED);
    return {};
  }
  return r.host;
}

std::string HostPathOf(std::u16string_view devicePath) { return HostPathOfIn(DefaultFileTreeRoot(), devicePath); }

std::string HostPathOf(LPCWSTR devicePath) {
  if (!devicePath) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  return HostPathOf(std::u16string_view(devicePath));
}

}  // namespace platform
