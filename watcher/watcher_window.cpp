// The watcher window: class, creation and procedure.
#include "watcher/watcher_window.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/events.h"
#include "platform/text/format.h"
#include "platform/windows/message_box.h"
#include "library/vibrate.h"
#include "watcher/battery_broadcast.h"
#include "watcher/call_state_handlers.h"
#include "watcher/client_table.h"
#include "watcher/device_off.h"
#include "watcher/display_requests.h"
#include "watcher/emergency_dial.h"
#include "watcher/incoming_call.h"
#include "watcher/kelo_screens.h"
#include "watcher/key_tones.h"
#include "watcher/lock_bookkeeping.h"
#include "watcher/message_export.h"
#include "watcher/phone_keys.h"
#include "watcher/pim_messages.h"
#include "watcher/power_thread.h"
#include "watcher/setting_refresh.h"
#include "watcher/sleep_timer.h"
#include "watcher/sim_phonebook.h"
#include "watcher/state_notifications.h"
#include "watcher/slide_access.h"
#include "watcher/state_relays.h"
#include "watcher/task_bar.h"
#include "watcher/telephony.h"
#include "watcher/unlock_triggers.h"
#include "watcher/unread_counts.h"
#include "watcher/unread_messages.h"
#include "watcher/wallpaper_timing.h"
#include "watcher/watcher_senders.h"
#include "watcher/watcher_shutdown.h"
#include "watcher/keyboard_hook.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"
#include "watcher/worker_threads.h"

namespace {

// How long the closing notice may stand before WM_CloseClosingBox ends the watcher.
constexpr UINT kClosingNoticeMs = 2000;
constexpr UINT kRecountRemindersMs = 1000;
constexpr UINT kAppointmentsChangedMs = 3000;

// WM_CREATE: the window is known before anything that may post to it starts.
void OnWatcherCreate(HWND hwnd) {
  // WM_CREATE arrives while CreateWindowExW is still running, so this whole start-up is over
  // before CreateWatcherWindow has the handle, and the task bar fields are not yet filled in by
  // it.
  Watcher.OwnWindow = hwnd;
  if (Watcher.DebugOn) LogPrintf(u"Pexo Wnd %0X", HwndToId(hwnd));
  StartWallpaperTimer();
  // With a null parameter StartWorkerThread passes the new stop event to the thread as its
  // argument.
  StartWorkerThread(&Watcher.PowerThread, &Watcher.PowerStopEvent, PowerNotifyThread, nullptr);
  TapiInitialize();
  LoadSimPhonebook();
  StartPimExport(hwnd);
  // The key-tone player waits on this event.
  Watcher.ToneDoneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetKeyboardHook(true);
  RegisterStateNotifications();
}

// The private messages that only hand a value on or keep it; true when `msg` is one.
bool HandleStateMessage(UINT msg, WPARAM wParam) {
  // This runs before the switch in WatcherWndProc, so a message listed here never reaches a case
  // there; a new message belongs in just one of the two.
  switch (msg) {
    // The grouped messages share one handler, which gets `msg` as well as the value because the
    // number is what tells them apart.
    case WM_ChangeSignalStrength:
    case WM_CHANGE_SN_PHONEOPERATORNAME:
    case WM_CHANGE_SN_PHONERINGER:
    case WM_CHANGE_SN_WIFI: OnStateBroadcast(msg, wParam); return true;
    case WM_ChangeNextAlarm:
    case WM_WallpaperChanged:
    case WM_ChangeFenuTitle:
    case WM_ChangeFenuAlbum:
    case WM_ChangeFenuStatus:
    case WM_ChangeFenuVolume:
    case WM_ChangeUserWeather:
    case WM_ChangeOwnerInfo: OnForwardedState(msg, wParam); return true;
    case WM_CHANGE_PHONEMISSEDCALLS: OnMissedCalls(wParam); return true;
    case WM_CHANGE_MESSAGINGSMSUNREAD: OnSmsUnread(wParam); return true;
    case WM_CHANGE_MESSAGINGMMSUNREAD: OnMmsUnread(wParam); return true;
    case WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD: OnVoiceMailUnread(wParam); return true;
    case WM_CHANGE_MESSAGINGTOTALEMAILUNREAD: OnEmailUnread(wParam); return true;
    case WM_CHANGE_SN_BLUETOOTH: OnBluetoothChanged(wParam); return true;
    case WM_CHANGE_CONNECTIONSCOUNT: OnConnectionsCount(wParam); return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED: OnCellSystemConnected(wParam); return true;
    case WM_ChangeActiveSync: OnActiveSync(wParam); return true;
    case WM_DeviceLockChanged: OnDeviceLockChanged(wParam); return true;
    case WM_CHANGE_WLMUNREAD: OnMessengerUnread(wParam); return true;
    case WM_CHANGE_BT_HEADPHONE: OnBtHeadphone(wParam); return true;
    case WM_CHANGE_BT_MSHEADPHONE: OnBtMsHeadphone(wParam); return true;
    case WM_CHANGE_HEADPHONE: OnHeadphone(wParam); return true;
    case WM_BtHeadsetChanged: OnBtHeadsetChanged(wParam); return true;
    case WM_CallerPropName: OnCallerPropName(wParam); return true;
    case WM_CallerName: OnCallerName(wParam); return true;
    case WM_StylusChanged: OnStylusChanged(wParam); return true;
    // Setting a timer that is already running restarts it, so a burst is counted once: signals at
    // 0, 400 and 900 ms lead to one recount at about 1900 ms. OnRecountReminders then posts
    // WM_CHANGE_REMINDER, which comes back through this switch.
    case WM_ReminderActive: SetTimer(Watcher.OwnWindow, WM_RecountReminders, kRecountRemindersMs, nullptr); return true;
    case WM_AppointmentsChanged:
      // Restarted by every further change in the same way: changes at 0 and 2000 ms give one
      // refresh at about 5000 ms.
      SetTimer(Watcher.OwnWindow, WM_RefreshAppointments, kAppointmentsChangedMs, nullptr);
      return true;
    case WM_CHANGE_TASKSACTIVE: OnTasksActive(wParam); return true;
    case WM_CHANGE_REMINDER: OnChangeReminder(); return true;
    case WM_CHANGE_FLEXMAILUNREAD: OnFlexMailUnread(); return true;
    default: return false;
  }
}

// WM_CLOSE: with wParam 1 the closing notice is shown and the watcher ends 2000 ms later
// (WM_CloseClosingBox), whether or not anybody closes the box; otherwise at once.
void OnWatcherClose(HWND hwnd, WPARAM wParam) {
  if (Watcher.DebugOn) LogPrintf(u"Close Message %d", static_cast<int>(wParam));
  // DestroyWindow sends WM_DESTROY before it returns, so DestroyWatcher runs nested inside this
  // call.
  if (wParam != 1) {
    DestroyWindow(hwnd);
    return;
  }
  // Armed before the box is shown, because MessageBoxW returns only once the box is closed.
  // Nothing follows the box: if it is dismissed after 300 ms, the watcher still lives until the
  // timer fires at 2000 ms.
  SetTimer(hwnd, WM_CloseClosingBox, kClosingNoticeMs, nullptr);
  WCHAR text[64] = {};
  // The fixed part of the text takes 23 units and the terminator one, which leaves 40 of the 64
  // for the lock window's name.
  swprintf(text, kClosingNoticeFormat, kLockWindowName);
  // The box's own message loop keeps the timers running.
  MessageBoxW(nullptr, text, kClosingNoticeTitle, MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace

// Has to succeed before CreateWatcherWindow, which finds the class by the same kWatcherWindowName.
ATOM RegisterWatcherClass(HINSTANCE instance) {
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WatcherWndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kWatcherWindowName;
  return RegisterClassW(&wc);
}

BOOL CreateWatcherWindow(HINSTANCE instance) {
  // OnWatcherCreate runs inside this call, so the timers, the power thread and telephony are
  // already set going when the handle comes back.
  HWND hwnd = CreateWindowExW(0, kWatcherWindowName, kWatcherWindowName, WS_BORDER, -1, -1, 0, 0, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 0;
  ShowWindow(hwnd, SW_HIDE);
  HWND taskBar = FindWindowW(kTaskBarClass, nullptr);
  // Stored even when no task bar was found, so null here means there is none to move or measure.
  Watcher.TaskBar = taskBar;
  RECT r{};
  // The height is written only when the rectangle could be read; otherwise the field keeps its
  // earlier value. A bar from top 0 to bottom 26 gives 26.
  if (taskBar && GetWindowRect(taskBar, &r)) Watcher.TaskBarHeight = r.bottom - r.top;
  return 1;
}

// The order matters: the log comes first and so shows refused messages too, then the sender check,
// then the state messages, and last the switch. A refused message does not reach the default
// procedure either. Two cases do not return 1: WM_CREATE returns 0, which lets the creation go on
// where -1 would cancel it, and WM_DeviceOff returns its handler's own result.
LRESULT WatcherWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Watcher.DebugOn)
    LogPrintf(u"Message: 0x%0X 0x%0X 0x%0X", msg, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
  if (!AcceptWatcherMessage(msg, wParam, platform::CurrentMessageSender())) return 0;
  if (HandleStateMessage(msg, wParam)) return 1;
  switch (msg) {
    // ---- the window's life ----
    case WM_CREATE: OnWatcherCreate(hwnd); return 0;
    // Kept from DefWindowProcW, which would destroy the window at once and leave no time for the
    // closing notice.
    case WM_CLOSE: OnWatcherClose(hwnd, wParam); return 1;
    case WM_DESTROY: DestroyWatcher(); return 1;
    // wParam is the timer's identifier. An unknown one also ends here with 1.
    case WM_TIMER: HandleWatcherTimer(wParam); return 1;
    case WM_SETTINGCHANGE: OnSettingChange(wParam); return 1;
    // ---- Kelo's lock and screens ----
    case WM_RefreshSlideWnd: FindSlideWnd(); return 1;
    case WM_Locked: OnLocked(); return 1;
    case WM_Unlocked: OnUnlocked(); return 1;
    case WM_OffDisplay: OnOffDisplay(); return 1;
    case WM_PowerOff: OnWatcherPowerOff(); return 1;
    case WM_SuspendRequest: OnSuspendRequest(); return 1;
    case WM_VolumeControl: OnVolumeControl(wParam); return 1;
    case WM_ShutDown: OnPowerOffScreen(wParam); return 1;
    case WM_EmergencyPad: OnEmergencyPad(wParam); return 1;
    case WM_Vibrate: Vibrate(static_cast<DWORD>(wParam)); return 1;
    case WM_UnhideTaskBar: MoveTaskBarBack(); return 1;
    case WM_RequestState: OnRequestState(); return 1;
    // Only the low 16 bits of wParam are used, as one character.
    case WM_PlayDtmf: PlayDtmfTone(static_cast<WCHAR>(wParam)); return 1;
    case WM_DeviceOff: return OnDeviceOff();
    // ---- calls ----
    case WM_CallStateChanged: OnCallStateChanged(); return 1;
    case WM_IncomingChanged: OnIncomingChanged(); return 1;
    case WM_DialingChanged: OnDialingChanged(); return 1;
    case WM_CheckCaller: OnCheckCaller(); return 1;
    case WM_PhoneKey: OnPhoneKey(wParam); return 1;
    case WM_PhoneDialogKey: OnPhoneDialogKey(wParam); return 1;
    case WM_DialNumber: OnDialNumber(wParam); return 1;
    // ---- the battery and the clients ----
    case WM_BroadcastBattery: BroadcastBattery(); return 1;
    case WM_QueryBattery: OnQueryBattery(wParam); return 1;
    case WM_BatteryToViewer: PostBatteryToViewer(); return 1;
    // Clients pass their window as a 32-bit id in wParam, which IdToHwnd turns back into a handle;
    // HwndToId is the opposite direction.
    case WM_RegisterClient: RegisterClient(IdToHwnd(static_cast<uint32_t>(wParam))); return 1;
    case WM_UnregisterClient: UnregisterClient(IdToHwnd(static_cast<uint32_t>(wParam))); return 1;
    // ---- settings and the wallpaper ----
    case WM_RefreshSetting: OnRefreshSetting(); return 1;
    case WM_StopWallpaperTimer: OnStopWallpaperTimer(); return 1;
    // ---- the personal store ----
    case WM_PimItemCreated:
    case WM_PimItemDeleted:
    // `msg` tells created, deleted and changed apart, and the item's data comes in lParam, unlike
    // the other handlers here, which take wParam or nothing.
    case WM_PimItemChanged: OnPimItemMessage(msg, lParam); return 1;
    // ---- the message stores ----
    case WM_OpenMessage: RunOnMessageOfType(wParam, kDisplayNewest); return 1;
    case WM_MarkReadMessage: RunOnMessageOfType(wParam, kMarkNewestRead); return 1;
    case WM_ADD_SLEEPTIMER: OnAddSleepTimer(); return 1;
    // System messages without a case of their own need the default procedure for the window to
    // behave normally.
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}
