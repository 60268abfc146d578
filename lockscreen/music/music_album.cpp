// UpdateMusicAlbum: the album picture over its mirror image as the wallpaper.
#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/registry/registry.h"

namespace {

constexpr UINT kPathUnits = 260;

// The picture fitted into the screen's shorter side, standing on the bottom area with its
// mirror strip under it, on black; the composed screen becomes the wallpaper. False when the
// picture cannot be loaded, with the wallpaper as it was.
bool ComposeAlbumWallpaper(const WCHAR* path) {
  Display* display = &LockState.LockDisplay;
  const int32_t side = std::min(ScreenLayout.screenWidth, ScreenLayout.screenHeight);
  Surface picture = {};
  Surface mirror = {};
  bool ok = LoadSurface(&picture, display, path, SCALE_FIT, side, side, 0) && picture.width > 0 && picture.height > 0;
  if (ok) {
    MakeReflection(&mirror, &picture, 0);
    ReleaseSurface(&Wallpapers.Picture, true);
    Wallpapers.FrameCount = 0;
    FillBackBuffer(display, 0);
    const int32_t x = (ScreenLayout.screenWidth - picture.width) / 2;
    const int32_t y = std::max(0, ScreenLayout.bottomAreaTop - picture.height);
    BlitSurface(&picture, display, x, y, SRCCOPY, kOpaque);
    BlitSurface(&mirror, display, x, y + picture.height, SRCCOPY, kOpaque);
    ok = LoadSurface(&Wallpapers.Picture, display, nullptr, SCALE_NATURAL, 0, 0, 0);
  }
  DestroySurface(&picture);
  DestroySurface(&mirror);
  return ok;
}

}  // namespace

void UpdateMusicAlbum() {
  WCHAR path[kPathUnits] = {};
  if (RegistryGetString(HKEY_CURRENT_USER, u"Software\\Dovra\\Fenu", u"CurrentAlbum", path, kPathUnits) != S_OK)
    path[0] = 0;
  path[kPathUnits - 1] = 0;
  // A picture that cannot be loaded leaves the normal wallpaper rather than a black screen.
  if (path[0] && LockSettings.FenuAlbum && ComposeAlbumWallpaper(path)) {
    Panels.AlbumBackground = 1;
  } else {
    Panels.AlbumBackground = 0;
    LoadWallpaper();
  }
  if (LockSettings.DebugOn) LogPrintf(u"UpdateMusicAlbum");
  RequestRedraw(0);
}
