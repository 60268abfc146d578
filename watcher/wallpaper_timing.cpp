// CurrentLocalMinutes, StartWallpaperTimer, ChangeWallpaperNow and CheckWallpaperDue.
#include "watcher/wallpaper_timing.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/time/time_conversion.h"
#include "platform/windows/window.h"
#include "watcher/delay_sums.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

constexpr int64_t kFileTimePerMinute = 600000000;
constexpr uint64_t kMsPerMinute = 60000;
constexpr UINT kOverdueChangeMs = 2000;

}  // namespace

int64_t CurrentLocalMinutes() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  FILETIME ft{};
  SystemTimeToFileTime(&local, &ft);
  uint64_t t = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int64_t>(t / kFileTimePerMinute);
}

void StartWallpaperTimer() {
  uint32_t every = Watcher.WallpaperChangeTime;
  if (!every) return;
  Watcher.LastWallpaperMinute = CurrentLocalMinutes();
  SetTimer(Watcher.OwnWindow, WM_ChangeWallpaper, WaitMs(every * kMsPerMinute), nullptr);
  if (Watcher.DebugOn) LogPrintf(u"Set Change Wallpaper %d", static_cast<int>(every));
}

void ChangeWallpaperNow() {
  HWND own = Watcher.OwnWindow;
  SetTimer(own, WM_ChangeWallpaper, WaitMs(Watcher.WallpaperChangeTime.load() * kMsPerMinute), nullptr);
  if (Watcher.DebugOn) LogPrintf(u"WM_ChangeWallpaper");
  if (Watcher.Incoming) return;
  PostToSlide(WM_NextWallpaper, 0);
  Watcher.LastWallpaperMinute = CurrentLocalMinutes();
}

void CheckWallpaperDue() {
  uint32_t every = Watcher.WallpaperChangeTime;
  if (!every) return;
  int64_t now = CurrentLocalMinutes();
  int64_t last = Watcher.LastWallpaperMinute;
  if (Watcher.DebugOn) LogPrintf(u"t=%d pc=%d", static_cast<int>(now), static_cast<int>(last));
  if (static_cast<uint64_t>(now) > static_cast<uint64_t>(last) + every)
    SetTimer(Watcher.OwnWindow, WM_ChangeWallpaper, kOverdueChangeMs, nullptr);
}
