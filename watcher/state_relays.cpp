// The state notifications' handlers of the watcher window, and BroadcastState.
#include "watcher/state_relays.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/power/power_states.h"
#include "platform/time/clock.h"
#include "watcher/client_table.h"
#include "watcher/delay_unlock.h"
#include "watcher/fenu_control.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/call_tests.h"
#include "watcher/unattended_mode.h"
#include "watcher/unread_counts.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

constexpr UINT kStopUnattendedLaterMs = 5000;
constexpr UINT kEmailRoseDelayMs = 3000;
constexpr UINT kEmailOtherDelayMs = 500;
constexpr UINT kAppointmentsChangedMs = 3000;
constexpr UINT kRecountRemindersMs = 1000;
constexpr DWORD kNewMessageSleepMs = 500;
// The Bluetooth state's headset bits: 4 a stereo headset, 0x10 a hands-free one.
constexpr WPARAM kBluetoothHeadsetBits = 0x14;
constexpr WPARAM kStereoHeadset = 4;
constexpr WPARAM kHeadphoneProfiles = 9;
constexpr WPARAM kMostHeadphoneProfile = 7;

void Arm(UINT_PTR timer, UINT ms) {
  if (HWND own = Watcher.OwnWindow) SetTimer(own, timer, ms, nullptr);
}

int32_t Signed(WPARAM w) { return static_cast<int32_t>(w); }

// The first step of the message counters: while the display is off the phone stays awake
// for a while, so that the message is handled.
void WakeRule() {
  if (!Watcher.DisplayOff) return;
  StartUnattendedMode();
  Arm(WM_StopUnattendedLater, kStopUnattendedLaterMs);
}

// The music player follows the headphones: started when they come, closed when they go.
void HeadphoneRule(bool connected) {
  if (connected && Watcher.HPstartFenu) WakeFenu();
  if (!connected && Watcher.HPcloseFenu) CloseFenu();
}

// WM_CHANGE_MESSAGINGSMSUNREAD and WM_CHANGE_MESSAGINGMMSUNREAD: a rising count shows its
// preview while locked (with the option on), else the count goes on with a repeated lock.
void NewMessageRule(UINT msg, WPARAM w, WatcherCount* kept, const WatcherFlag& previewOption, WPARAM previewKind) {
  WakeRule();
  if (Watcher.LockNotification && w != 0) {
    Sleep(kNewMessageSleepMs);
    // Not built yet: the newest unread message of the store exported for the lock screen.
    if (previewOption && Watcher.Locked && Signed(w) > kept->load() && !IsCallActive()) {
      SetSystemPowerState(nullptr, POWER_STATE_ON, 0);
      PostToSlide(WM_ShowMessage, previewKind);
      *kept = Signed(w);
      PostToSlide(msg, w);
      return;
    }
  }
  *kept = Signed(w);
  if (msg == WM_CHANGE_MESSAGINGMMSUNREAD && Signed(w) < 0) return;
  PostAndRepeatLock(msg, w);
}

void OnMissedCalls(WPARAM w) {
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_PHONEMISSEDCALLS %d", Signed(w));
  Watcher.MissedCallCount = Signed(w);
  PostToSlide(WM_CHANGE_PHONEMISSEDCALLS, w);
  if (w != 0 && Watcher.Locked && !Watcher.Talking) PostToSlide(WM_RepeatLock, 0);
}

void OnVoiceMail(WPARAM w) {
  WakeRule();
  Watcher.VoiceMailUnread = Signed(w);
  if (Signed(w) >= 0) PostAndRepeatLock(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, w);
}

void OnEmail(WPARAM w) {
  int32_t previous = Watcher.EmailUnread;
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_MESSAGINGTOTALEMAILUNREAD %d(%d)", Signed(w), static_cast<int>(previous));
  WakeRule();
  Watcher.EmailUnread = Signed(w);
  if (!Watcher.LockNotification) {
    PostAndRepeatLock(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, w);
    return;
  }
  PostToSlide(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, w);
  if (Signed(w) > 0)
    Arm(WM_EmailPreviewDelay, Signed(w) > previous ? kEmailRoseDelayMs : kEmailOtherDelayMs);
  else if (HWND own = Watcher.OwnWindow)
    KillTimer(own, WM_EmailPreviewDelay);
}

void OnHeadphoneProfiles(WPARAM w) {
  WPARAM v = w & kHeadphoneProfiles;
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_BT_HEADPHONE %d", static_cast<int>(v));
  if (v > kMostHeadphoneProfile)
    BroadcastState(WM_CHANGE_BT_MSHEADPHONE, kStereoHeadset);
  else
    BroadcastState(WM_CHANGE_BT_HEADPHONE, v);
  HeadphoneRule(v != 0);
}

// Both Bluetooth headset messages pass on the two headset bits together, so that one
// headset going does not clear the icon while the other is still connected.
void OnBluetoothHeadset(WPARAM w) {
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_BT_MSHEADPHONE %d", static_cast<int>(w));
  BroadcastState(WM_CHANGE_BT_MSHEADPHONE, w & kBluetoothHeadsetBits);
  HeadphoneRule((w & kStereoHeadset) != 0);
}

void OnStylus(WPARAM w) {
  Watcher.StylusOut = static_cast<BYTE>(w);
  if (Watcher.StylusOut) {
    if (Watcher.StylusOutUnlock) DelayUnlock();
  } else if (Watcher.StylusOutUnlock && Watcher.StylusInLock) {
    LockNow();
  }
}

void OnChangeReminder() {
  int n = CountReminders();
  Watcher.ReminderCount = n;
  if (n != 0) {
    if (Watcher.LockNotification) {
      if (Watcher.Locked && !IsCallActive()) PostToSlide(WM_ShowNotification, static_cast<WPARAM>(n));
    } else {
      Watcher.ReminderTick = GetTickCount();
    }
  }
  if (n != Watcher.LastReminderCount) {
    PostToSlide(WM_CHANGE_REMINDER, static_cast<WPARAM>(n));
    Watcher.LastReminderCount = n;
  }
  if (Watcher.DebugOn)
    LogPrintf(u"Change_Reminder %d(%d) LCD=%d", n, static_cast<int>(Watcher.ReminderTick.load()),
              static_cast<int>(Watcher.DisplayOff.load()));
}

}  // namespace

void BroadcastState(UINT msg, WPARAM wParam) {
  PostToSlide(msg, wParam);
  PostToClients(msg, wParam, 0);
}

void PostAndRepeatLock(UINT msg, WPARAM count) {
  PostToSlide(msg, count);
  if (!Watcher.LockNotification || Watcher.DisplayOff || !Watcher.Locked) return;
  if (Watcher.DebugOn) LogPrintf(u"Post & Repeat Lock %d", Signed(count));
  if (count != 0 && !Watcher.Talking) PostToSlide(WM_RepeatLock, 0);
}

void PostAllCounters() {
  PostToSlide(WM_CHANGE_TASKSACTIVE, static_cast<WPARAM>(Watcher.TasksCount.load()));
  PostToSlide(WM_CHANGE_PHONEMISSEDCALLS, static_cast<WPARAM>(Watcher.MissedCallCount.load()));
  PostToSlide(WM_CHANGE_MESSAGINGSMSUNREAD, static_cast<WPARAM>(Watcher.SmsUnread.load()));
  const struct {
    UINT msg;
    int32_t count;
  } kSigned[] = {
      {WM_CHANGE_MESSAGINGMMSUNREAD, Watcher.MmsUnread},
      {WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, Watcher.VoiceMailUnread},
      {WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, Watcher.EmailUnread},
  };
  for (const auto& c : kSigned)
    if (c.count >= 0) PostToSlide(c.msg, static_cast<WPARAM>(c.count));
  PostToSlide(WM_CHANGE_FLEXMAILUNREAD, static_cast<WPARAM>(Watcher.FlexMailUnread.load()));
  PostToSlide(WM_CHANGE_WLMUNREAD, static_cast<WPARAM>(Watcher.ImUnread.load()));
  PostToSlide(WM_CHANGE_REMINDER, static_cast<WPARAM>(Watcher.ReminderCount.load()));
  PostToSlide(WM_ChangeActiveSync, Watcher.Syncing);
  if (FindWindowW(kFenuWindowName, nullptr)) {
    PostToSlide(WM_ChangeFenuTitle, 0);
    PostToSlide(WM_ChangeFenuAlbum, 0);
    PostToSlide(WM_ChangeFenuStatus, static_cast<WPARAM>(Watcher.FenuStatus.load()));
  }
  PostToSlide(WM_ChangeFenuVolume, static_cast<WPARAM>(Watcher.FenuVolume.load()));
}

void OnRecountReminders() {
  if (HWND own = Watcher.OwnWindow) {
    KillTimer(own, WM_RecountReminders);
    PostMessageW(own, WM_CHANGE_REMINDER, 0, 0);
  }
}

bool HandleStateMessage(UINT msg, WPARAM w) {
  switch (msg) {
    case WM_ChangeSignalStrength:
    case WM_CHANGE_SN_PHONEOPERATORNAME:
    case WM_CHANGE_SN_PHONERINGER:
    case WM_CHANGE_SN_WIFI:
      BroadcastState(msg, w);
      return true;
    case WM_CHANGE_PHONEMISSEDCALLS: OnMissedCalls(w); return true;
    case WM_CHANGE_MESSAGINGSMSUNREAD:
      NewMessageRule(msg, w, &Watcher.SmsUnread, Watcher.ShowSMSPreview, 0);
      return true;
    case WM_CHANGE_MESSAGINGMMSUNREAD:
      NewMessageRule(msg, w, &Watcher.MmsUnread, Watcher.ShowMMSPreview, 1);
      return true;
    case WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD: OnVoiceMail(w); return true;
    case WM_CHANGE_MESSAGINGTOTALEMAILUNREAD: OnEmail(w); return true;
    case WM_AppointmentsChanged: Arm(WM_RefreshAppointments, kAppointmentsChangedMs); return true;
    case WM_ChangeNextAlarm:
    case WM_WallpaperChanged:
    case WM_ChangeFenuTitle:
    case WM_ChangeFenuAlbum:
    case WM_ChangeFenuStatus:
    case WM_ChangeFenuVolume:
    case WM_ChangeUserWeather:
    case WM_ChangeOwnerInfo:
      PostToSlide(msg, w);
      return true;
    case WM_CHANGE_SN_BLUETOOTH:
      Watcher.BluetoothOn = static_cast<BYTE>(w & 1);
      BroadcastState(msg, w);
      return true;
    case WM_RequestState: PostAllCounters(); return true;
    case WM_CHANGE_BT_HEADPHONE: OnHeadphoneProfiles(w); return true;
    case WM_CHANGE_CONNECTIONSCOUNT:
      Watcher.ConnectionsCount = static_cast<DWORD>(w);
      BroadcastState(msg, w);
      return true;
    case WM_CHANGE_BT_MSHEADPHONE: OnBluetoothHeadset(w); return true;
    case WM_CHANGE_FLEXMAILUNREAD:
      Watcher.FlexMailUnread = SumFlexMailUnread();
      PostToSlide(msg, static_cast<WPARAM>(Watcher.FlexMailUnread.load()));
      return true;
    case WM_CHANGE_WLMUNREAD:
      Watcher.ImUnread = Signed(w);
      PostToSlide(msg, w);
      return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED:
      Watcher.CellLevel = CellularConnectionLevel(static_cast<DWORD>(w));
      BroadcastState(msg, Watcher.CellLevel);
      return true;
    case WM_ChangeActiveSync:
      Watcher.Syncing = static_cast<BYTE>(w);
      PostToSlide(msg, w);
      return true;
    case WM_DeviceLockChanged:
      Watcher.DeviceLockStatus = static_cast<BYTE>(w);
      if (Watcher.DebugOn) LogPrintf(u"DLStatus %d", static_cast<int>(Watcher.DeviceLockStatus.load()));
      return true;
    case WM_StylusChanged: OnStylus(w); return true;
    case WM_CallerPropName:
      if (Watcher.Incoming && !Watcher.UnknownCaller && !Watcher.PropNameSent) {
        Watcher.PropNameSent = 1;
        PostToSlide(msg, w);
      }
      return true;
    case WM_CHANGE_HEADPHONE:
      if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_HEADPHONE %d", Signed(w));
      BroadcastState(msg, w);
      HeadphoneRule(w != 0);
      return true;
    case WM_BtHeadsetChanged: BroadcastState(WM_CHANGE_BT_MSHEADPHONE, w & kBluetoothHeadsetBits); return true;
    case WM_CHANGE_REMINDER: OnChangeReminder(); return true;
    case WM_CallerName:
      if (Watcher.Incoming && Watcher.UnknownCaller) PostToSlide(msg, w);
      return true;
    case WM_ReminderActive: Arm(WM_RecountReminders, kRecountRemindersMs); return true;
    default: return false;
  }
}
