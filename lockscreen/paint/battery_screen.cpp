// The full-screen battery over the lock screen's background.
#include "lockscreen/paint/battery_screen.h"

#include <algorithm>

#include "library/blit.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/wallpaper_layer.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/battery_images.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

// Shows a battery picture with a gauge, and keeps it on screen until its fade-out has ended.
// Drawing reads the shared fill and alpha, and the step moves them on afterwards, so the step has
// to follow each drawn frame. Because the screen counts as shown while the alpha is above 0, the
// steps go on after charging stops, until the alpha reaches 0 and the pictures can be freed.
bool IsBatteryScreenShown() {
  return Panels.ChargingPictureShown || LockAnimation.batteryAlpha != 0 || LockSettings.ShowBattery == 2;
}

void DrawBatteryScreen(uint8_t bg) {
  Display* screen = &LockState.LockDisplay;
  const LockAnimationValues& anim = LockAnimation;
  const ScreenLayoutValues& l = ScreenLayout;
  if (LockSettings.BatteryOnTop == 0)
    FillBackBuffer(screen, 0);
  else
    DrawWallpaperLayer(bg);
  // At full background brightness the screen's own fade decides; over a dimmed background the
  // battery takes the same dimming and its fade value is ignored.
  const uint8_t o = static_cast<uint8_t>(bg == kOpaque ? std::clamp<int32_t>(anim.batteryAlpha, 0, kOpaque) : bg);
  const int32_t y = l.batteryScreenY;
  BlitSurface(&Panels.BatteryMain, screen, l.batteryScreenX1, y, BLEND_ALL, o);
  BlitSurface(&Panels.Battery2, screen, l.batteryScreenX2, y, BLEND_ALL, o);
  BlitSurface(&Panels.Battery3, screen, l.batteryScreenX3, y, BLEND_ALL, o);
  if (Panels.BatteryPowerState != 0)
    BlitSurface(&Panels.BatteryCharge, screen, l.batteryScreenX1 - Panels.BatteryCharge.width, y, BLEND_ALL, o);
  const int32_t fill = static_cast<int32_t>(anim.batteryFill);
  // The right half of the gauge picture is the low-charge colour.
  const int32_t gaugeX = Kept.BatteryPercent < 21 ? Panels.Battery2.width : 0;
  if (fill != 0)
    BlitSurface(&Panels.BatteryGauge, screen, l.batteryScreenX2, y,
                SourceRect{gaugeX, 0, fill, Panels.BatteryGauge.height}, BLEND_ALL, o);
}

void StepBatteryScreen() {
  LockAnimationValues& anim = LockAnimation;
  const int32_t percent = Kept.BatteryPercent;
  const int32_t pieceWidth = Panels.Battery2.width;
  const int32_t full = percent == 100 ? pieceWidth : 0;
  // The steady level needs both ShowBattery 2 and no power; otherwise the gauge keeps running,
  // also during the fade-out.
  if (LockSettings.ShowBattery != 2 || Panels.BatteryPowerState != 0) {
    // While charging the gauge fills up to the charge again and again.
    anim.batteryFill += percent * LayoutConstants.unit / 50.0;
    // With 40 percent and a piece 200 wide the fill runs to 80 and restarts at 0. At 100 percent
    // it goes to 200 instead and stays there.
    if (anim.batteryFill > (percent * pieceWidth) / 100) anim.batteryFill = full;
  } else {
    anim.batteryFill = percent == 100 ? pieceWidth : (percent * pieceWidth) / 100;
  }
  // With kOpaque at 32 the fade-in takes 8 frames and the fade-out 4.
  if (Panels.ChargingPictureShown || LockSettings.ShowBattery == 2)
    anim.batteryAlpha = std::min(anim.batteryAlpha + 4, int32_t{kOpaque});
  else
    anim.batteryAlpha = std::max(anim.batteryAlpha - 8, 0);
  if (!Panels.ChargingPictureShown && anim.batteryAlpha == 0 && LockSettings.ShowBattery == 1) FreeBatteryImages();
}
