// The watcher's private messages to the lock window (and the few Kelo posts to itself).
// Most of them only update a kept value and ask for a redraw; the redraw carries the
// message's lParam, the watcher's display-off flag, as its no-repaint argument, so that a
// value that changes while the display is off is drawn when it comes back.
//
// The senders are already checked (lock_senders.h). Where a step belongs to a part of the
// lock screen that is not here, the place it takes is marked with "With the ...:".
#include "lockscreen/lock_messages.h"

#include "library/log_file.h"
#include "lockscreen/call_flags.h"
#include "lockscreen/lang_texts.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_sounds.h"
#include "lockscreen/lock_state.h"
#include "lockscreen/lock_time.h"
#include "lockscreen/lock_timers.h"
#include "lockscreen/lock_window_values.h"
#include "lockscreen/painter_inputs.h"
#include "lockscreen/power_off.h"
#include "lockscreen/power_source.h"
#include "lockscreen/redraw_screen.h"
#include "lockscreen/return_to_normal.h"
#include "lockscreen/screen_state.h"
#include "lockscreen/slider_caption.h"
#include "lockscreen/unlock.h"
#include "lockscreen/wallpaper.h"
#include "platform/registry/registry.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "watcher/messages.h"

namespace {

BYTE NoRepaint(LPARAM lParam) { return static_cast<BYTE>(lParam & 0xFF); }

void LogValue(const char16_t* name, WPARAM wParam) {
  if (LockSettings.DebugOn) LogPrintf(u"%s %d", name, static_cast<int>(wParam));
}

// A counter icon's new count: kept, logged and drawn with the next frame.
void SetUnreadCount(int index, const char16_t* name, WPARAM wParam, LPARAM lParam) {
  UnreadCounters[index].count = static_cast<uint32_t>(wParam);
  DrawUnreadCount(index);
  LogValue(name, wParam);
  RequestRedraw(NoRepaint(lParam));
}

// A status icon's new value.
void SetStatusIcon(int index, BYTE value, const char16_t* name, WPARAM wParam, LPARAM lParam) {
  StatusIcons[index] = value;
  LogValue(name, wParam);
  RequestRedraw(NoRepaint(lParam));
}

// WM_CHANGE_BT_MSHEADPHONE: hands-free (bit 4) shows the Bluetooth headset, the stereo bit
// (bit 2) the stereo headset; the stereo bit wins when both are set.
BYTE MsHeadphoneIcon(WPARAM wParam) {
  BYTE icon = (wParam & 0x10) ? kBluetoothHeadsetIcon : 0;
  if (wParam & 0x04) icon = kBluetoothStereoIcon;
  return icon;
}

// WM_LOCK_PASSWORD: the watcher asks for the PIN at the next unlock. The lock time is set
// back by `PasswordTime` and one second more, so that the strict "more than `PasswordTime`"
// of the unlock already holds within the second of the request.
void OnLockPassword() {
  ReadPasswordLock();
  if (LockSettings.DebugOn) LogPrintf(u"WM_LOCK_PASSWORD %d", static_cast<int>(LockSettings.PasswordLock));
  if (!LockSettings.PasswordLock) return;
  SaveLastLockTime(GetCurrentSeconds() - LockSettings.PasswordTime - 1);
  SetTimer(LockWindow, kTimerFadeIn, 0, nullptr);
  PostMessageW(LockWindow, WM_LockNow, 0, 0);
  LockActive = 1;
}

// WM_LockConfirmed: the watcher recorded the lock (wParam 1) or the unlock (0); a lock
// recorded while the display is off (lParam 1) stops the lock screen's timers.
void OnLockConfirmed(WPARAM wParam, LPARAM lParam) {
  if (ScreenState == Screen_RingVolume || ScreenState == Screen_IncomingCall || ScreenState == Screen_PowerOff) return;
  if (LockSettings.DebugOn) LogPrintf(u"Pexo Locked: %d, %d", static_cast<int>(wParam), static_cast<int>(lParam));
  if (wParam == 1 && lParam == 1) KillAllTimer(0);
}

// WM_ShowNotification: the reminder pop-up. With wParam 0 the pop-up timer starts at 20:
// its ticks only re-assert the lock screen and no panel opens.
void OnShowNotification(WPARAM wParam) {
  if (LockSettings.DebugOn) LogPrintf(u"WM_ShowNotification %d", static_cast<int>(wParam));
  if (ScreenState == Screen_PowerOff) return;
  if (ScreenState != Screen_Reminder) {
    SetTimer(LockWindow, kTimerReminderPopup, 500, nullptr);
    PopupTicks = wParam ? 0 : 20;
    return;
  }
  WCHAR active[MAX_PATH] = {};
  RegistryGetString(HKEY_CURRENT_USER, u"System\\State\\Shell\\Reminders", u"Active", active, MAX_PATH);
  if (active[0] == 0) {
    SetTimer(LockWindow, kTimerReminderClose, 10000, nullptr);
    return;
  }
  SetTimer(LockWindow, kTimerReminderPopup, 500, nullptr);
  // The reminder on show stays (the panel only refreshes); another one rebuilds the panel.
  PopupTicks = _wcsnicmp(active, ShownReminder, wcslen(ShownReminder)) == 0 ? 1 : 0;
  if (LockSettings.DebugOn) LogPrintf(u"Active N:%s(%s)", active, ShownReminder);
}

// WM_ShowMessage: the message preview of type wParam (0 SMS, 1 MMS, 2 e-mail).
void OnShowMessage(WPARAM wParam) {
  if (ScreenState == Screen_PowerOff) return;
  SetTimer(LockWindow, kTimerMessagePopup, 300, nullptr);
  PopupTicks = 0;
  ShownMessageType = static_cast<BYTE>(wParam);
  if (LockSettings.DebugOn) LogPrintf(u"WM_ShowMessage %d", static_cast<int>(wParam));
}

// A new unread count of the message type shown in the preview rebuilds the preview.
void RebuildShownPreview(WPARAM count, BYTE type) {
  if (count != 0 && ScreenState == Screen_Message && ShownMessageType == type)
    PostMessageW(LockWindow, WM_ShowMessage, type, 0);
}

}  // namespace

bool HandleLockPrivateMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_UpdateBattery:
      // Only 1 is external power; the watcher passes the raw line status (0, 1 or 255).
      OnExternalPower = (lParam & 0xFF) == 1 ? 1 : 0;
      // With the top bar: UpdateBattery(wParam & 0xFF, OnExternalPower) here.
      if (LockSettings.DebugOn) LogPrintf(u"WM_UpdateBattery");
      // lParam is the AC line status, not the display-off flag; a suspended display draws
      // nothing anyway.
      RequestRedraw(0);
      return true;
    case WM_PowerOff:
      PowerOff();
      return true;
    case WM_EndCaller:
      if (LockSettings.DebugOn) LogPrintf(u"WM_EndCaller %d", static_cast<int>(wParam));
      // With the caller screen: on Screen_IncomingCall EndCaller(wParam), then the slider's
      // reset.
      return true;
    case WM_ChangeSignalStrength:
      // With the top bar: SetSignalBars(wParam & 0xFF) here.
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_CHANGE_PHONEMISSEDCALLS:
      UnreadCounters[kCounterMissedCalls].count = static_cast<uint32_t>(wParam);
      DrawUnreadCount(kCounterMissedCalls);
      LogValue(u"WM_CHANGE_PHONEMISSEDCALLS", wParam);
      // After a call that relocks, the counter is drawn when the lock screen comes back.
      if (!RelockAfterCall) RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_CHANGE_MESSAGINGSMSUNREAD:
      SetUnreadCount(kCounterSms, u"WM_CHANGE_MESSAGINGSMSUNREAD", wParam, lParam);
      RebuildShownPreview(wParam, kMessageSms);
      return true;
    case WM_CHANGE_MESSAGINGMMSUNREAD:
      if (LockSettings.ShowMMS) SetUnreadCount(kCounterMms, u"WM_CHANGE_MESSAGINGMMSUNREAD", wParam, lParam);
      return true;
    case WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD:
      SetUnreadCount(kCounterVoicemail, u"WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD", wParam, lParam);
      return true;
    case WM_CHANGE_MESSAGINGTOTALEMAILUNREAD:
      SetUnreadCount(kCounterEmail, u"WM_CHANGE_MESSAGINGTOTALEMAILUNREAD", wParam, lParam);
      RebuildShownPreview(wParam, kMessageEmail);
      return true;
    case WM_CallStateChanged:
    case WM_DialingChanged:
    case WM_CallDisconnected:
    case WM_LineBusy:
      // With the emergency dialer: these act only on Screen_EmergencyDialer (the emergency
      // call connected, dialling, disconnected, busy).
      return true;
    case WM_CHANGE_SN_PHONEOPERATORNAME:
      // With the top bar: UpdateOperator() here.
      LogValue(u"WM_CHANGE_SN_PHONEOPERATORNAME", wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_ChangeNextAlarm:
      if (!LockSettings.ShowAlarm) return true;
      // With the clock and the layout: UpdateNextAlarm() and ComputeTopBarHeight() here.
      if (LockSettings.DebugOn) LogPrintf(u"Change Next Alarm");
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_StopAllTimer:
      if (LockSettings.DebugOn) LogPrintf(u"WM_StopAllTimer");
      KillAllTimer(0);
      return true;
    case WM_Unlocked:
      // The watcher's delayed unlock is not taken over a screen that holds the user's
      // attention: the PIN pad, the emergency dialer, the power-off and the caller screens.
      if (ScreenState == Screen_PasswordPad || ScreenState == Screen_EmergencyDialer ||
          ScreenState == Screen_PowerOff || ScreenState == Screen_IncomingCall)
        return true;
      RequestUnlock(wParam == 1 ? 1 : 0);
      return true;
    case WM_CHANGE_TASKSACTIVE:
      SetUnreadCount(kCounterTasks, u"WM_CHANGE_TASKSACTIVE", wParam, lParam);
      return true;
    case WM_CHANGE_SN_PHONERINGER:
      // With the top bar: ReadSoundProfile() here.
      LogValue(u"WM_CHANGE_SN_PHONERINGER", wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_CHANGE_SN_BLUETOOTH:
      SetStatusIcon(kIconBluetooth, (wParam & 1) ? kBluetoothOnIcon : 0, u"WM_CHANGE_SN_BLUETOOTH", wParam, lParam);
      return true;
    case WM_CHANGE_SN_WIFI:
      SetStatusIcon(kIconWifi, (wParam & 2) ? kWifiOnIcon : 0, u"WM_CHANGE_SN_WIFI", wParam, lParam);
      return true;
    case WM_RunCaller:
    case WM_UpdateLastCall:
    case WM_CallerPropName:
    case WM_CallerName:
      // With the caller screen: the caller screen comes up (WM_RunCaller), the last-call
      // line shows (WM_UpdateLastCall), the caller's details are read again.
      return true;
    case WM_NextWallpaper:
      NextWallpaper();
      return true;
    case WM_ChangeFenuTitle:
    case WM_ChangeFenuAlbum:
    case WM_ChangeUserWeather:
    case WM_WeatherReady:
      // With the music bar and the weather.
      return true;
    case WM_ChangeOwnerInfo:
      ReadOwnerInfo();
      return true;
    case WM_CHANGE_BT_HEADPHONE:
      SetStatusIcon(kIconHeadset, wParam ? kBluetoothHeadsetIcon : 0, u"WM_CHANGE_BT_HEADPHONE", wParam, lParam);
      return true;
    case WM_WallpaperChanged:
      ReloadWallpaperNames();
      return true;
    case WM_CHANGE_CONNECTIONSCOUNT:
      StatusIcons[kIconConnections] = wParam ? kConnectionsIcon : 0;
      // With the top bar: UpdateOperator() here.
      LogValue(u"WM_CHANGE_CONNECTIONSCOUNT", wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_ChangeFenuStatus:
      FenuPlayState = static_cast<BYTE>(wParam);
      return true;
    case WM_ChangeFenuVolume:
      FenuVolume = static_cast<BYTE>(wParam);
      RedrawScreen(32, 32);
      return true;
    case WM_CHANGE_BT_MSHEADPHONE:
      SetStatusIcon(kIconHeadset, MsHeadphoneIcon(wParam), u"WM_CHANGE_BT_MSHEADPHONE", wParam, lParam);
      return true;
    case WM_LockNow:
      PlayLockSound();
      return true;
    case WM_CHANGE_FLEXMAILUNREAD:
      SetUnreadCount(kCounterFlexMail, u"WM_CHANGE_FLEXMAILUNREAD", wParam, lParam);
      return true;
    case WM_CHANGE_WLMUNREAD:
      SetUnreadCount(kCounterWindowsLive, u"WM_CHANGE_WLMUNREAD", wParam, lParam);
      return true;
    case WM_VolumeControl:
      // With the volume control: wParam 1 opens it here (StartVolumeControl) unless it is
      // shown.
      if (wParam != 1) SetTimer(LockWindow, kTimerVolumeClose, 0, nullptr);
      return true;
    case WM_TalkingFlag:
      TalkingFlag = wParam != 0;
      return true;
    case WM_DialingFlag:
      DialingFlag = wParam != 0;
      return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED:
      DataConnectionLevel = static_cast<BYTE>(wParam);
      // With the top bar: UpdateOperator() here.
      LogValue(u"WM_CHANGE_CELLSYSTEMCONNECTED", wParam);
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_ChangeActiveSync:
      ActiveSyncFlag = static_cast<BYTE>(wParam);
      if (LockSettings.DebugOn) LogPrintf(u"Active Sync %d", static_cast<int>(wParam));
      return true;
    case WM_UPDATEAPPOINTMENT:
      if (LockSettings.DebugOn) LogPrintf(u"WM_UPDATEAPPOINTMENT");
      if (!LockSettings.ShowAppointment) return true;
      // With the appointment lines and the layout: GetAP() and ComputeTopBarHeight() here.
      RequestRedraw(NoRepaint(lParam));
      return true;
    case WM_LockConfirmed:
      OnLockConfirmed(wParam, lParam);
      return true;
    case WM_BACKLIGHT_OFF:
      if (LockSettings.DebugOn) LogPrintf(u"WM_BACKLIGHT_OFF %d", static_cast<int>(ScreenState));
      if (IsEmergencyCallGoingOn()) return true;
      // With the screen transitions: SlideOutPad(0) here when a pad is open.
      All2Normal();
      if (SliderAction != Action_Unlock) SetUnlockCaption();
      return true;
    case WM_ResetLockScreen:
      if (IsEmergencyCallGoingOn()) return true;
      // With the pads: the open pad closes without animation here (CloseEmergencyPad on the
      // dialer, UnloadPasswordPad, the slider reset).
      All2Normal();
      if (SliderAction != Action_Unlock) SetUnlockCaption();
      return true;
    case WM_PowerButtonEndCall:
      if (LockSettings.SendBusySMS && !CallerWithheld) BusySmsPending = 1;
      return true;
    case WM_CallEndedLocked:
      LockActive = 0;
      return true;
    case WM_CHANGE_HEADPHONE:
      SetStatusIcon(kIconHeadset, wParam ? kWiredHeadsetIcon : 0, u"WM_CHANGE_HEADPHONE", wParam, lParam);
      return true;
    case WM_CHANGE_REMINDER:
      SetUnreadCount(kCounterReminders, u"WM_CHANGE_REMINDER", wParam, lParam);
      // No reminder is left: the reminder panel closes (on the lock screen too, which
      // unloads its pictures and ends a pending reminder action).
      if (wParam == 0 && (ScreenState == Screen_Locked || ScreenState == Screen_Reminder)) {
        ScreenState = Screen_Reminder;
        Notify2Normal();
      }
      return true;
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
      SetTimer(LockWindow, kTimerRepeatLock, 400, nullptr);
      RepeatTicks = 0;
      return true;
    case WM_ShutDown:
      if (LockSettings.DebugOn) LogPrintf(u"WM_ShutDown %d", static_cast<int>(wParam));
      if (wParam) {
        KillTimer(LockWindow, kTimerPowerOffClose);
        ShutDown2Normal(1);
        return true;
      }
      // With the power-off screen: unless on Screen_PowerOff or Screen_IncomingCall,
      // StartLoadShutDown() here.
      return true;
    default:
      return false;
  }
}
