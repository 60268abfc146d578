// The rows of the lock window's timer table. A timer that stops itself does so first, so
// that a row that blocks (a fade-in's frames) is not fired again meanwhile.
#include "lockscreen/pad/dialer_calls.h"
#include "lockscreen/window/timer_events.h"

#include <algorithm>

#include "library/blit.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/clock/clock_tick.h"
#include "lockscreen/input/ignore_call.h"
#include "lockscreen/input/slider_motion.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/panels/message_panel.h"
#include "lockscreen/panels/reminder_panel.h"
#include "lockscreen/screens/caller_screen.h"
#include "lockscreen/screens/fade_in.h"
#include "lockscreen/screens/incoming_call.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/panels_to_normal.h"
#include "lockscreen/screens/screen_off.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/screens/volume_to_normal.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/full_screen.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

// The last tick of the repeated lock and of the caller's and power-off screen's hold (the
// ticks are counted from 0).
constexpr BYTE kLastRepeatTick = 8;
// The reminder pop-up's last tick: 5 after a panel opened (six ticks from 0), 25 when the
// pop-up only re-asserts the lock screen (six ticks from 20).
constexpr BYTE kLastPopupTick = 5;
constexpr BYTE kLastLockOnlyPopupTick = 25;
// The dialer's status line blinks for four ticks after a call without a connection.
constexpr BYTE kLastBlinkTick = 4;

void Stop(UINT_PTR id) { KillTimer(LockState.LockWindow, id); }

// The screens on which the display stays on whatever the screen-off timers say: the calls,
// the power-off screen, the ring volume, and the emergency dialer while its call runs.
bool KeepsDisplayOn() {
  switch (LockState.ScreenState) {
    case Screen_IncomingCall:
    case Screen_OutgoingCall:
    case Screen_PowerOff:
    case Screen_RingVolume:
      return true;
    case Screen_EmergencyDialer: return LockState.DialerState != Dialer_Ended;
    default:
      return false;
  }
}

// Timers 1025 (battery) and 1027 (external power): the display goes off once the whole
// period has passed since the screen-off countdown was last started, on the power source
// the timer stands for. The timer is stopped either way; the next touch or screen starts it.
void OnScreenOffTimer(UINT_PTR id) {
  Stop(id);
  if (GetForegroundWindow() != LockState.LockWindow) return;
  bool battery = id == kTimerOffLcd;
  if (battery && LockSettings.DebugOn)
    LogPrintf(u"OFF_LCD_TIMER State=%d AC=%d", static_cast<int>(LockState.ScreenState),
              static_cast<int>(LockState.OnExternalPower));
  // A dial request of the emergency dialer still pending counts as its call.
  if (KeepsDisplayOn() || LockState.CallPlaced) return;
  if (battery == (LockState.OnExternalPower != 0)) return;
  uint32_t seconds = battery ? LockSettings.OffLCD : LockSettings.ACOffLCD;
  if (static_cast<uint32_t>(GetTickCount() - LockState.OffLcdArmTick) < seconds * 1000u) return;
  TurnOffLCD((battery ? LockSettings.BlankScreen : LockSettings.ACBlankScreen) != 0);
}

// Timer 1029 (66 ms): the slider's step, the pending frame, the flick's inertia. The
// composition's animation tick stops the timer once nothing moves.
void OnScreenTimer() {
  if (!Slider.SliderDone) StepSliderByTimer();
  // The pending frame (a ringing call keeps the caller screen in front); the composition's
  // animation tick clears the pending flag and stops this timer once nothing moves.
  DrawPendingRedraw();
  StepSliderInertia();
}

// Timer 1032 (period 0): the lock screen fades in and takes the lock.
void OnFadeInTimer() {
  Stop(kTimerFadeIn);
  if (LockSettings.DebugOn) LogPrintf(u"WM_Starting");
  FadeInStart(true);
}

// Timer 1035: the last-call line fades out.
void OnLastCallTimer() {
  Stop(kTimerLastCall);
  LockAnimation.lastCallFadeStep = 1;  // the last-call line fades out
  if (LockSettings.DebugOn) LogPrintf(u"WM_ResetLastCall");
  RequestRedraw(0);
}

// Timer 1039 (period 0): the slider answered the call.
void OnAnswerTimer() {
  Stop(kTimerAnswer);
  KillAllTimer(0);
  Slider.SliderDone = 0;
  CropSurface(&Panels.LastCallCallerSurface, &Panels.CallerLine, Panels.CallerLine.width, Panels.CallerLine.height, 0,
              0, 0);
  PostToWatcher(WM_PhoneKey, VK_F1, 0);
}

// Timer 1042: shortly after a call over the desktop, the busy-SMS offer comes up unless a
// new call rings.
void OnBusySmsDesktopTimer() {
  Stop(kTimerBusySmsDesktop);
  if (IsIncomingCall()) return;
  LoadBusySmsPanel(Screen_BusySmsDesktop);
}

// Timer 1043: the busy-SMS offer ends. Over the desktop the program in front before comes
// back and the lock window goes; over the lock screen its countdown starts again.
void OnBusySmsEndTimer() {
  Stop(kTimerBusySmsEnd);
  if (LockState.ScreenState != Screen_BusySmsLocked && LockState.ScreenState != Screen_BusySmsDesktop) return;
  if (LockState.ScreenState == Screen_BusySmsDesktop) {
    if (Kept.PreviousForeground && IsWindowVisible(Kept.PreviousForeground)) {
      ShowWindow(Kept.PreviousForeground, SW_SHOW);
      SetForegroundWindow(Kept.PreviousForeground);
    }
    Kept.PreviousForeground = nullptr;
    LockState.NotificationPanelShown = 0;
    Panels.PanelOpacity = 0;
    UnloadBusySmsPanel(true);
    KillAllTimer(1);
    ShowWindow(LockState.LockWindow, SW_HIDE);
  } else {
    SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  }
  LockState.ScreenState = Screen_Locked;
}

// The panels that a pop-up replaces close first; an open pad slides out.
void CloseScreensForPopup() {
  if (IsPadScreen(LockState.ScreenState)) SlideOutPad(false);
  BusyPanel2Normal();
  Msg2Normal();
  Task2Normal();
  MissedCall2Normal();
}

// Each pop-up tick re-asserts the lock screen while the lock is held; without the lock the
// pop-up ends at once.
bool ReassertLock(UINT_PTR id) {
  if (LockState.LockActive) {
    FadeInStart(false);
    return true;
  }
  Stop(id);
  return false;
}

// Timer 1044 (500 ms): the reminder pop-up. Its first tick (from 0) opens the reminder
// panel; every tick brings the lock screen up again while the lock is held. An emergency
// call keeps its dialer: the tick then only stops the pop-up.
void OnReminderPopupTimer() {
  if (IsEmergencyCallActive()) {
    Stop(kTimerReminderPopup);
    return;
  }
  if (Kept.PopupTicks == 0) {
    CloseScreensForPopup();
    LoadReminderPanel();
    SetViewCaption(LockState.SliderAction);
    ResetUnreadHighlights();
    Kept.UnreadCounters[kCounterReminders].highlight = kOpaque;
  }
  ReassertLock(kTimerReminderPopup);
  if (Kept.PopupTicks == kLastPopupTick || Kept.PopupTicks == kLastLockOnlyPopupTick) Stop(kTimerReminderPopup);
  Kept.PopupTicks += 1;
}

// Timer 1045: the reminder panel closes once no reminder is active.
void OnReminderCloseTimer() {
  Stop(kTimerReminderClose);
  if (LockState.ScreenState != Screen_Reminder) return;
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  LockState.ScreenState = Screen_Locked;
}

// Timer 1046 (300 ms): the message pop-up, as the reminder pop-up with the preview of
// `ShownMessageType`.
void OnMessagePopupTimer() {
  if (LockSettings.DebugOn) LogPrintf(u"WM_StartMessage %d", static_cast<int>(Kept.PopupTicks));
  if (IsEmergencyCallActive()) {
    Stop(kTimerMessagePopup);
    return;
  }
  if (Kept.PopupTicks == 0) {
    ResetUnreadHighlights();
    CloseScreensForPopup();
    if (LoadMessagePanel(MessageRecordKey(Kept.ShownMessageType))) {
      SetViewCaption(Action_Message);
      Kept.UnreadCounters[kCounterSms + std::min<int>(Kept.ShownMessageType, kMessageEmail)].highlight = kOpaque;
    }
  }
  ReassertLock(kTimerMessagePopup);
  if (Kept.PopupTicks == kLastPopupTick) Stop(kTimerMessagePopup);
  Kept.PopupTicks += 1;
}

// Timer 1048: while the lock is held each tick brings the lock screen up again, so that a
// window that came up over it does not stay in front; nine ticks in all.
void OnRepeatLockTimer() {
  if (LockSettings.DebugOn)
    LogPrintf(u"WM_StartRepeatLock %d(%d) S=%d", static_cast<int>(LockState.LockActive),
              static_cast<int>(Kept.RepeatTicks), static_cast<int>(LockState.ScreenState));
  ReassertLock(kTimerRepeatLock);
  if (Kept.RepeatTicks == kLastRepeatTick) Stop(kTimerRepeatLock);
  Kept.RepeatTicks += 1;
  RequestRedraw(0);
}

// Timer 1049: the power-off and caller screens stay in front of windows that come up over
// them; nine ticks in all.
void OnRepeatCallerTimer() {
  if (LockSettings.DebugOn)
    LogPrintf(u"WM_StartRepeatCallerLock %d(%d) S=%d", static_cast<int>(LockState.LockActive),
              static_cast<int>(Kept.RepeatTicks), static_cast<int>(LockState.ScreenState));
  if (LockState.ScreenState == Screen_PowerOff) {
    SetSlideForeground();
  } else if (LockState.ScreenState == Screen_IncomingCall) {
    HideTopmostWindows();
  } else {
    Stop(kTimerRepeatCaller);
    return;
  }
  if (Kept.RepeatTicks == kLastRepeatTick) Stop(kTimerRepeatCaller);
  Kept.RepeatTicks += 1;
}

// Timer 1050 (1000 ms): the emergency call's time while connected; after a call that did
// not connect, the status line blinks four times and goes.
void OnCallTimeTimer() {
  if (LockState.ScreenState != Screen_EmergencyDialer) {
    Stop(kTimerCallTime);
    return;
  }
  if (LockState.DialerState == Dialer_Connected) {
    LockState.DialerBlinkCount = 0;
    LockState.DialerCallSeconds += 1;
    ShowCallTime(LockState.DialerCallSeconds);
    return;
  }
  LockState.DialerBlinkCount += 1;
  LockState.DialerBlinkShown = 1;
  if (LockState.DialerBlinkCount >= kLastBlinkTick) {
    Stop(kTimerCallTime);
    ClearDialerStatus();
    LockState.DialerBlinkShown = 0;
  }
}

// Timer 1051: the power-off screen closes with its closing slide.
void OnPowerOffCloseTimer() {
  Stop(kTimerPowerOffClose);
  ShutDown2Normal(0);
}

// Timer 1052: the weather is fetched again (unless the weather thread is at it).
void OnWeatherTimer() {
  Stop(kTimerWeather);
  RequestWeatherUpdate();
}

}  // namespace

void HandleLockTimer(UINT_PTR id) {
  switch (id) {
    case kTimerOffLcd:
    case kTimerAcOffLcd:
      OnScreenOffTimer(id);
      break;
    case kTimerScreen:
      OnScreenTimer();
      break;
    case kTimerClock:
      UpdateTime(0);
      break;
    case kTimerFadeIn:
      OnFadeInTimer();
      break;
    case kTimerSmallClock:
      UpdateSmallTime();  // the caller screen's clock
      break;
    case kTimerLastCall:
      OnLastCallTimer();
      break;
    case kTimerVolumeClose:
      Stop(kTimerVolumeClose);
      VolumeControl2Normal();
      break;
    case kTimerAnswer:
      OnAnswerTimer();
      break;
    case kTimerIgnore:
      Stop(kTimerIgnore);
      IgnoreCall(VK_F2);
      break;
    case kTimerBusySmsDesktop:
      OnBusySmsDesktopTimer();
      break;
    case kTimerBusySmsEnd:
      OnBusySmsEndTimer();
      break;
    case kTimerReminderPopup:
      OnReminderPopupTimer();
      break;
    case kTimerReminderClose:
      OnReminderCloseTimer();
      break;
    case kTimerMessagePopup:
      OnMessagePopupTimer();
      break;
    case kTimerRepeatLock:
      OnRepeatLockTimer();
      break;
    case kTimerRepeatCaller:
      OnRepeatCallerTimer();
      break;
    case kTimerCallTime:
      OnCallTimeTimer();
      break;
    case kTimerPowerOffClose:
      OnPowerOffCloseTimer();
      break;
    case kTimerWeather:
      OnWeatherTimer();
      break;
    default:
      break;
  }
}
