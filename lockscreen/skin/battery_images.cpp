// Loading the full-screen battery's pictures.
#include "lockscreen/skin/battery_images.h"

#include <algorithm>

#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"

namespace {

// Joins the install folder, gfx and the file name, then loads the picture at its natural size into
// the given surface.
void LoadPiece(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name);
  LoadSurface(surface, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

}  // namespace

void LoadBatteryImages() {
  WCHAR path[MAX_PATH] = {};
  // Only battery0.png decides between the two kinds of skin, so a skin that has it needs a picture
  // for each of the other ten steps as well.
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\battery0.png", LockState.InstallFolder);
  if (FileExists(path)) {
    // The integer division drops the units: 57 gives 50, 9 gives 0, and anything above 100 is held
    // at 100.
    int level = std::min(Kept.BatteryPercent / 10 * 10, 100);
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\battery%d.png", LockState.InstallFolder, level);
    LoadSurface(&Panels.BatteryMain, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
    // The centring sums below add the widths of Battery2 and Battery3 for both kinds of skin, so
    // pieces left from an earlier skin would push the single picture off centre.
    for (Surface* s : {&Panels.Battery2, &Panels.Battery3, &Panels.BatteryGauge, &Panels.BatteryCharge})
      ReleaseSurface(s, true);
  } else {
    LoadPiece(&Panels.BatteryMain, u"battery1.png");
    LoadPiece(&Panels.Battery2, u"battery2.png");
    LoadPiece(&Panels.Battery3, u"battery3.png");
    LoadPiece(&Panels.BatteryGauge, u"batteryg.png");
    LoadPiece(&Panels.BatteryCharge, u"batteryc.png");
  }
  ScreenLayout.batteryScreenY = (ScreenLayout.screenHeight - Panels.BatteryMain.height) >> 1;
  // ComputeLayout repeats these sums when the screen turns, so both must change together. Three
  // pieces of 100 on a width of 480 start at 90, 190 and 290.
  ScreenLayout.batteryScreenX1 =
      (ScreenLayout.screenWidth - Panels.BatteryMain.width - Panels.Battery2.width - Panels.Battery3.width) >> 1;
  ScreenLayout.batteryScreenX2 = ScreenLayout.batteryScreenX1 + Panels.BatteryMain.width;
  ScreenLayout.batteryScreenX3 = ScreenLayout.batteryScreenX2 + Panels.Battery2.width;
}

void FreeBatteryImages() {
  for (Surface* s :
       {&Panels.BatteryMain, &Panels.Battery2, &Panels.Battery3, &Panels.BatteryGauge, &Panels.BatteryCharge})
    ReleaseSurface(s, true);
}
