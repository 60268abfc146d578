// Choosing the clock face.
#include "lockscreen/skin/clock_format.h"

#include <iterator>

#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// The format receives the install folder first and the clock folder second. The folder must bring
// its own trailing backslash, because the formats put the file name directly behind it, and path
// must hold MAX_PATH units.
void ClockPicturePath(WCHAR* path, const WCHAR* folder, const WCHAR* format) {
  _snwprintf(path, MAX_PATH, format, LockState.InstallFolder, folder);
}

void SetClockFormat(const WCHAR* format) {
  // wcsncpy writes no terminator when it has to cut the text, so the last unit is set by hand.
  wcsncpy(LockSettings.ClockFormat, format, kTimeFormatUnits - 1);
  LockSettings.ClockFormat[kTimeFormatUnits - 1] = 0;
}

bool Load(Surface* cell, const WCHAR* path) {
  return LoadSurface(cell, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

}  // namespace

bool IsClock24Hour() { return wcschr(LockSettings.ClockFormat, u'H') != nullptr; }

// Tests the same two pictures that LoadClockFormat starts from; a null folder counts as no clock.
bool ClockSkinExists(const WCHAR* folder) {
  if (!folder) return false;
  WCHAR path[MAX_PATH] = {};
  ClockPicturePath(path, folder, u"%s\\gfx\\%s0.png");
  if (FileExists(path)) return true;
  ClockPicturePath(path, folder, u"%s\\gfx\\%scc.png");
  return FileExists(path);
}

void LoadClockFormat() {
  if (LockSettings.DebugOn) LogPrintf(u"Load clock");
  const WCHAR* folder = LockSettings.ClockFolder;
  const int32_t screenWidth = ScreenLayout.screenWidth;
  WCHAR path[MAX_PATH] = {};
  ClockPicturePath(path, folder, u"%s\\gfx\\%s0.png");
  if (FileExists(path)) {
    // Loaded before the face type is known, because a digit clock takes its height from this
    // picture.
    Load(&ClockFace.cells[0], path);
    ClockPicturePath(path, folder, u"%s\\gfx\\%sb.png");
    ClockFace.blankDigit = FileExists(path) ? 1 : 0;
    ClockPicturePath(path, folder, u"%s\\gfx\\%sbg.png");
    if (FileExists(path)) {
      Surface* panel = &ClockFace.cells[kClockPanelCell];
      Load(panel, path);
      ClockFace.type = Clock_Panel;
      ClockFace.height = panel->height;
      ScreenLayout.clockPanelX = (screenWidth - panel->width) >> 1;
      // The old format is asked before SetClockFormat overwrites it, which carries the 12 or
      // 24-hour choice over into the panel format.
      if (IsClock24Hour()) {
        SetClockFormat(u"HH':'mm");
        ClockFace.amPm = 0;
      } else {
        SetClockFormat(u"hh':'mm");
        ClockFace.amPm = 1;
      }
    } else {
      ClockFace.type = Clock_Digits;
      ClockFace.height = ClockFace.cells[0].height;
    }
  } else {
    Surface* face = &ClockFace.cells[0];
    ClockFace.type = Clock_Analogue;
    ClockPicturePath(path, folder, u"%s\\gfx\\%scc.png");
    Load(face, path);
    ClockFace.height = face->height;
    // Only the analogue face gets its clockX here; for the other types LayoutClock adds up the
    // character widths.
    ScreenLayout.clockX = (screenWidth - face->width) / 2;
    ClockPicturePath(path, folder, u"%s\\gfx\\%scs0.png");
    // The second hand is only looked for here, not loaded; its presence puts the seconds into the
    // format.
    SetClockFormat(FileExists(path) ? u"Hmmss" : u"H':'mm");
  }
  if (LockSettings.DebugOn) LogPrintf(u"Time Format:%s", LockSettings.ClockFormat);
}
