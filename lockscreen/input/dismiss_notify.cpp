// Touch-up on a notification panel with the knob not held: a long press that stayed in place
// dismisses the panel (and, as the settings say, the phone's own notification).
#include "lockscreen/input/dismiss_notify.h"

#include "library/log_file.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/panels/missed_call_panel.h"
#include "lockscreen/screens/platform_notifications.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

// Both tests judge the release against the press record PressTouch writes at each panel
// touch-down, so a short or dragged touch changes nothing. The switch handles timers and
// notification by panel, then all four panels reach the common end, which returns to the lock
// screen whatever the settings say.
void DismissNotify() {
  if (!IsLongPress() || !IsReleaseNearPress()) return;
  switch (LockState.ScreenState) {
    case Screen_Reminder:
      KillTimer(LockState.LockWindow, kTimerReminderPopup);
      KillTimer(LockState.LockWindow, kTimerReminderClose);
      if (LockSettings.AutoDismissNotification) DismissReminderBubble();
      break;
    case Screen_Message:
      KillTimer(LockState.LockWindow, kTimerMessagePopup);
      // The mark-read settings are tested before the general one: an SMS marked read here skips
      // RemoveNotification even with AutoDismissNotification on, while a marked email gets both.
      if (Kept.ShownMessageType == kMessageSms && LockSettings.AutoMarkReadSMS) {
        MarkReadMessage(2);
      } else if (Kept.ShownMessageType == kMessageEmail && LockSettings.AutoMarkReadEmail) {
        MarkReadMessage(4);
        RemoveNotification();
      } else if (LockSettings.AutoDismissNotification) {
        RemoveNotification();
      }
      break;
    case Screen_MissedCalls:
      ResetMissedCallCount();
      break;
    case Screen_Tasks:
      break;
    default:
      // A screen that is no panel keeps its state.
      return;
  }
  LockState.ScreenState = Screen_Locked;
  if (LockSettings.DebugOn) LogPrintf(u"Dismiss Notify %d", static_cast<int>(LockState.SliderAction));
}

