// The shell's full-screen mode: kept per window in the process that sets it, and
// journalled so that a test sees when a program takes or leaves the full screen.
#include "platform/shell/full_screen.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/windows/window.h"

namespace {

std::mutex g_mutex;
std::unordered_map<uint32_t, DWORD>& HiddenParts() {
  static auto* parts = new std::unordered_map<uint32_t, DWORD>();
  return *parts;
}

}  // namespace

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  if (!hwnd || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Each part has a show bit and the hide bit above it.
  constexpr DWORD kShowBits = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;
  if ((state & kShowBits) & ((state >> 1) & kShowBits)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD hidden;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    DWORD& parts = HiddenParts()[HwndToId(hwnd)];
    parts |= state & (kShowBits << 1);
    parts &= ~((state & kShowBits) << 1);
    hidden = parts;
  }
  char text[48];
  std::snprintf(text, sizeof text, "0x%X 0x%X hidden=0x%X", HwndToId(hwnd), static_cast<unsigned>(state),
                static_cast<unsigned>(hidden));
  platform::link::Tell(wire::JournalNotice{"fullscreen", text});
  return TRUE;
}

namespace platform {

DWORD FullScreenHiddenParts(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = HiddenParts().find(HwndToId(hwnd));
  return it == HiddenParts().end() ? 0 : it->second;
}

}  // namespace platform
