// Loading the full-screen battery's pictures.
#include "lockscreen/skin/battery_images.h"

#include <algorithm>

#include "library/file_helpers.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "platform/format.h"

BYTE BatteryPercent = 0;

namespace {

void LoadPiece(Surface* surface, const WCHAR* name) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", InstallFolder, name);
  LoadSurface(surface, &LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

}  // namespace

void LoadBatteryImages() {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\battery0.png", InstallFolder);
  if (FileExists(path)) {
    int level = std::min(BatteryPercent / 10 * 10, 100);
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\battery%d.png", InstallFolder, level);
    LoadSurface(&BatteryMain, &LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
    for (Surface* s : {&Battery2, &Battery3, &BatteryGauge, &BatteryCharge}) ReleaseSurface(s, true);
  } else {
    LoadPiece(&BatteryMain, u"battery1.png");
    LoadPiece(&Battery2, u"battery2.png");
    LoadPiece(&Battery3, u"battery3.png");
    LoadPiece(&BatteryGauge, u"batteryg.png");
    LoadPiece(&BatteryCharge, u"batteryc.png");
  }
  ScreenLayout.batteryScreenY = (ScreenLayout.screenHeight - BatteryMain.height) >> 1;
  ScreenLayout.batteryScreenX1 = (ScreenLayout.screenWidth - BatteryMain.width - Battery2.width - Battery3.width) >> 1;
  ScreenLayout.batteryScreenX2 = ScreenLayout.batteryScreenX1 + BatteryMain.width;
  ScreenLayout.batteryScreenX3 = ScreenLayout.batteryScreenX2 + Battery2.width;
}

void FreeBatteryImages() {
  for (Surface* s : {&BatteryMain, &Battery2, &Battery3, &BatteryGauge, &BatteryCharge}) ReleaseSurface(s, true);
}
