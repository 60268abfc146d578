// System metrics and parameters from the device's system block and screen header.
#include "platform/kernel/system_info.h"

#include <cstring>

#include "platform/display/screen_view.h"
#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

namespace platform::sysinfo {
namespace {

// Answers queries about screen size, work area, OS version and memory from the device's shared
// system block and screen header. Each call fetches these afresh and keeps no copy, so a device
// that appears later is seen by the next query. Where the block or header is absent, fixed
// defaults take its place. Screen metrics and the work area both go through SeenSize, so they
// follow the same size rules.
constexpr int kDefaultTaskBarHeight = 26;
constexpr DWORD kDefaultTotalPhysical = 64u << 20;
constexpr DWORD kDefaultAvailPhysical = 32u << 20;
// A process slot of the phone's kernel holds 32 MB of virtual memory.
constexpr DWORD kVirtualPerProcess = 32u << 20;

// Length of a text of the block, which holds at most `capacity` units.
size_t BlockTextLength(const char16_t* text, size_t capacity) {
  // The capacity is tested before the unit is read, so a text that fills its field without a
  // terminator is not read past the end.
  size_t n = 0;
  while (n < capacity && text[n]) ++n;
  return n;
}

// `length` excludes the terminator, while `bufferBytes` counts bytes. "PocketPC" has 8 units and
// needs (8 + 1) * 2 = 18 bytes; with 17 the call fails and leaves the buffer untouched.
BOOL CopyText(const char16_t* text, size_t length, UINT bufferBytes, PVOID buffer) {
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if ((length + 1) * sizeof(WCHAR) > bufferBytes) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<WCHAR*>(buffer);
  std::memcpy(out, text, length * sizeof(WCHAR));
  out[length] = 0;
  return TRUE;
}

// The screen as seen now, from the screen header, else from the profile, else the defaults.
void SeenSize(int* width, int* height) {
  screen::ScreenView view;
  // Without a current view the native size is used as it is, with no exchange of width and height.
  if (screen::Current(&view)) {
    *width = view.width();
    *height = view.height();
    return;
  }
  *width = NativeWidth();
  *height = NativeHeight();
}

}  // namespace

int Dpi() {
  const wire::SystemBlock* sys = link::System();
  return sys && sys->dpi > 0 ? sys->dpi : screen::kDefaultDpi;
}

int NativeWidth() {
  // The screen header takes precedence over the system block, whose value counts only when above
  // zero.
  if (wire::ScreenHeader* h = link::Screen()) return static_cast<int>(h->nativeWidth);
  const wire::SystemBlock* sys = link::System();
  return sys && sys->nativeWidth > 0 ? sys->nativeWidth : screen::kDefaultNativeWidth;
}

int NativeHeight() {
  if (wire::ScreenHeader* h = link::Screen()) return static_cast<int>(h->nativeHeight);
  const wire::SystemBlock* sys = link::System();
  return sys && sys->nativeHeight > 0 ? sys->nativeHeight : screen::kDefaultNativeHeight;
}

}  // namespace platform::sysinfo

int GetSystemMetrics(int index) {
  int width, height;
  platform::sysinfo::SeenSize(&width, &height);
  switch (index) {
    case SM_CXSCREEN: return width;
    case SM_CYSCREEN: return height;
    default: return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT) {
  using namespace platform::sysinfo;
  const wire::SystemBlock* sys = platform::link::System();
  switch (action) {
    case SPI_GETOEMINFO: {
      // Even the empty text needs room for its terminator.
      if (!sys) return CopyText(u"", 0, uiParam, pvParam);
      return CopyText(sys->oemText, BlockTextLength(sys->oemText, 128), uiParam, pvParam);
    }
    case SPI_GETPLATFORMTYPE: {
      if (!sys) return CopyText(u"PocketPC", 8, uiParam, pvParam);
      return CopyText(sys->platformText, BlockTextLength(sys->platformText, 64), uiParam, pvParam);
    }
    case SPI_GETWORKAREA: {
      if (!pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      int width, height;
      SeenSize(&width, &height);
      int bar = sys ? static_cast<int>(sys->taskBarHeight) : kDefaultTaskBarHeight;
      // Keeps the top from passing the bottom: a bar taller than the screen gives an empty area.
      // With the defaults, 240 x 320 and a bar of 26, the result is {0, 26, 240, 320}.
      if (bar > height) bar = height;
      *static_cast<RECT*>(pvParam) = RECT{0, bar, width, height};
      return TRUE;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  // The size must match exactly, as the code below writes the whole record, including all 128
  // units of szCSDVersion.
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const wire::SystemBlock* sys = platform::link::System();
  info->dwMajorVersion = sys ? sys->osMajor : 5;
  info->dwMinorVersion = sys ? sys->osMinor : 2;
  info->dwBuildNumber = sys ? sys->osBuild : 1235;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  using namespace platform::sysinfo;
  const wire::SystemBlock* sys = platform::link::System();
  // A total of 0 counts as unknown, which also keeps the division below from dividing by zero.
  DWORD total = sys && sys->totalPhysical ? sys->totalPhysical : kDefaultTotalPhysical;
  DWORD avail = sys ? sys->availPhysical.load() : kDefaultAvailPhysical;
  // Without this, a default total beside a larger reported free amount would push the load below
  // zero.
  if (avail > total) avail = total;
  status->dwLength = sizeof(MEMORYSTATUS);
  // Computed in 64 bits because 64 MB * 100 exceeds a DWORD. With 32 MB free of 64 MB: 100 - 50 =
  // 50. The free share is rounded down, so the load is rounded up.
  status->dwMemoryLoad = static_cast<DWORD>(100 - static_cast<uint64_t>(avail) * 100 / total);
  status->dwTotalPhys = total;
  status->dwAvailPhys = avail;
  status->dwTotalPageFile = 0;
  status->dwAvailPageFile = 0;
  status->dwTotalVirtual = kVirtualPerProcess;
  // The program's own use of its slot is not modelled: the whole slot counts as free.
  status->dwAvailVirtual = kVirtualPerProcess;
}
