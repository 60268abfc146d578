// RestoreBackground.
#include "lockscreen/screens/restore_background.h"

#include "lockscreen/skin/wallpaper_load.h"

void RestoreBackground() {
  // Not built yet: the music bar; UpdateMusicAlbum() instead while the album picture is the
  // background.
  LoadWallpaper();
}
