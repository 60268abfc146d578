// What KeloSettings asks KeloC to choose: the wParam of WM_ChooseItem to a running KeloC, and
// the request with which KeloSettings starts one (which then gets the start path alone).
#pragma once

#include "platform/kernel/types.h"

enum ChooseRequest : BYTE {
  Choose_Wallpaper = 0,         // Wallpaper, portrait
  Choose_WallpaperLandscape = 1,  // WallpaperL
  Choose_LockSound = 2,         // LockSound
  Choose_UnlockSound = 3,       // UnlockSound
  Choose_Theme = 4,             // a theme archive, answered by LoadTheme and WM_ThemeChosen
  Choose_UnlockProgram = 5,     // UnlockRunEXE
  Choose_Exception = 6,         // a program for the exceptions list: TempExceptionEXE and WM_ExceptionChosen
  Choose_RequestCount = 7,
};
