// The full-screen battery over the lock screen's background.
#include <algorithm>

#include "library/blit.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/battery_images.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

bool IsBatteryScreenShown() {
  return Panels.ChargingPictureShown || LockAnimation.batteryAlpha != 0 || LockSettings.ShowBattery == 2;
}

void DrawBatteryScreen(uint8_t bg) {
  LockAnimationValues& anim = LockAnimation;
  const ScreenLayoutValues& l = ScreenLayout;
  if (LockSettings.BatteryOnTop == 0)
    FillBackBuffer(&LockState.LockDisplay, 0);
  else
    DrawWallpaperLayer(bg);
  const uint8_t o = static_cast<uint8_t>(bg == 32 ? std::clamp<int32_t>(anim.batteryAlpha, 0, 32) : bg);
  const int32_t y = l.batteryScreenY;
  BlitSurface(&Panels.BatteryMain, &LockState.LockDisplay, l.batteryScreenX1, y, 0, 0, 0, 0, BLEND_ALL, o);
  BlitSurface(&Panels.Battery2, &LockState.LockDisplay, l.batteryScreenX2, y, 0, 0, 0, 0, BLEND_ALL, o);
  BlitSurface(&Panels.Battery3, &LockState.LockDisplay, l.batteryScreenX3, y, 0, 0, 0, 0, BLEND_ALL, o);
  if (Panels.BatteryPowerState != 0)
    BlitSurface(&Panels.BatteryCharge, &LockState.LockDisplay, l.batteryScreenX1 - Panels.BatteryCharge.width, y, 0, 0,
                0, 0, BLEND_ALL, o);
  const int32_t percent = Kept.BatteryPercent;
  const int32_t pieceWidth = Panels.Battery2.width;
  const int32_t fill = static_cast<int32_t>(anim.batteryFill);
  // The right half of the gauge picture is the low-charge colour.
  if (fill != 0)
    BlitSurface(&Panels.BatteryGauge, &LockState.LockDisplay, l.batteryScreenX2, y, fill, Panels.BatteryGauge.height,
                percent < 21 ? pieceWidth : 0, 0, BLEND_ALL, o);
  const int32_t full = percent == 100 ? pieceWidth : 0;
  if (LockSettings.ShowBattery != 2 || Panels.BatteryPowerState != 0) {
    // While charging the gauge fills up to the charge again and again.
    anim.batteryFill += percent * LayoutConstants.unit / 50.0;
    if (anim.batteryFill > (percent * pieceWidth) / 100) anim.batteryFill = full;
  } else {
    anim.batteryFill = percent == 100 ? pieceWidth : (percent * pieceWidth) / 100;
  }
  if (Panels.ChargingPictureShown || LockSettings.ShowBattery == 2)
    anim.batteryAlpha = std::min(anim.batteryAlpha + 4, 32);
  else
    anim.batteryAlpha = std::max(anim.batteryAlpha - 8, 0);
  if (!Panels.ChargingPictureShown && anim.batteryAlpha == 0 && LockSettings.ShowBattery == 1) FreeBatteryImages();
}
