// Loading the wallpaper of the layout's orientation: a still picture as a screen-sized
// copy centred on black, an animated GIF as its frames side by side with their delays.
#include "lockscreen/skin/wallpaper_load.h"

#include "library/blit.h"
#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/wide_strings.h"

namespace {

// A name whose last character is "F" or "f" is loaded frame by frame.
bool IsFrameByFrame(const WCHAR* name) {
  size_t length = wcslen(name);
  return length > 0 && (name[length - 1] == u'F' || name[length - 1] == u'f');
}

}  // namespace

bool DrawStillWallpaper(const WCHAR* name) {
  const int32_t w = ScreenLayout.screenWidth, h = ScreenLayout.screenHeight;
  bool loaded = LoadSurface(&Wallpapers.Picture, &LockState.LockDisplay, name, SCALE_LONGER_SIDE, w, h, 0);
  FillBackBuffer(&LockState.LockDisplay, 0);
  SIZE size = GetSurfaceSize(&Wallpapers.Picture);
  if (loaded)
    BlitSurface(&Wallpapers.Picture, &LockState.LockDisplay, (w - size.cx) >> 1, (h - size.cy) >> 1, SRCCOPY, kOpaque);
  // The wallpaper is the whole back buffer: the picture with black around it.
  return LoadSurface(&Wallpapers.Picture, &LockState.LockDisplay, nullptr, SCALE_NATURAL, 0, 0, 0) && loaded;
}

bool LoadWallpaper() {
  ReleaseSurface(&Wallpapers.Picture, true);
  Wallpapers.FrameCount = 0;
  const bool landscape = ScreenLayout.orientation == 1 || ScreenLayout.orientation == 4;
  const WallpaperSideValues& side = landscape ? Wallpapers.Landscape : Wallpapers.Portrait;
  const WCHAR* name = side.cycling ? side.currentFile : side.name;
  if (LockSettings.DebugOn) {
    if (landscape && side.cycling) LogPrintf(u"Cycle WallpaperL: %s", name);
    else if (landscape) LogPrintf(u"WallpaperL: %s", name);
    else if (side.cycling) LogPrintf(u"Cycle Wallpaper: %s", name);
    else LogPrintf(u"Wallpaper: %s", name);
  }
  bool loaded = false;
  if (FileExists(name)) {
    if (IsFrameByFrame(name)) {
      int32_t count = 0;
      loaded = LoadGifFrames(&Wallpapers.Picture, &LockState.LockDisplay, name, 0, &count) && count > 0;
      // A picture that cannot be decoded leaves no wallpaper: the painters draw on black.
      if (loaded)
        Wallpapers.FrameCount = static_cast<uint32_t>(count);
      else
        ReleaseSurface(&Wallpapers.Picture, true);
    } else {
      loaded = DrawStillWallpaper(name);
    }
  }
  SIZE size = GetSurfaceSize(&Wallpapers.Picture);
  Wallpapers.FrameWidth = Wallpapers.FrameCount ? static_cast<uint32_t>(size.cx) / Wallpapers.FrameCount : 0;
  if (LockSettings.DebugOn) {
    LogPrintf(u"WP FC=%d WD=%d CX=%d CY=%d", Wallpapers.FrameCount, Wallpapers.FrameWidth, size.cx, size.cy);
    if (Wallpapers.FrameCount >= 2)
      for (uint32_t frame = 1; frame <= Wallpapers.FrameCount; ++frame)
        LogPrintf(u"%d - %d", frame, GetGifFrameDelay(&Wallpapers.Picture, static_cast<int32_t>(frame)));
  }
  return loaded;
}
