// The wallpaper folders: the search, its random start and the next-wallpaper step.
//
// Paths are never cut: a folder whose search pattern or picture path would not fit in 260
// units does not cycle, as if it held no picture.
#include "lockscreen/skin/wallpaper_folder.h"

#include "library/file_helpers.h"
#include "library/log_file.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/files/files.h"
#include "platform/kernel/arithmetic.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"

namespace {

bool IsPictureName(const WCHAR* name) {
  return EndsWithBmp(name) || EndsWithJpg(name) || EndsWithPng(name) || EndsWithGif(name);
}

void CloseSearch(WallpaperSideValues& side) {
  if (side.search != INVALID_HANDLE_VALUE) FindClose(side.search);
  side.search = INVALID_HANDLE_VALUE;
}

// Starts the side's search for "<folder>*.jpg" over any search still open; false when it
// cannot start (no JPG picture, or a pattern that does not fit).
bool StartSearch(WallpaperSideValues& side, WIN32_FIND_DATAW* found) {
  CloseSearch(side);
  WCHAR pattern[MAX_PATH];
  if (_snwprintf(pattern, MAX_PATH, u"%s*.jpg", side.name) < 0) return false;
  side.search = FindFirstFileW(pattern, found);
  return side.search != INVALID_HANDLE_VALUE;
}

// Moves the search on n pictures; true when the last move found one (false for n = 0).
bool AdvanceSearch(WallpaperSideValues& side, uint32_t n, WIN32_FIND_DATAW* found) {
  bool last = false;
  for (uint32_t i = 0; i < n; ++i) last = FindNextFileW(side.search, found) != 0;
  return last;
}

// The found picture becomes the current one; a path that does not fit ends the cycling.
void SetCurrentFile(WallpaperSideValues& side, const WIN32_FIND_DATAW& found) {
  if (_snwprintf(side.currentFile, MAX_PATH, u"%s%s", side.name, found.cFileName) < 0) {
    side.currentFile[0] = 0;
    side.cycling = false;
    CloseSearch(side);
    return;
  }
  side.cycling = true;
}

// 0 to 9 from the generator seeded with the tick count.
uint32_t RandomSkip() {
  srand(GetTickCount());
  return ((GetTickCount() & 10u) + static_cast<uint32_t>(rand())) % 10u;
}

// True when the side is a folder (its log line follows).
bool UpdateSide(WallpaperSideValues& side, const WCHAR* defaultPicture) {
  CloseSearch(side);
  if (side.name[0] == 0) {
    // A default that would not fit stays empty: no wallpaper rather than a cut path.
    if (_snwprintf(side.name, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, defaultPicture) < 0) side.name[0] = 0;
    return false;
  }
  if (IsPictureName(side.name)) return false;
  size_t length = wcslen(side.name);
  WCHAR last = side.name[length - 1];
  if (last != u'\\' && last != u'/') {
    if (length + 1 < MAX_PATH) {
      side.name[length] = u'\\';
      side.name[length + 1] = 0;
    }
  }
  WIN32_FIND_DATAW found{};
  bool started = false;
  last = side.name[wcslen(side.name) - 1];
  if (last == u'\\' || last == u'/') {
    started = StartSearch(side, &found);
    if (started && LockSettings.WallpaperRandom) {
      uint32_t n = RandomSkip();
      if (n == 0 || !AdvanceSearch(side, n, &found)) started = StartSearch(side, &found);
    }
  }
  if (started) SetCurrentFile(side, found);
  return true;
}

bool IsLandscapeCode(int32_t code) { return code == 1 || code == 4; }

}  // namespace

void UpdateWallpaper() {
  if (LockSettings.DebugOn) LogPrintf(u"UpdateWallpaper %s(%s)", Wallpapers.Portrait.name, Wallpapers.Landscape.name);
  Wallpapers.Portrait.cycling = false;
  Wallpapers.Landscape.cycling = false;
  if (UpdateSide(Wallpapers.Portrait, u"wallpaper.jpg") && LockSettings.DebugOn)
    LogPrintf(u"P Directory:%s %d", Wallpapers.Portrait.currentFile, static_cast<int32_t>(Wallpapers.Portrait.cycling));
  if (UpdateSide(Wallpapers.Landscape, u"wallpaperL.jpg") && LockSettings.DebugOn)
    LogPrintf(u"L Directory:%s %d", Wallpapers.Landscape.currentFile,
              static_cast<int32_t>(Wallpapers.Landscape.cycling));
}

bool NextWallpaper() {
  if (LockState.ScreenState != Screen_Locked || IsFenuTitleShown()) return false;
  WallpaperSideValues& side = IsLandscapeCode(ScreenLayout.orientation) ? Wallpapers.Landscape : Wallpapers.Portrait;
  if (!side.cycling) return false;
  uint32_t n = LockSettings.WallpaperRandom ? 1 + RandomSkip() : 1;
  WIN32_FIND_DATAW found{};
  if (!AdvanceSearch(side, n, &found)) {
    // Past the last picture: the folder starts again at its first.
    if (!StartSearch(side, &found)) {
      side.cycling = false;
      return false;
    }
  }
  SetCurrentFile(side, found);
  LoadWallpaper();
  if (LockSettings.DebugOn) LogPrintf(u"Change Wallpaper");
  RequestRedraw(0);
  return true;
}

void ReloadWallpaperNames() {
  ReadWallpaperNames();
  UpdateWallpaper();
  Wallpapers.FramePosition = 1.0;
  LoadWallpaper();
}

void CloseWallpaperSearches() {
  CloseSearch(Wallpapers.Portrait);
  CloseSearch(Wallpapers.Landscape);
}
