// RequestUnlock and Unlock, and the program run after an unlock.
#include "lockscreen/screens/unlock.h"

#include <cstdint>
#include <cstring>

#include "library/display.h"
#include "library/log_file.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/input/slider_reset.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/message_panel.h"
#include "lockscreen/panels/missed_call_panel.h"
#include "lockscreen/panels/reminder_panel.h"
#include "lockscreen/panels/task_panel.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/screens/lock_sounds.h"
#include "lockscreen/paint/battery_screen.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/platform_notifications.h"
#include "lockscreen/screens/screen_slides.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/slide_to_view.h"
#include "lockscreen/screens/unlock_targets.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/lock_time.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

// The window that was in front gets a moment to come up after the lock window hid.
constexpr DWORD kHideSettleMs = 600;

// The notification panels over the lock screen close: the panel's fade ends, the lock
// screen is the screen again.
void ClosePanelForUnlock() {
  const BYTE was = LockState.ScreenState;
  switch (was) {
    case Screen_Reminder: KillTimer(LockState.LockWindow, kTimerReminderClose); [[fallthrough]];
    case Screen_Message:
    case Screen_Tasks:
    case Screen_MissedCalls:
      LockState.NotificationPanelShown = 0;
      Panels.PanelOpacity = 0;
      LockState.ScreenState = Screen_Locked;
      break;
    default:
      return;
  }
  if (was == Screen_Reminder) UnloadReminderPanel();
  else if (was == Screen_Message) UnloadMessagePanel();
  else if (was == Screen_Tasks) UnloadTaskPanel();
  else UnloadMissedCallPanel();
}

// The PIN is due and no correct PIN was entered: the PIN pad comes up.
void RaisePasswordPad() {
  // The unlock then waits for the PIN.
  PlayUnlockSound();
  LoadPasswordPad();
  SlideInPad(false);
  LockState.ScreenState = Screen_PasswordPad;
  LoadPasswordKeys();
  RequestRedraw(0);
}

// The slide-to-view action chosen on the lock screen runs after the unlock.
void RunSlideToViewAction(BYTE withSlide) {
  if (withSlide) SlideOutScreen(true, false);
  switch (LockState.SliderAction) {
    case Action_Reminders:
      if (IsFenuTitleShown()) {
        HWND fenu = FindPeerWindow(kFenuWindowName);
        if (fenu) ShowWindow(fenu, SW_MINIMIZE);
      }
      RefreshNotification();
      break;
    case Action_Message: {
      static const int kCounterOfType[] = {kCounterSms, kCounterMms, kCounterEmail};
      if (Kept.ShownMessageType <= kMessageEmail &&
          Kept.UnreadCounters[kCounterOfType[Kept.ShownMessageType]].count > 0) {
        OpenMessaging(kCounterOfType[Kept.ShownMessageType]);
        RemoveNotification();
      }
      break;
    }
    case Action_CallHistory:
      OpenCallHistory();
      break;
    case Action_Voicemail:
      OpenPhone();
      break;
    case Action_FlexMail:
      OpenFlexMail();
      break;
    case Action_WindowsLive:
      OpenWindowsLive();
      break;
    case Action_Tasks:
      OpenTasks();
      break;
    default:
      break;
  }
  SetUnlockCaption();
}

// No other target: the lock window goes and the program that was in front (or, with
// `Unlock2Home`, the home screen) comes forward.
void UnlockToDesktop(BYTE withSlide) {
  HWND remembered = GetForegroundWindow();
  if (withSlide) SlideOutScreen(true, false);
  if (LockSettings.Unlock2Home) SetForegroundWindow(GetDesktopWindow());
  ShowWindow(LockState.LockWindow, SW_HIDE);
  Sleep(kHideSettleMs);
  HWND now = GetForegroundWindow();
  if (remembered == LockState.LockWindow && now && now != LockState.LockWindow) {
    PostMessageW(now, WM_ERASEBKGND, 0, 0);
    PostMessageW(now, WM_PAINT, 0, 0);
    SetFocus(now);
  }
}

}  // namespace

void RequestUnlock(BYTE skipAction) {
  FreezeSlider(Slider.SliderEnd);
  KillTimer(LockState.LockWindow, kTimerReminderPopup);
  KillTimer(LockState.LockWindow, kTimerMessagePopup);
  UpdateSmallTime();
  RedrawWithHaptic();
  ClosePanelForUnlock();
  ResetUnreadHighlights();
  RenderSliderCaption(LangTexts.QxUText);

  ReadPasswordLock();
  const uint64_t lastLock = ReadLastLockTime();
  const uint64_t now = GetCurrentSeconds();
  const int64_t elapsed = static_cast<int64_t>(now) - static_cast<int64_t>(lastLock);
  if (LockSettings.DebugOn) {
    LogPrintf(u"Last Sec %0X", lastLock);
    LogPrintf(u"PasswordTime %d", LockSettings.PasswordTime);
    LogPrintf(u"Elapsed %d", elapsed);
  }
  // A correct PIN counts for this unlock only, whichever way it goes.
  const bool pinAccepted = LockState.PinAccepted != 0;
  LockState.PinAccepted = 0;
  // A lock time later than now (the clock was set back) makes the PIN due as well.
  if (LockSettings.PasswordLock && IsPasswordTimePassed(now, lastLock, LockSettings.PasswordTime)) {
    ResumeDisplay(&LockState.LockDisplay);
    ResetAnimLCD();
    if (!pinAccepted) {
      RaisePasswordPad();
      return;
    }
    // The pad leaves with the lock screen; over the music player's title the picture stays.
    SlideOutScreen(!(IsFenuTitleShown() && !LockSettings.NoFenu), false);
    UnloadPasswordPad();
    Unlock(0, skipAction);
    return;
  }
  Unlock(1, skipAction);
}

int Unlock(BYTE withSlide, BYTE skipAction) {
  if (LockSettings.DebugOn) LogPrintf(u"UNLOCK");
  PostToWatcher(WM_Unlocked, 0, 0);
  LockState.LockActive = 0;
  LockState.PinAccepted = 0;
  KillAllTimer(0);
  if (withSlide) PlayUnlockSound();
  SaveLastLockTime(0);
  SuspendDisplay(&LockState.LockDisplay);
  if (Panels.LastCallLineShown) {
    Panels.LastCallLineShown = 0;
    ComputeTopBarHeight();
  }
  if (!skipAction && LockState.SliderAction != Action_Unlock) {
    RunSlideToViewAction(withSlide);
  } else if (IsFenuTitleShown() && !LockSettings.NoFenu) {
    if (withSlide) SlideOutScreen(IsBatteryScreenShown(), true);
    HWND fenu = FindPeerWindow(kFenuWindowName);
    if (fenu) SendMessageW(fenu, WM_SETFOCUS, 1, 0);
  } else if (!RunUnlockExe()) {
    UnlockToDesktop(withSlide);
  }
  ResetUnreadHighlights();
  ResetSlider();
  ShowWindow(LockState.LockWindow, SW_HIDE);
  return 1;
}
