// RestoreBackground.
#include "lockscreen/screens/restore_background.h"

#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/panel_surfaces.h"

#include "lockscreen/skin/wallpaper_load.h"

// Tests Panels.AlbumBackground at each call, so callers such as ShutDown2Normal need not remember
// which picture stood before.
void RestoreBackground() {
  if (Panels.AlbumBackground)
    UpdateMusicAlbum();
  else
    LoadWallpaper();
}
