// What the settings program asks the chooser to choose: wParam of WM_ChooseItem. A running
// chooser gets the number alone and reads its start path itself.
#pragma once

#include "platform/kernel/types.h"

enum ChooseRequest : WPARAM {
  ChooseWallpaper = 0,     // value Wallpaper
  ChooseWallpaperL = 1,    // value WallpaperL
  ChooseLockSound = 2,     // value LockSound
  ChooseUnlockSound = 3,   // value UnlockSound
  ChooseTheme = 4,         // value LoadTheme
  ChooseUnlockRunExe = 5,  // value UnlockRunEXE
  ChooseException = 6,     // no value: always the program-files pattern
};
