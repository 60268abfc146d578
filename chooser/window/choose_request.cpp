/*
 * Turns a request number into a start path and arms the chooser's start with it.
 * ReadChooseRequestPath looks the number up in a table, prefers the configured value and otherwise
 * builds the default from a folder. OnChooseItem stores the result in ChooserState.StartPath, has
 * it parsed, and leaves the start to kStartTimer.
 */
#include "chooser/window/choose_request.h"

#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "library/config_values.h"
#include "platform/shell/special_folders.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"

namespace {

struct RequestRow {
  WPARAM request;
  const char16_t* value;     // the configuration value read; null: none
  const char16_t* pattern;   // the default, filled with the folder
  bool programFiles;         // the folder is the shell's Program Files, else the install folder
};

// Each pattern must hold exactly one %s, since the folder is the only argument given to it.
constexpr RequestRow kRequests[] = {
    {Choose_Wallpaper, u"Wallpaper", u"%s\\gfx\\wallpaper.jpg", false},
    {Choose_WallpaperLandscape, u"WallpaperL", u"%s\\gfx\\wallpaperL.jpg", false},
    {Choose_LockSound, u"LockSound", u"%s\\*.wav", false},
    {Choose_UnlockSound, u"UnlockSound", u"%s\\*.wav", false},
    {Choose_Theme, u"LoadTheme", u"%s\\*.kelo", false},
    {Choose_UnlockProgram, u"UnlockRunEXE", u"%s\\*.exe", true},
    {Choose_Exception, nullptr, u"%s\\*.exec", true},
};

}  // namespace

// An unknown request falls through the loop and leaves the path empty.
void ReadChooseRequestPath(WPARAM request, WCHAR* path) {
  path[0] = 0;
  for (const RequestRow& row : kRequests) {
    if (row.request != request) continue;
    if (row.value) {
      HKEY key = OpenConfigurationKey();
      // A value that fills the buffer is refused: a cut path could name another file.
      if (!ReadConfigText(key, row.value, path, MAX_PATH - 1, TextOverflow::Refuse)) path[0] = 0;
      if (key) RegCloseKey(key);
      if (path[0]) return;
    }
    WCHAR folder[MAX_PATH] = {};
    if (row.programFiles) SHGetSpecialFolderPath(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE);
    else wcscpy(folder, ChooserState.InstallFolder);
    WCHAR built[MAX_PATH + 32];
    const int length = _snwprintf(built, MAX_PATH + 32, row.pattern, folder);
    // A length of 259 still leaves room for the terminator; 260 or more, or a negative result,
    // leaves the path empty.
    if (length > 0 && length < MAX_PATH) wcscpy(path, built);
    return;
  }
}

// The path must be stored before ResetFolderParam parses it.
void OnChooseItem(WPARAM request) {
  ReadChooseRequestPath(request, ChooserState.StartPath);
  ResetFolderParam();
  ShowWindow(ChooserState.MainWindow, SW_SHOW);
  ComputeGridSizes();
  ChooserState.StartPending = 1;
  SetTimer(ChooserState.MainWindow, kStartTimer, 0, nullptr);
}
