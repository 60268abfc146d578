// The notification panels and the busy-SMS offer close, and All2Normal, which closes
// whatever screen of these is shown so that the lock screen remains.
#include "library/log_file.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/window.h"

void BusyPanel2Normal() {
  if (LockState.ScreenState != Screen_BusySmsLocked && LockState.ScreenState != Screen_BusySmsDesktop) return;
  KillTimer(LockState.LockWindow, kTimerBusySmsEnd);
  LockState.NotificationPanelShown = 0;
  // With the notification panels: UnloadBusySmsPanel(restore background = the offer was
  // over the desktop) here, which the state decides before it changes.
  LockState.ScreenState = Screen_Locked;
}

void Notify2Normal() {
  if (LockSettings.DebugOn) LogPrintf(u"Notify2Normal %d", static_cast<int>(LockState.ScreenState));
  if (LockState.ScreenState != Screen_Reminder) return;
  KillTimer(LockState.LockWindow, kTimerReminderPopup);
  KillTimer(LockState.LockWindow, kTimerReminderClose);
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  // With the notification panels: UnloadReminderPanel() here.
  LockState.SliderAction = Action_Unlock;
}

void Msg2Normal() {
  if (LockSettings.DebugOn) LogPrintf(u"Msg2Normal %d", static_cast<int>(LockState.ScreenState));
  if (LockState.ScreenState != Screen_Message) return;
  KillTimer(LockState.LockWindow, kTimerMessagePopup);
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  // With the notification panels: UnloadMessagePanel() here.
  LockState.SliderAction = Action_Unlock;
}

void Task2Normal() {
  if (LockState.ScreenState != Screen_Tasks) return;
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  // With the notification panels: UnloadTaskPanel() here.
  LockState.SliderAction = Action_Unlock;
}

void MissedCall2Normal() {
  if (LockState.ScreenState != Screen_MissedCalls) return;
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  // With the missed-call panel: UnloadMissedCallPanel() here.
  LockState.SliderAction = Action_Unlock;
}

void All2Normal() {
  // The power-off screen closes without its closing slide: the callers (a call coming in,
  // the display going off, the watcher's reset) need the screen at once.
  ShutDown2Normal(1);
  VolumeControl2Normal();
  BusyPanel2Normal();
  Notify2Normal();
  Msg2Normal();
  Task2Normal();
  MissedCall2Normal();
}

void RestoreBackground() {
  // With the music bar: UpdateMusicAlbum() instead while the album picture is the background.
  LoadWallpaper();
}
