// The notification panels and the busy-SMS offer close, and All2Normal, which closes
// whatever screen of these is shown so that the lock screen remains.
#include "library/log_file.h"
#include "lockscreen/screens/notification_panel_flag.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/window.h"

void BusyPanel2Normal() {
  if (ScreenState != Screen_BusySmsLocked && ScreenState != Screen_BusySmsDesktop) return;
  KillTimer(LockWindow, kTimerBusySmsEnd);
  NotificationPanelShown = 0;
  // With the notification panels: UnloadBusySmsPanel(restore background = the offer was
  // over the desktop) here, which the state decides before it changes.
  ScreenState = Screen_Locked;
}

void Notify2Normal() {
  if (LockSettings.DebugOn) LogPrintf(u"Notify2Normal %d", static_cast<int>(ScreenState));
  if (ScreenState != Screen_Reminder) return;
  KillTimer(LockWindow, kTimerReminderPopup);
  KillTimer(LockWindow, kTimerReminderClose);
  NotificationPanelShown = 0;
  ScreenState = Screen_Locked;
  // With the notification panels: UnloadReminderPanel() here.
  SliderAction = Action_Unlock;
}

void Msg2Normal() {
  if (LockSettings.DebugOn) LogPrintf(u"Msg2Normal %d", static_cast<int>(ScreenState));
  if (ScreenState != Screen_Message) return;
  KillTimer(LockWindow, kTimerMessagePopup);
  NotificationPanelShown = 0;
  ScreenState = Screen_Locked;
  // With the notification panels: UnloadMessagePanel() here.
  SliderAction = Action_Unlock;
}

void Task2Normal() {
  if (ScreenState != Screen_Tasks) return;
  NotificationPanelShown = 0;
  ScreenState = Screen_Locked;
  // With the notification panels: UnloadTaskPanel() here.
  SliderAction = Action_Unlock;
}

void MissedCall2Normal() {
  if (ScreenState != Screen_MissedCalls) return;
  NotificationPanelShown = 0;
  ScreenState = Screen_Locked;
  // With the missed-call panel: UnloadMissedCallPanel() here.
  SliderAction = Action_Unlock;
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
