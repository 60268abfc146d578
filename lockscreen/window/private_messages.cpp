// The watcher's private messages to the lock window (and the few Kelo posts to itself).
// Most of them only update a kept value and ask for a redraw; the redraw carries the
// message's lParam, the watcher's display-off flag, as its no-repaint argument, so that a
// value that changes while the display is off is drawn when it comes back. The uniform
// ones (the counters, the status icons) are rows of two tables; the others have a case of
// their own. Log lines take the message's name from the message table.
//
// The senders are already checked (lock_senders.h).
#include "lockscreen/pad/dialer_calls.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/input/slider_reset.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/volume/volume_control.h"
#include "lockscreen/window/private_messages.h"

#include "library/blit.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/next_alarm.h"
#include "lockscreen/input/slider_reset.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/appointment_texts.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/signal_bars.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/paint/unread_count.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/screens/caller_screen.h"
#include "lockscreen/screens/lock_sounds.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/power_off_screen.h"
#include "lockscreen/screens/panels_to_normal.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/lock_time.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/skin/wallpaper_folder.h"
#include "lockscreen/topbar/battery_state.h"
#include "lockscreen/topbar/operator_line.h"
#include "lockscreen/topbar/status_icons.h"
#include "lockscreen/weather/weather_ready.h"
#include "lockscreen/weather/weather_thread.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/power_off.h"
#include "messages/message_numbers.h"
#include "messages/message_table.h"
#include "platform/registry/registry.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"

namespace {

BYTE NoRepaint(LPARAM lParam) { return static_cast<BYTE>(lParam & 0xFF); }
// The byte values ride in the low byte of wParam; the rest is not looked at.
BYTE LowByte(WPARAM wParam) { return static_cast<BYTE>(wParam & 0xFF); }

// The message's name, from the lock window's rows of the message table.
const char16_t* NameOf(UINT msg) {
  const MessageRow* row = FindMessageRow(kLockTable, msg);
  return row ? row->name : u"?";
}

void LogName(UINT msg) {
  if (LockSettings.DebugOn) LogPrintf(u"%s", NameOf(msg));
}

void LogValue(UINT msg, WPARAM value) {
  if (LockSettings.DebugOn) LogPrintf(u"%s %d", NameOf(msg), static_cast<int>(value));
}

// ---- the counters' messages: the count in wParam goes to its counter ----

constexpr BYTE kNoPreview = 0xFF;

struct CounterMessage {
  UINT message;
  int counter;
  BYTE previewType;  // the message preview a new count rebuilds while it is shown, or kNoPreview
};

constexpr CounterMessage kCounterMessages[] = {
    {WM_CHANGE_MESSAGINGSMSUNREAD, kCounterSms, kMessageSms},
    {WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, kCounterVoicemail, kNoPreview},
    {WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, kCounterEmail, kMessageEmail},
    {WM_CHANGE_TASKSACTIVE, kCounterTasks, kNoPreview},
    {WM_CHANGE_FLEXMAILUNREAD, kCounterFlexMail, kNoPreview},
    {WM_CHANGE_WLMUNREAD, kCounterWindowsLive, kNoPreview},
};

// A counter's new count: kept, rendered for its badge and logged.
void KeepUnreadCount(UINT msg, int counter, WPARAM wParam) {
  Kept.UnreadCounters[counter].count = static_cast<uint32_t>(wParam);
  DrawUnreadCount(counter);
  LogValue(msg, wParam);
}

// ... and drawn with the next frame.
void SetUnreadCount(UINT msg, int counter, WPARAM wParam, LPARAM lParam) {
  KeepUnreadCount(msg, counter, wParam);
  RequestRedraw(NoRepaint(lParam));
}

// ---- the status icons' messages (library/phone_status.h says which icon each shows) ----

// A status icon's new value, logged and drawn with the next frame.
void SetStatusIcon(UINT msg, int icon, BYTE value, WPARAM wParam, LPARAM lParam) {
  Kept.StatusIcons[icon] = value;
  LogValue(msg, wParam);
  RequestRedraw(NoRepaint(lParam));
}

template <typename Row, size_t N>
const Row* FindRow(const Row (&rows)[N], UINT msg) {
  for (const Row& row : rows)
    if (row.message == msg) return &row;
  return nullptr;
}

// WM_LOCK_PASSWORD: the watcher asks for the PIN at the next unlock. The lock time is set
// back by `PasswordTime` and one second more, so that the strict "more than `PasswordTime`"
// of the unlock already holds within the second of the request.
void OnLockPassword() {
  ReadPasswordLock();
  LogValue(WM_LOCK_PASSWORD, LockSettings.PasswordLock);
  if (!LockSettings.PasswordLock) return;
  SaveLastLockTime(GetCurrentSeconds() - LockSettings.PasswordTime - 1);
  SetTimer(LockState.LockWindow, kTimerFadeIn, 0, nullptr);
  PostMessageW(LockState.LockWindow, WM_LockNow, 0, 0);
  LockState.LockActive = 1;
}

// WM_LockConfirmed: the watcher recorded the lock (wParam 1) or the unlock (0); a lock
// recorded while the display is off (lParam 1) stops the lock screen's timers.
void OnLockConfirmed(WPARAM wParam, LPARAM lParam) {
  if (LockState.ScreenState == Screen_RingVolume || LockState.ScreenState == Screen_IncomingCall ||
      LockState.ScreenState == Screen_PowerOff)
    return;
  if (LockSettings.DebugOn) LogPrintf(u"Pexo Locked: %d, %d", static_cast<int>(wParam), static_cast<int>(lParam));
  if (wParam == 1 && lParam == 1) KillAllTimer(0);
}

// WM_ShowNotification: the reminder pop-up. With wParam 0 the pop-up timer starts at 20:
// its ticks only re-assert the lock screen and no panel opens.
void OnShowNotification(WPARAM wParam) {
  LogValue(WM_ShowNotification, wParam);
  if (LockState.ScreenState == Screen_PowerOff) return;
  if (LockState.ScreenState != Screen_Reminder) {
    SetTimer(LockState.LockWindow, kTimerReminderPopup, kReminderPopupMs, nullptr);
    Kept.PopupTicks = wParam ? 0 : 20;
    return;
  }
  WCHAR active[MAX_PATH] = {};
  RegistryGetString(HKEY_CURRENT_USER, u"System\\State\\Shell\\Reminders", u"Active", active, MAX_PATH);
  if (active[0] == 0) {
    SetTimer(LockState.LockWindow, kTimerReminderClose, kReminderCloseMs, nullptr);
    return;
  }
  SetTimer(LockState.LockWindow, kTimerReminderPopup, kReminderPopupMs, nullptr);
  // The reminder on show stays (the panel only refreshes); another one rebuilds the panel.
  Kept.PopupTicks = _wcsnicmp(active, Kept.ShownReminder, wcslen(Kept.ShownReminder)) == 0 ? 1 : 0;
  if (LockSettings.DebugOn) LogPrintf(u"Active N:%s(%s)", active, Kept.ShownReminder);
}

// WM_ShowMessage: the message preview of type wParam (0 SMS, 1 MMS, 2 e-mail).
void OnShowMessage(WPARAM wParam) {
  if (LockState.ScreenState == Screen_PowerOff) return;
  SetTimer(LockState.LockWindow, kTimerMessagePopup, kMessagePopupMs, nullptr);
  Kept.PopupTicks = 0;
  Kept.ShownMessageType = static_cast<BYTE>(wParam);
  LogValue(WM_ShowMessage, wParam);
}

// A new unread count of the message type shown in the preview rebuilds the preview.
void RebuildShownPreview(WPARAM count, BYTE type) {
  if (count != 0 && LockState.ScreenState == Screen_Message && Kept.ShownMessageType == type)
    PostMessageW(LockState.LockWindow, WM_ShowMessage, type, 0);
}

// WM_UpdateLastCall: the ended call's time from the phone window; with it the caller line
// and the time show as the last-call line for 5 s.
void ShowLastCall(HWND phoneWindow, LPARAM callType) {
  if (!UpdateLastCallTime(phoneWindow)) return;
  CropSurface(&Panels.LastCallCallerSurface, &Panels.CallerLine, Panels.CallerLine.width, Panels.CallerLine.height, 0,
              0, 0);
  Panels.LastCallLineShown = 1;
  LockAnimation.lastCallAlpha = kOpaque;
  LockAnimation.lastCallFadeStep = 0;
  ComputeTopBarHeight();
  SetTimer(LockState.LockWindow, kTimerLastCall, kLastCallMs, nullptr);
  if (LockSettings.DebugOn)
    LogPrintf(u"Update Last Call %d(%0X)", static_cast<int>(callType & 0xFF), HwndToId(phoneWindow));
  RequestRedraw(0);
}

// The messages with logic of their own.
bool HandleOwnLogic(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_UpdateBattery:
      LockState.OnExternalPower = IsExternalPower(lParam) ? 1 : 0;
      UpdateBattery(LowByte(wParam), LockState.OnExternalPower);
      LogName(msg);
      // lParam is the AC line status, not the display-off flag; a suspended display draws
      // nothing anyway.
      RequestRedraw(0);
      return true;
    case WM_PowerOff:
      PowerOff();
      return true;
    case WM_EndCaller:
      LogValue(msg, wParam);
      // The outgoing-call screen is left the same way, so that the End button's call ending
      // takes it down.
      if (LockState.ScreenState == Screen_IncomingCall || LockState.ScreenState == Screen_OutgoingCall) {
        EndCaller(static_cast<int>(wParam));
        ResetSlider();
      }
      return true;
    case WM_ChangeSignalStrength:
      SetSignalBars(LowByte(wParam));
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_CHANGE_PHONEMISSEDCALLS:
      KeepUnreadCount(msg, kCounterMissedCalls, wParam);
      // After a call that relocks, the counter is drawn when the lock screen comes back.
      if (!LockState.RelockAfterCall) RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_CHANGE_MESSAGINGMMSUNREAD:
      if (LockSettings.ShowMMS) SetUnreadCount(msg, kCounterMms, wParam, lParam);
      return true;
    case WM_CHANGE_REMINDER:
      SetUnreadCount(msg, kCounterReminders, wParam, lParam);
      // No reminder is left: the reminder panel closes (on the lock screen too, which
      // unloads its pictures and ends a pending reminder action).
      if (wParam == 0 && (LockState.ScreenState == Screen_Locked || LockState.ScreenState == Screen_Reminder)) {
        LockState.ScreenState = Screen_Reminder;
        Notify2Normal();
      }
      return true;
    case WM_CallStateChanged:
      OnEmergencyConnected();
      return true;
    case WM_DialingChanged:
      OnEmergencyDialing();
      return true;
    case WM_CallDisconnected:
      OnEmergencyDisconnected();
      return true;
    case WM_LineBusy:
      OnEmergencyLineBusy();
      return true;
    case WM_CHANGE_SN_PHONEOPERATORNAME:
      UpdateOperator();
      LogValue(msg, wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_ChangeNextAlarm:
      if (!LockSettings.ShowAlarm) return true;
      UpdateNextAlarm();
      ComputeTopBarHeight();
      if (LockSettings.DebugOn) LogPrintf(u"Change Next Alarm");
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_StopAllTimer:
      LogName(msg);
      KillAllTimer(0);
      return true;
    case WM_Unlocked:
      // The watcher's delayed unlock is not taken over a screen that holds the user's
      // attention: the PIN pad, the emergency dialer, the power-off and the caller screens.
      if (LockState.ScreenState == Screen_PasswordPad || LockState.ScreenState == Screen_EmergencyDialer ||
          LockState.ScreenState == Screen_PowerOff || LockState.ScreenState == Screen_IncomingCall)
        return true;
      RequestUnlock(wParam == 1 ? 1 : 0);
      return true;
    case WM_CHANGE_SN_PHONERINGER:
      ReadSoundProfile();
      LogValue(msg, wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_RunCaller:
      RunCaller(IdToHwnd(static_cast<uint32_t>(wParam)), LowByte(lParam));
      return true;
    case WM_UpdateLastCall:
      ShowLastCall(IdToHwnd(static_cast<uint32_t>(wParam)), lParam);
      return true;
    case WM_CallerPropName:
      if (LockSettings.CallerID && LockState.ScreenState == Screen_IncomingCall) {
        UpdateCallerProperty();
        RequestRedraw(NoRepaint(lParam));
      }
      return true;
    case WM_CallerName:
      if (LockSettings.CallerID && LockState.ScreenState == Screen_IncomingCall) {
        UpdateCallerFromPhoneState();
        RequestRedraw(NoRepaint(lParam));
      }
      return true;
    case WM_NextWallpaper:
      NextWallpaper();
      return true;
    case WM_ChangeFenuTitle:
      UpdateMusicTitle();
      ComputeTopBarHeight();
      return true;
    case WM_ChangeFenuAlbum:
      UpdateMusicAlbum();
      return true;
    case WM_ChangeUserWeather:
      RequestUserWeatherUpdate();
      return true;
    case WM_WeatherReady:
      TakeWeatherForecast(wParam);
      return true;
    case WM_ChangeOwnerInfo:
      ReadOwnerInfo();
      return true;
    case WM_WallpaperChanged:
      ReloadWallpaperNames();
      return true;
    case WM_CHANGE_CONNECTIONSCOUNT:
      SetStatusIcon(msg, kIconConnections, wParam ? kConnectionsIcon : 0, wParam, lParam);
      UpdateOperator();  // the name's room beside the icon
      return true;
    case WM_CHANGE_SN_BLUETOOTH:
    case WM_CHANGE_SN_WIFI:
    case WM_CHANGE_BT_HEADPHONE:
    case WM_CHANGE_BT_MSHEADPHONE:
    case WM_CHANGE_HEADPHONE: {
      int slot = 0;
      BYTE icon = 0;
      StatusIconOfMessage(msg, wParam, &slot, &icon);
      SetStatusIcon(msg, slot, icon, wParam, lParam);
      return true;
    }
    case WM_ChangeFenuStatus: Kept.FenuPlayState = LowByte(wParam); return true;
    case WM_ChangeFenuVolume:
      Kept.FenuVolume = ClampMusicVolume(wParam);
      RedrawScreen(kOpaque, kOpaque);
      return true;
    case WM_LockNow:
      PlayLockSound();
      return true;
    case WM_VolumeControl:
      if (wParam != 1)
        SetTimer(LockState.LockWindow, kTimerVolumeClose, 0, nullptr);
      else if (LockState.ScreenState != Screen_RingVolume && LockState.ScreenState != Screen_InCallVolume)
        StartVolumeControl();
      return true;
    case WM_TalkingFlag: Kept.TalkingFlag = wParam != 0; return true;
    case WM_DialingFlag: Kept.DialingFlag = wParam != 0; return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED:
      Kept.DataConnectionLevel = LowByte(wParam);  // the watcher sends the technology's index
      UpdateOperator();
      LogValue(msg, wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_ChangeActiveSync:
      Kept.ActiveSyncFlag = LowByte(wParam);
      if (LockSettings.DebugOn) LogPrintf(u"Active Sync %d", static_cast<int>(wParam));
      return true;
    case WM_UPDATEAPPOINTMENT:
      LogName(msg);
      if (!LockSettings.ShowAppointment) return true;
      GetAP();
      ComputeTopBarHeight();
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_LockConfirmed:
      OnLockConfirmed(wParam, lParam);
      return true;
    case WM_BACKLIGHT_OFF:
      LogValue(msg, LockState.ScreenState);
      if (IsEmergencyCallGoingOn()) return true;
      if (IsPadScreen(LockState.ScreenState)) SlideOutPad(false);
      All2Normal();
      if (LockState.SliderAction != Action_Unlock) SetUnlockCaption();
      return true;
    case WM_ResetLockScreen:
      if (IsEmergencyCallGoingOn()) return true;
      // The open pad closes without animation.
      if (IsPadScreen(LockState.ScreenState)) {
        if (LockState.ScreenState == Screen_EmergencyDialer) CloseEmergencyPad();
        UnloadPasswordPad();
        ResetSlider();
      }
      All2Normal();
      if (LockState.SliderAction != Action_Unlock) SetUnlockCaption();
      return true;
    case WM_PowerButtonEndCall:
      if (LockSettings.SendBusySMS && !LockState.CallerWithheld) LockState.BusySmsPending = 1;
      return true;
    case WM_CallEndedLocked: LockState.LockActive = 0; return true;
    case WM_LOCK_PASSWORD:
      OnLockPassword();
      return true;
    case WM_ShowNotification:
      OnShowNotification(wParam);
      return true;
    case WM_ShowMessage:
      OnShowMessage(wParam);
      return true;
    case WM_RepeatLock:
      SetTimer(LockState.LockWindow, kTimerRepeatLock, kRepeatLockMs, nullptr);
      Kept.RepeatTicks = 0;
      return true;
    case WM_ShutDown:
      LogValue(msg, wParam);
      if (wParam) {
        KillTimer(LockState.LockWindow, kTimerPowerOffClose);
        ShutDown2Normal(1);
        return true;
      }
      if (LockState.ScreenState != Screen_PowerOff && LockState.ScreenState != Screen_IncomingCall)
        StartLoadShutDown();
      return true;
    default:
      return false;
  }
}

}  // namespace

bool HandleLockPrivateMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const CounterMessage* row = FindRow(kCounterMessages, msg)) {
    SetUnreadCount(msg, row->counter, wParam, lParam);
    if (row->previewType != kNoPreview) RebuildShownPreview(wParam, row->previewType);
    return true;
  }
  return HandleOwnLogic(msg, wParam, lParam);
}
