// RegisterStateNotifications and the table of state notification slots.
#include "watcher/state_notifications.h"

#include <iterator>

#include "library/log_file.h"
#include "library/service_checks.h"
#include "messages/message_numbers.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_notify.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"
#include "watcher/watcher_state.h"

namespace {

// Which setting a slot depends on.
enum class SlotWhen { Always, StylusAvailable, ShowTask, ShowAppointment, CallerID };
// The root of a slot: fixed, or the SMS count's (HKLM with `KoreanSMSpatch`).
enum class SlotRoot { CurrentUser, LocalMachine, SmsCount };

// One row ties a registry value to the message its change posts to the watcher window. `slot`
// indexes g_slots, where RegisterSlot stores the handle, so it must be unique, below
// kNotificationSlots and outside 26 to 35, which the FlexMail storages take.
struct StateSlot {
  int slot;
  SlotRoot root;
  const char16_t* key;
  const char16_t* value;  // null: the tasks' value as `ShowTask` names it
  DWORD mask;             // 0: every change; else only a change of these bits
  UINT message;
  SlotWhen when;
};

// Shared by the slot 2 row and the direct read in ReregisterSmsNotification, so the watched value
// and the value read stay the same one.
constexpr const char16_t* kSmsUnreadKey = u"System\\State\\Messages\\SMS\\Unread";
// Serves as index into g_slots and also into kSlotsBeforeFlexMail, so the row of slot 2 must stay
// the third of that table.
constexpr int kSmsSlot = 2;
constexpr int kFenuAlbumSlot = 21;
// Given both as the idle time and as the longest delay: a burst of album changes is gathered, yet
// reported after half a second at the latest.
constexpr DWORD kAlbumBatchMs = 500;

using R = SlotRoot;
using W = SlotWhen;
// Position equals slot number in this part. The hardware value "Bluetooth" is watched by three
// rows with different masks (0x10, 0x1 and 0x4), so that each bit reports under its own message.
constexpr StateSlot kSlotsBeforeFlexMail[] = {
    {0, R::LocalMachine, u"System\\State\\Phone", u"Signal Strength Raw", 0, WM_ChangeSignalStrength, W::Always},
    {1, R::CurrentUser, u"System\\State\\Phone", u"Missed Call Count", 0, WM_CHANGE_PHONEMISSEDCALLS, W::Always},
    {2, R::SmsCount, kSmsUnreadKey, u"Count", 0, WM_CHANGE_MESSAGINGSMSUNREAD, W::Always},
    {3, R::CurrentUser, u"System\\State\\Messages\\MMS\\Unread", u"Count", 0, WM_CHANGE_MESSAGINGMMSUNREAD, W::Always},
    {4, R::CurrentUser, u"System\\State\\Messages\\VMail\\Total\\Unread", u"Count", 0,
     WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, W::Always},
    {5, R::CurrentUser, u"System\\State\\Messages\\TotalEmail\\Unread", u"Count", 0,
     WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, W::Always},
    {6, R::CurrentUser, u"ControlPanel\\Keybd", u"StylusOutStatus", 0, WM_StylusChanged, W::StylusAvailable},
    {7, R::LocalMachine, u"Services\\Windows Live\\Plugins\\Messaging\\IMCall", u"UnreadCount", 0, WM_CHANGE_WLMUNREAD,
     W::Always},
    {8, R::LocalMachine, u"System\\State\\Hardware", u"Bluetooth", 0x10, WM_BtHeadsetChanged, W::Always},
    {9, R::LocalMachine, u"System\\State\\Phone", u"Cellular System Connected", 0, WM_CHANGE_CELLSYSTEMCONNECTED,
     W::Always},
    {10, R::LocalMachine, u"System\\State\\Phone", u"Current Operator Name", 0, WM_CHANGE_SN_PHONEOPERATORNAME,
     W::Always},
    {11, R::CurrentUser, u"System\\State\\Shell\\Alarms", u"Next", 0, WM_ChangeNextAlarm, W::Always},
    {12, R::LocalMachine, u"System\\State\\Phone", u"Status", 0x10, WM_CHANGE_SN_PHONEOPERATORNAME, W::Always},
    {13, R::CurrentUser, u"System\\State\\Tasks", nullptr, 0, WM_CHANGE_TASKSACTIVE, W::ShowTask},
    {14, R::LocalMachine, u"System\\State\\Hardware", u"Headset", 0, WM_CHANGE_HEADPHONE, W::Always},
    {15, R::CurrentUser, u"ControlPanel\\Notifications\\ShellOverrides", u"Mode", 0, WM_CHANGE_SN_PHONERINGER,
     W::Always},
    {16, R::LocalMachine, u"System\\State\\Hardware", u"Bluetooth", 0x1, WM_CHANGE_SN_BLUETOOTH, W::Always},
    {17, R::LocalMachine, u"System\\State\\Hardware", u"Wifi", 0x2, WM_CHANGE_SN_WIFI, W::Always},
    {18, R::LocalMachine, u"SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode", u"ActiveProfileMask", 0x9,
     WM_CHANGE_BT_HEADPHONE, W::Always},
    {19, R::LocalMachine, u"System\\State\\Connections", u"Count", 0, WM_CHANGE_CONNECTIONSCOUNT, W::Always},
    {20, R::CurrentUser, u"Software\\Dovra\\Fenu", u"CurrentTitle", 0, WM_ChangeFenuTitle, W::Always},
    {21, R::CurrentUser, u"Software\\Dovra\\Fenu", u"CurrentAlbum", 0, WM_ChangeFenuAlbum, W::Always},
    {22, R::CurrentUser, u"Software\\Dovra\\Fenu", u"Status", 0, WM_ChangeFenuStatus, W::Always},
    {23, R::CurrentUser, u"Software\\Dovra\\Fenu", u"MusicVolume", 0, WM_ChangeFenuVolume, W::Always},
    {24, R::CurrentUser, u"Software\\Dovra\\Kelo", u"UserWeather", 0, WM_ChangeUserWeather, W::Always},
    {25, R::LocalMachine, u"System\\State\\Hardware", u"Bluetooth", 0x4, WM_CHANGE_BT_MSHEADPHONE, W::Always},
};
// Slot 36 is never registered.
constexpr StateSlot kSlotsAfterFlexMail[] = {
    {37, R::LocalMachine, u"System\\State", u"Lock", 0, WM_DeviceLockChanged, W::Always},
    {38, R::CurrentUser, u"Software\\Dovra\\Kelo", u"Wallpaper", 0, WM_WallpaperChanged, W::Always},
    {39, R::CurrentUser, u"Software\\Dovra\\Kelo", u"WallpaperL", 0, WM_WallpaperChanged, W::Always},
    {40, R::CurrentUser, u"System\\State\\Shell\\Reminders", u"Active", 0, WM_ReminderActive, W::Always},
    {41, R::CurrentUser, u"System\\State\\Appointments", u"Current", 0, WM_AppointmentsChanged, W::ShowAppointment},
    {42, R::CurrentUser, u"System\\State\\Appointments\\HomeScreen", u"Subject", 0, WM_AppointmentsChanged,
     W::ShowAppointment},
    {43, R::CurrentUser, u"ControlPanel\\Owner", u"Name", 0, WM_ChangeOwnerInfo, W::Always},
    {44, R::CurrentUser, u"ControlPanel\\Owner", u"Telephone", 0, WM_ChangeOwnerInfo, W::Always},
    {45, R::LocalMachine, u"System\\State\\ActiveSync", u"Synchronizing", 0, WM_ChangeActiveSync, W::Always},
    {46, R::LocalMachine, u"System\\State\\Phone", u"Incoming Caller Name", 0, WM_CallerName, W::CallerID},
    {47, R::LocalMachine, u"System\\State\\Phone", u"Incoming Caller PropName", 0, WM_CallerPropName, W::CallerID},
};

// The registrations, one per slot; only the window thread touches them.
HREGNOTIFY g_slots[kNotificationSlots] = {};

// Reads the setting at each call, so a changed `KoreanSMSpatch` takes effect at the next
// registration or count read.
HKEY SmsRoot() { return Watcher.KoreanSMSpatch ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

HKEY RootOf(SlotRoot root) {
  switch (root) {
    case SlotRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case SlotRoot::SmsCount: return SmsRoot();
    case SlotRoot::CurrentUser: break;
  }
  return HKEY_CURRENT_USER;
}

// Asked only while the tables are being registered: a setting changed later adds or removes no
// slot until RegisterStateNotifications runs again. With `ShowTask` 0 or 3, for example, slot 13
// stays empty.
bool SlotWanted(SlotWhen when) {
  switch (when) {
    case SlotWhen::StylusAvailable: return StylusStatusAvailable() != 0;
    case SlotWhen::ShowTask: return Watcher.ShowTask == 1 || Watcher.ShowTask == 2;
    case SlotWhen::ShowAppointment: return Watcher.ShowAppointment != 0;
    case SlotWhen::CallerID: return Watcher.CallerID != 0;
    case SlotWhen::Always: break;
  }
  return true;
}

// Overwrites g_slots[s.slot] without closing what was there, so the caller must have closed and
// emptied the slot first, or the old registration can no longer be closed.
HRESULT RegisterSlot(const StateSlot& s) {
  // Only the tasks row has a null value: `ShowTask` 2 watches "Due Today", 1 watches "Active".
  const char16_t* value = s.value ? s.value : (Watcher.ShowTask == 2 ? u"Due Today" : u"Active");
  // The mask limits which bits count as a change. When "Bluetooth" goes from 0x1 to 0x11, only bit
  // 0x10 differs, so slot 8 reports while slots 16 and 25 stay quiet.
  NOTIFICATIONCONDITION condition{REG_CT_ANYCHANGE, s.mask, 0};
  // A mask of 0 is turned into a null condition, which reports every change of the value.
  return RegistryNotifyWindow(RootOf(s.root), s.key, value, Watcher.OwnWindow, s.message, 0,
                              s.mask ? &condition : nullptr, &g_slots[s.slot]);
}

// Registers the wanted slots of a part of the table; false (with the result) at the first failure.
bool RegisterSlots(const StateSlot* begin, const StateSlot* end, HRESULT* last) {
  for (const StateSlot* s = begin; s != end; ++s) {
    // A skipped row leaves `*last` as it was, so a setting that is off does not count as a
    // failure.
    if (!SlotWanted(s->when)) continue;
    *last = RegisterSlot(*s);
    // Rows registered before the failing one keep their registrations; nothing is rolled back.
    if (FAILED(*last)) {
      LogPrintf(u"ERROR: can't register SNAPI %d", s->slot);
      return false;
    }
    // Batching is applied to the handle just obtained, so it has to follow the registration. Its
    // result is not looked at and does not stop the table.
    if (s->slot == kFenuAlbumSlot) RegistryBatchNotification(g_slots[s->slot], kAlbumBatchMs, kAlbumBatchMs);
  }
  return true;
}

}  // namespace

// Closing everything first lets this run again at any time without leaking handles or registering
// a value twice. A failure in the first table skips both later parts, whereas a FlexMail failure
// neither reaches `last` nor holds back the second table.
HRESULT RegisterStateNotifications() {
  // Read once, so that the start and finish lines are logged both or not at all.
  bool debug = Watcher.DebugOn;
  if (debug) LogPrintf(u"Register SNAPI");
  CloseStateNotifications();
  HRESULT last = S_OK;
  if (RegisterSlots(std::begin(kSlotsBeforeFlexMail), std::end(kSlotsBeforeFlexMail), &last)) {
    // Without the FlexMail key this registers nothing and returns 0, and the slots from 37 still
    // follow.
    RegisterFlexMailNotifications(kFirstFlexMailSlot);
    RegisterSlots(std::begin(kSlotsAfterFlexMail), std::end(kSlotsAfterFlexMail), &last);
  }
  if (debug) LogPrintf(u"Finsih Register SNAPI %d", static_cast<int>(last));
  return last;
}

// Iterates by reference so that the table entries themselves are cleared; a second call then finds
// nothing left to close.
void CloseStateNotifications() {
  for (HREGNOTIFY& slot : g_slots) {
    if (slot) RegistryCloseNotification(slot);
    slot = nullptr;
  }
}

// The storage's enumeration index is added to `firstSlot`: three storages from 26 fill slots 26,
// 27 and 28 and give 3. The slots must be empty beforehand, since handles are written over them.
int RegisterFlexMailNotifications(int firstSlot) {
  HKEY storages = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kFlexMailStoragesKey, 0, KEY_READ, &storages) != ERROR_SUCCESS) return 0;
  int count = 0;
  // Two limits apply: from 26 the ten storages end at slot 35, while a `firstSlot` of 40 would
  // leave room for only eight, up to 47.
  for (; count < kFlexMailStorages && firstSlot + count < kNotificationSlots; ++count) {
    WCHAR name[MAX_PATH] = {};
    // Set anew in each pass, because RegEnumKeyExW takes the buffer size here and overwrites it
    // with the length of the name found.
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(storages, static_cast<DWORD>(count), name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    if (Watcher.DebugOn) LogPrintf(u"Found FM %d Path:%s", count, name);
    // The key is 29 characters, the separator one and a name at most 259, so 290 units with the
    // terminator fit into the 520.
    WCHAR path[2 * MAX_PATH] = {};
    swprintf(path, u"%s\\%s", kFlexMailStoragesKey, name);
    // All storages share one message, so its number does not tell which storage changed. On
    // failure the loop ends before `count` grows, leaving the failed storage out of the result.
    if (FAILED(RegistryNotifyWindow(HKEY_CURRENT_USER, path, u"TotalUnreadMessages", Watcher.OwnWindow,
                                    WM_CHANGE_FLEXMAILUNREAD, 0, nullptr, &g_slots[firstSlot + count])))
      break;
  }
  RegCloseKey(storages);
  return count;
}

// The old registration may watch the other root, so it is closed before the slot is filled again.
void ReregisterSmsNotification() {
  if (g_slots[kSmsSlot]) RegistryCloseNotification(g_slots[kSmsSlot]);
  g_slots[kSmsSlot] = nullptr;
  // Registered before the count is read, so that a change falling between the two steps is still
  // reported. The result is ignored: the count is read even if the slot stays empty.
  RegisterSlot(kSlotsBeforeFlexMail[kSmsSlot]);
  DWORD count = 0;
  RegistryGetDWORD(SmsRoot(), kSmsUnreadKey, u"Count", &count);
  Watcher.SmsUnread = static_cast<int32_t>(count);
}

// The range is tested before the table is touched, so -1 or 48 gives false.
bool StateSlotRegistered(int slot) { return slot >= 0 && slot < kNotificationSlots && g_slots[slot] != nullptr; }
