// The state relays, Kelo's state request and the headphone rule.
#include "watcher/state_relays.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/windows/window.h"
#include "watcher/fenu_control.h"
#include "watcher/slide_access.h"
#include "watcher/state_broadcast.h"
#include "watcher/watcher_state.h"

namespace {

// Keeps the phone's state values in `Watcher` and hands them on, through BroadcastState to Kelo
// and the clients or through PostToSlide to Kelo alone. Handlers that keep a value store it before
// they post. OnRequestState later sends the kept counters again from memory, without reading the
// registry. Three of the headphone handlers broadcast first and then let HeadphoneRule start or
// close the music player.
int32_t Signed(WPARAM value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
// The step through uint32_t keeps a negative count from being sign-extended in a wider WPARAM: -1
// travels as 0xFFFFFFFF, which Signed turns back into -1.
WPARAM Count(const WatcherCount& count) { return static_cast<WPARAM>(static_cast<uint32_t>(count.load())); }

// Headphones came: the music player starts with `HPstartFenu`; they went: it closes with
// `HPcloseFenu`.
void HeadphoneRule(bool connected) {
  // Runs at each headphone message, not just at a transition, so a repeated nonzero value calls
  // WakeFenu again.
  if (connected) {
    if (Watcher.HPstartFenu) WakeFenu();
  } else if (Watcher.HPcloseFenu) {
    CloseFenu();
  }
}

}  // namespace

void OnStateBroadcast(UINT msg, WPARAM value) { BroadcastState(msg, value); }

void OnForwardedState(UINT msg, WPARAM value) { PostToSlide(msg, value); }

void OnMissedCalls(WPARAM count) {
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_PHONEMISSEDCALLS %d", Signed(count));
  Watcher.MissedCallCount = Signed(count);
  PostToSlide(WM_CHANGE_PHONEMISSEDCALLS, count);
  // Posted after the count, so that Kelo is told the new number before it is asked to repeat the
  // lock screen.
  if (count != 0 && Watcher.Locked && !Watcher.Talking) PostToSlide(WM_RepeatLock, 0);
}

void OnBluetoothChanged(WPARAM value) {
  Watcher.BluetoothOn = static_cast<BYTE>(value & 1);
  // Only bit 0 is kept, but receivers get the value with all its bits.
  BroadcastState(WM_CHANGE_SN_BLUETOOTH, value);
}

void OnConnectionsCount(WPARAM count) {
  Watcher.ConnectionsCount = static_cast<DWORD>(count);
  BroadcastState(WM_CHANGE_CONNECTIONSCOUNT, count);
}

// Scans downwards, so the highest bit wins: 0x28 has bits 5 and 3 set and gives 6. Higher bits are
// not looked at, so 0x80 gives 0.
BYTE CellularConnectionLevel(DWORD value) {
  for (int bit = 6; bit >= 0; --bit)
    if (value & (1u << bit)) return static_cast<BYTE>(bit + 1);
  return 0;
}

void OnCellSystemConnected(WPARAM value) {
  Watcher.CellLevel = CellularConnectionLevel(static_cast<DWORD>(value));
  // Receivers get the level, not the raw bits.
  BroadcastState(WM_CHANGE_CELLSYSTEMCONNECTED, Watcher.CellLevel.load());
}

void OnActiveSync(WPARAM value) {
  Watcher.Syncing = static_cast<BYTE>(value);
  PostToSlide(WM_ChangeActiveSync, value);
}

// Nothing is posted; OnOffering reads the kept byte and hides Kelo's window when it is nonzero.
void OnDeviceLockChanged(WPARAM value) {
  Watcher.DeviceLockStatus = static_cast<BYTE>(value & 0xFF);
  if (Watcher.DebugOn) LogPrintf(u"DLStatus %d", static_cast<int>(Watcher.DeviceLockStatus.load()));
}

void OnMessengerUnread(WPARAM count) {
  Watcher.ImUnread = Signed(count);
  PostToSlide(WM_CHANGE_WLMUNREAD, count);
}

// `PropNameSent` is the latch that lets one message through. Callers marked unknown by OnCallInfo
// are left to OnCallerName.
void OnCallerPropName(WPARAM value) {
  if (!Watcher.Incoming || Watcher.UnknownCaller || Watcher.PropNameSent) return;
  Watcher.PropNameSent = 1;
  PostToSlide(WM_CallerPropName, value);
}

void OnCallerName(WPARAM value) {
  if (Watcher.Incoming && Watcher.UnknownCaller) PostToSlide(WM_CallerName, value);
}

void OnRequestState() {
  PostToSlide(WM_CHANGE_TASKSACTIVE, Count(Watcher.TasksCount));
  PostToSlide(WM_CHANGE_PHONEMISSEDCALLS, Count(Watcher.MissedCallCount));
  PostToSlide(WM_CHANGE_MESSAGINGSMSUNREAD, Count(Watcher.SmsUnread));
  if (Watcher.MmsUnread >= 0) PostToSlide(WM_CHANGE_MESSAGINGMMSUNREAD, Count(Watcher.MmsUnread));
  if (Watcher.VoiceMailUnread >= 0)
    PostToSlide(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, Count(Watcher.VoiceMailUnread));
  if (Watcher.EmailUnread >= 0) PostToSlide(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, Count(Watcher.EmailUnread));
  PostToSlide(WM_CHANGE_FLEXMAILUNREAD, Count(Watcher.FlexMailUnread));
  PostToSlide(WM_CHANGE_WLMUNREAD, Count(Watcher.ImUnread));
  PostToSlide(WM_CHANGE_REMINDER, Count(Watcher.ReminderCount));
  PostToSlide(WM_ChangeActiveSync, Watcher.Syncing.load());
  // Class and title must both match. The volume below is sent whether or not the player's window
  // exists.
  if (FindWindowW(kFenuWindowName, kFenuWindowName)) {
    PostToSlide(WM_ChangeFenuTitle, 0);
    PostToSlide(WM_ChangeFenuAlbum, 0);
    PostToSlide(WM_ChangeFenuStatus, Count(Watcher.FenuStatus));
  }
  PostToSlide(WM_ChangeFenuVolume, Count(Watcher.FenuVolume));
}

void OnBtHeadphone(WPARAM mask) {
  // Leaves 0, 1, 8 or 9. With bit 8 set (8 or 9) the change goes out as WM_CHANGE_BT_MSHEADPHONE
  // 4, otherwise as 0 or 1 under its own message.
  WPARAM v = mask & 9;
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_BT_HEADPHONE %d", static_cast<int>(v));
  if (v > 7)
    BroadcastState(WM_CHANGE_BT_MSHEADPHONE, 4);
  else
    BroadcastState(WM_CHANGE_BT_HEADPHONE, v);
  HeadphoneRule(v != 0);
}

// Both Bluetooth headset messages pass on the two headset bits together (4 stereo, 0x10
// hands-free), so that one headset going does not clear the icon while the other is still
// connected.
constexpr WPARAM kBluetoothHeadsetBits = 0x14;

void OnBtMsHeadphone(WPARAM value) {
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_BT_MSHEADPHONE %d", static_cast<int>(value));
  BroadcastState(WM_CHANGE_BT_MSHEADPHONE, value & kBluetoothHeadsetBits);
  // Only the stereo bit drives the player: 0x10 alone is broadcast but counts as no headphones.
  HeadphoneRule((value & 4) != 0);
}

void OnHeadphone(WPARAM value) {
  if (Watcher.DebugOn) LogPrintf(u"WM_CHANGE_HEADPHONE %d", static_cast<int>(value));
  BroadcastState(WM_CHANGE_HEADPHONE, value);
  HeadphoneRule(value != 0);
}

// Leaves the player alone, since HeadphoneRule is not called here.
void OnBtHeadsetChanged(WPARAM value) { BroadcastState(WM_CHANGE_BT_MSHEADPHONE, value & kBluetoothHeadsetBits); }
