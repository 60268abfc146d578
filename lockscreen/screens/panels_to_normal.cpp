// The notification panels and the busy-SMS offer close.
#include "lockscreen/screens/panels_to_normal.h"

#include "library/log_file.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/panels/message_panel.h"
#include "lockscreen/panels/missed_call_panel.h"
#include "lockscreen/panels/reminder_panel.h"
#include "lockscreen/panels/task_panel.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

// Each function takes one kind of panel off the lock screen and makes Screen_Locked the state
// again. The check of the screen state comes first, so a repeated call, or one for a panel that is
// not up, changes nothing. After it, the timers the panel has here are stopped, the shown flag,
// state and opacity are reset, and the panel's unload comes after the state has changed. The
// busy-SMS offer differs from the other four in that it leaves the slider's action as it was.
void BusyPanel2Normal() {
  if (LockState.ScreenState != Screen_BusySmsLocked && LockState.ScreenState != Screen_BusySmsDesktop) return;
  KillTimer(LockState.LockWindow, kTimerBusySmsEnd);
  LockState.NotificationPanelShown = 0;
  // Read before the next line overwrites the state; afterwards the test would be false even for an
  // offer shown over the desktop, and the unload would be told the wrong case.
  const bool overDesktop = LockState.ScreenState == Screen_BusySmsDesktop;
  LockState.ScreenState = Screen_Locked;
  Panels.PanelOpacity = 0;
  UnloadBusySmsPanel(overDesktop);
}

void Notify2Normal() {
  if (LockSettings.DebugOn) LogPrintf(u"Notify2Normal %d", static_cast<int>(LockState.ScreenState));
  if (LockState.ScreenState != Screen_Reminder) return;
  KillTimer(LockState.LockWindow, kTimerReminderPopup);
  KillTimer(LockState.LockWindow, kTimerReminderClose);
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  Panels.PanelOpacity = 0;
  UnloadReminderPanel();
  // An action set for the slider while the panel was up would otherwise outlive it.
  LockState.SliderAction = Action_Unlock;
}

void Msg2Normal() {
  if (LockSettings.DebugOn) LogPrintf(u"Msg2Normal %d", static_cast<int>(LockState.ScreenState));
  if (LockState.ScreenState != Screen_Message) return;
  KillTimer(LockState.LockWindow, kTimerMessagePopup);
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  Panels.PanelOpacity = 0;
  UnloadMessagePanel();
  LockState.SliderAction = Action_Unlock;
}

void Task2Normal() {
  if (LockState.ScreenState != Screen_Tasks) return;
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  Panels.PanelOpacity = 0;
  UnloadTaskPanel();
  LockState.SliderAction = Action_Unlock;
}

void MissedCall2Normal() {
  if (LockState.ScreenState != Screen_MissedCalls) return;
  LockState.NotificationPanelShown = 0;
  LockState.ScreenState = Screen_Locked;
  Panels.PanelOpacity = 0;
  UnloadMissedCallPanel();
  LockState.SliderAction = Action_Unlock;
}
