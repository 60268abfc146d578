// PoweringSuspend and SetDisplayPower.
#include "watcher/display_power.h"

#include "library/log_file.h"
#include "platform/display/display_escape.h"
#include "platform/gdi/gdi.h"
#include "watcher/watcher_state.h"

// Switches the display through a driver escape on the screen's device context. PoweringSuspend
// clears the reminder tick for either request value and calls SetDisplayPower only for request 1
// with DisplayOff at 0.
void PoweringSuspend(BYTE request) {
  if (Watcher.DebugOn)
    LogPrintf(u"Powering Suspend %d o=%d", static_cast<int>(Watcher.DisplayOff.load()), static_cast<int>(request));
  Watcher.ReminderTick = 0;
  if (Watcher.DisplayOff == 0 && request == 1) SetDisplayPower(1);
}

void SetDisplayPower(BYTE off) {
  if (!Watcher.DisplayPowerSupported) return;
  HDC screen = GetDC(nullptr);
  if (Watcher.DebugOn) {
    if (off)
      LogPrintf(u"OFF LCD");
    else
      LogPrintf(u"ON LCD");
  }
  VIDEO_POWER_MANAGEMENT power{};
  power.Length = sizeof power;
  power.DPMSVersion = 1;
  // The flag is inverted against the power state: off 1 selects VideoPowerOff, 0 selects
  // VideoPowerOn.
  power.PowerState = off ? VideoPowerOff : VideoPowerOn;
  ExtEscape(screen, SETPOWERMANAGEMENT, sizeof power, reinterpret_cast<LPCSTR>(&power), 0, nullptr);
  ReleaseDC(nullptr, screen);
}
