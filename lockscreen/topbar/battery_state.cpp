// The battery's state.
#include "lockscreen/topbar/battery_state.h"

#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/pixel_format.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_text.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/battery_images.h"
#include "lockscreen/topbar/top_bar_state.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"

namespace {

// Turns a battery report into what the top bar and the charging picture show. UpdateBattery
// compares the new power source with the stored one before overwriting it, then picks the colour
// and the pulse's start, and ends by rendering either the percentage text or the gauge's brush.
// The results stay in Kept, Panels and TopBar, where the painting code and the blink counter read
// them.
constexpr COLORREF kBatteryColour = RGB(230, 230, 230);
constexpr COLORREF kLowBatteryColour = RGB(230, 0, 0);
constexpr COLORREF kChargingColour = RGB(0, 230, 20);
constexpr BYTE kLowBatteryPercent = 20;
constexpr BYTE kFullPercent = 100;
// The gauge's opacity on battery, and where the charging blink starts.
constexpr BYTE kBatteryPulse = 29;
constexpr BYTE kChargingPulse = 32;

// The screens on which the screen-off countdown runs with the lock screen's own times.
bool CountsDownScreenOff(BYTE state) {
  return state == Screen_Locked || state == Screen_PasswordPad || state == Screen_EmergencyDialer;
}

// The presence of battery0.png stands for the whole set; no other level picture is checked.
bool HasLevelPictures() {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\battery0.png", LockState.InstallFolder);
  return FileExists(path);
}

// On external power: the charging picture comes up (once), or its level picture follows the
// percent.
void ShowChargingPicture(BYTE percent) {
  if (!Panels.ChargingPictureShown) {
    if (!LockSettings.ShowBattery) return;
    // The load comes before Battery2.width is read below. A first report of 100 percent starts the
    // fill at that full width, a lower one at 0.
    LoadBatteryImages();
    Panels.ChargingPictureShown = 1;
    TopBar.chargingFillStep = 0;
    LockAnimation.batteryFill = percent == kFullPercent ? Panels.Battery2.width : 0;
  } else if (LockSettings.ShowBattery && HasLevelPictures()) {
    LoadBatteryImages();
  }
}

void ShowBatteryLevel(COLORREF colour, BYTE percent) {
  if (LockSettings.DigitalBattery) {
    // Eight units hold the longest text a BYTE can give, "255%" and its terminator.
    WCHAR text[8] = {};
    _snwprintf(text, 8, u"%d%%", static_cast<int>(percent));
    RenderSmallText(&TopBar.batteryText, ScalePixels(percent == kFullPercent ? 11 : 12), 400, colour, text);
  } else {
    InitBrush(&TopBar.batteryBrush);
    SetBrushColor(&TopBar.batteryBrush,
                  PackColor(&LockState.LockDisplay, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  }
}

}  // namespace

void UpdateBattery(BYTE percent, BYTE externalPower) {
  if (LockSettings.DebugOn) LogPrintf(u"UpdateBattery %d(%d)", static_cast<int>(percent), static_cast<int>(externalPower));
  // Full on a charger is stored as its own state; what counts is only the power source.
  const BYTE wasExternal = Panels.BatteryPowerState != Power_Battery ? 1 : 0;
  // The stored state can be 2 for a full battery, so it was folded to 0 or 1 above. Going from
  // charging to full is therefore no change of source.
  if (externalPower != wasExternal && CountsDownScreenOff(LockState.ScreenState) &&
      GetForegroundWindow() == LockState.LockWindow)
    SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  Kept.BatteryPercent = percent;
  Panels.BatteryPowerState = externalPower ? Power_External : Power_Battery;
  // 21 gives light grey and 20 gives red; external power then replaces either, so 5 percent on a
  // charger is green.
  COLORREF colour = percent > kLowBatteryPercent ? kBatteryColour : kLowBatteryColour;
  if (externalPower) {
    colour = kChargingColour;
    TopBar.batteryPulse = kChargingPulse;
    // StepBlinkCounters moves the pulse only in the Power_External state, so at 100 percent the
    // gauge stays at the opaque 32 set above.
    if (percent == kFullPercent) Panels.BatteryPowerState = Power_ExternalFull;
    ShowChargingPicture(percent);
  } else {
    TopBar.batteryPulse = kBatteryPulse;
    // Clearing the flag lets the next report on external power load the picture and start the fill
    // again. With ShowBattery at 2 the flag stays set.
    if (LockSettings.ShowBattery == 1) Panels.ChargingPictureShown = 0;
    if (LockSettings.ShowBattery == 2 && HasLevelPictures()) LoadBatteryImages();
  }
  TopBar.batteryColour = colour;
  ShowBatteryLevel(colour, percent);
}
