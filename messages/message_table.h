// The message table of the four programs and the outside windows they post to: one row per
// message and receiver with its name, its number, the senders it accepts and its handle
// check. Every receiver hands its rows to the one accept function (library/message_accept.h)
// and carries out only its own handle checks; a number without a row at a receiver is none
// of the receiver's business and goes on to the default window procedure unchecked. The
// standard window messages of input, life cycle and focus are taken only from where they
// belong (standard_messages.h); a row for WM_SETFOCUS or WM_ACTIVATE adds the other
// programs that may send it. Log lines take a message's name from its row.
//
// Messages are posted unless the protocol says "sent"; arguments not named are 0. The
// numbers are written in message_numbers.h only.
#pragma once

#include <cstddef>
#include <iterator>

#include "messages/message_numbers.h"
#include "messages/message_senders.h"
#include "messages/standard_messages.h"
#include "messages/program_names.h"
#include "platform/text/utf.h"
#include "platform/windows/window.h"

struct MessageRow {
  UINT number;
  const char16_t* name;
  SenderSet senders;
  HandleCheck check;
};

// A row whose name is the constant's own.
#define KELO_MESSAGE_ROW(constant, senders, check) \
  MessageRow { constant, u"" #constant, senders, HandleCheck::check }

// ---- to the watcher (its window procedure handles them or passes them on) ----
inline constexpr MessageRow kWatcherMessages[] = {
    // The settings program restarting the watcher, a second watcher, Kelo (a missing skin
    // image, an installation outside the program folder) and the phone.
    KELO_MESSAGE_ROW(WM_CLOSE, kFromSettings | kFromPexo2 | kFromKelo | kFromPlatform, None),
    // The screen's turn comes from the phone; with `UnlockOnRotate` it unlocks.
    KELO_MESSAGE_ROW(WM_SETTINGCHANGE, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_RefreshSlideWnd, kFromAnybody, None),
    KELO_MESSAGE_ROW(WM_OffDisplay, kFromKelo | kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_BroadcastBattery, kFromKelo, None),
    // Nobody sends WM_PowerOff to the watcher (it goes to Kelo).
    KELO_MESSAGE_ROW(WM_PowerOff, kFromNobody, None),
    KELO_MESSAGE_ROW(WM_PhoneKey, kFromKelo | kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_SuspendRequest, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_CheckCaller, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_ChangeSignalStrength, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_PHONEMISSEDCALLS, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGSMSUNREAD, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGMMSUNREAD, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_AppointmentsChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CallStateChanged, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_IncomingChanged, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeNextAlarm, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_Unlocked, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_Locked, kFromKelo | kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_DialingChanged, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_TASKSACTIVE, kFromPlatform | kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_PhoneDialogKey, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_RequestState, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_QueryBattery, kFromSettings | kFromChooser, SendersOwnWindow),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_BatteryToViewer, kFromAnybody, None),
    KELO_MESSAGE_ROW(WM_StopWallpaperTimer, kFromAnybody, None),
    KELO_MESSAGE_ROW(WM_WallpaperChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_RefreshSetting, kFromAnybody, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuTitle, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuAlbum, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuStatus, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuVolume, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeUserWeather, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_RegisterClient, kFromSettings | kFromChooser, SendersOwnWindow),
    KELO_MESSAGE_ROW(WM_UnregisterClient, kFromSettings | kFromChooser, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_FLEXMAILUNREAD, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_WLMUNREAD, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_VolumeControl, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_Vibrate, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeActiveSync, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_DeviceLockChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ChangeOwnerInfo, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_StylusChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_UnhideTaskBar, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_CallerPropName, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_BtHeadsetChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_REMINDER, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CallerName, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ReminderActive, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_OpenMessage, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_PlayDtmf, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_EmergencyPad, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_DialNumber, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_ShutDown, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_DeviceOff, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_ADD_SLEEPTIMER, kFromSettings, None),
    KELO_MESSAGE_ROW(WM_MarkReadMessage, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_PimItemCreated, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_PimItemDeleted, kFromPlatform, None),
    // Kelo asks for an export of the appointments with the store's own "changed" number.
    KELO_MESSAGE_ROW(WM_PimItemChanged, kFromPlatform | kFromKelo, None),
};

// ---- to the lock screen ----
// Almost every private message comes from the watcher. Kelo posts WM_LockNow,
// WM_ShowNotification and WM_ShowMessage to itself, its weather thread posts
// WM_WeatherReady, and a second Kelo forwards WM_VolumeControl, WM_ShutDown and WM_LockNow.
// The two messages that carry the phone's dialog in wParam have it checked.
inline constexpr MessageRow kLockMessages[] = {
    // The watcher (also a second one), the settings program, Kelo and the phone itself.
    KELO_MESSAGE_ROW(WM_CLOSE, kFromPexo2 | kFromSettings | kFromKelo | kFromPlatform, None),
    // The phone's focus and activation; the watcher's wake (its private wParam values) and a
    // second Kelo's.
    KELO_MESSAGE_ROW(WM_SETFOCUS, kFromPlatform | kFromKelo | kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ACTIVATE, kFromPlatform | kFromKelo | kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_WeatherReady, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_UpdateBattery, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_PowerOff, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_EndCaller, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeSignalStrength, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_PHONEMISSEDCALLS, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGSMSUNREAD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGMMSUNREAD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CallStateChanged, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeNextAlarm, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_StopAllTimer, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_Unlocked, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_DialingChanged, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_TASKSACTIVE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_RunCaller, kFromPexo2, PhoneDialogWhenOutgoing),
    KELO_MESSAGE_ROW(WM_UpdateLastCall, kFromPexo2, PhoneDialog),
    KELO_MESSAGE_ROW(WM_NextWallpaper, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_WallpaperChanged, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuTitle, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuAlbum, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuStatus, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeFenuVolume, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeUserWeather, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_LockNow, kFromPexo2 | kFromKelo, None),
    KELO_MESSAGE_ROW(WM_CHANGE_FLEXMAILUNREAD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_WLMUNREAD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_VolumeControl, kFromPexo2 | kFromKelo, None),
    KELO_MESSAGE_ROW(WM_TalkingFlag, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_DialingFlag, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeActiveSync, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeOwnerInfo, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_UPDATEAPPOINTMENT, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_LockConfirmed, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_BACKLIGHT_OFF, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ResetLockScreen, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CallerPropName, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_PowerButtonEndCall, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CallEndedLocked, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_REMINDER, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_LOCK_PASSWORD, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ShowNotification, kFromPexo2 | kFromKelo, None),
    KELO_MESSAGE_ROW(WM_ShowMessage, kFromPexo2 | kFromKelo, None),
    KELO_MESSAGE_ROW(WM_CallerName, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_RepeatLock, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CallDisconnected, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_LineBusy, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ShutDown, kFromPexo2 | kFromKelo, None),
};

// ---- to the settings program: the watcher's battery answer and broadcasts, its own
// registry notifications and the chooser's answers ----
inline constexpr MessageRow kSettingsMessages[] = {
    KELO_MESSAGE_ROW(WM_UpdateBattery, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeSignalStrength, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_LockSoundChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_UnlockSoundChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_WallpaperSettingChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_WallpaperLSettingChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_UnlockRunExeChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_ExceptionChosen, kFromChooser, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ThemeChosen, kFromChooser, None),
};

// ---- to the chooser ----
inline constexpr MessageRow kChooserMessages[] = {
    // The settings program closes the chooser when it leaves; the phone and the chooser itself.
    KELO_MESSAGE_ROW(WM_CLOSE, kFromSettings | kFromChooser | kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_NavWheel, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_UpdateBattery, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChangeSignalStrength, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_GSensorChanged, kFromPlatform, None),
    KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_ChooseItem, kFromSettings, None),
    KELO_MESSAGE_ROW(WM_FILECHANGEINFO, kFromPlatform, None),
};

// ---- to the outside windows the system posts to ----
inline constexpr MessageRow kPhoneProgramMessages[] = {
    KELO_MESSAGE_ROW(WM_DialerKey, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_DialerShowHistory, kFromKelo, None),
};
inline constexpr MessageRow kViewerMessages[] = {KELO_MESSAGE_ROW(WM_UpdateBattery, kFromPexo2, None)};
// The music player: brought forward after an unlock, paused and closed by the watcher.
inline constexpr MessageRow kMusicPlayerMessages[] = {
    KELO_MESSAGE_ROW(WM_SETFOCUS, kFromKelo, None),
    KELO_MESSAGE_ROW(WM_COMMAND, kFromPexo2, None),
    KELO_MESSAGE_ROW(WM_CLOSE, kFromPexo2, None),
};

#undef KELO_MESSAGE_ROW

// One receiver's rows.
struct MessageTable {
  const char16_t* receiver;  // its window class
  SenderKind owner;          // the program whose window it is (Other for an outside window)
  const MessageRow* rows;
  size_t count;
};

template <size_t N>
constexpr MessageTable MakeMessageTable(const char16_t* receiver, SenderKind owner, const MessageRow (&rows)[N]) {
  return MessageTable{receiver, owner, rows, N};
}

inline constexpr MessageTable kWatcherTable =
    MakeMessageTable(kWatcherWindowName, SenderKind::Pexo2, kWatcherMessages);
inline constexpr MessageTable kLockTable = MakeMessageTable(kLockWindowName, SenderKind::Kelo, kLockMessages);
inline constexpr MessageTable kSettingsTable =
    MakeMessageTable(kSettingsWindowName, SenderKind::KeloSettings, kSettingsMessages);
inline constexpr MessageTable kChooserTable = MakeMessageTable(kChooserWindowName, SenderKind::KeloC, kChooserMessages);
inline constexpr MessageTable kPhoneProgramTable =
    MakeMessageTable(kPhoneProgramWindowName, SenderKind::Other, kPhoneProgramMessages);
inline constexpr MessageTable kViewerTable = MakeMessageTable(kViewerWindowName, SenderKind::Other, kViewerMessages);
inline constexpr MessageTable kMusicPlayerTable =
    MakeMessageTable(kFenuWindowName, SenderKind::Other, kMusicPlayerMessages);

namespace message_tables {

constexpr bool NumbersDiffer(const MessageTable& table) {
  for (size_t i = 0; i < table.count; ++i)
    for (size_t j = i + 1; j < table.count; ++j)
      if (table.rows[i].number == table.rows[j].number) return false;
  return true;
}

// A row of one of the four programs' tables may widen the senders of a focus message, never
// narrow them below the phone and the window's own program, and input has no rows (it comes
// from the phone only).
constexpr bool StandardRowsKeepThePhone(const MessageTable& table) {
  // (Compared by value: a constant expression that compares pointers is not one under
  // the undefined-behaviour sanitizer.)
  for (size_t i = 0; i < table.count; ++i)
    for (const StandardMessage& standard : kStandardMessages) {
      if (standard.number != table.rows[i].number) continue;
      if (standard.kind != StandardKind::Focus) return false;
      SenderSet needed = kFromPlatform | SenderBit(table.owner);
      if ((table.rows[i].senders & needed) != needed) return false;
    }
  return true;
}

}  // namespace message_tables

// Within one receiver a number has one meaning.
static_assert(message_tables::NumbersDiffer(kWatcherTable));
static_assert(message_tables::NumbersDiffer(kLockTable));
static_assert(message_tables::NumbersDiffer(kSettingsTable));
static_assert(message_tables::NumbersDiffer(kChooserTable));
static_assert(message_tables::NumbersDiffer(kPhoneProgramTable));
static_assert(message_tables::NumbersDiffer(kViewerTable));
static_assert(message_tables::NumbersDiffer(kMusicPlayerTable));
static_assert(message_tables::StandardRowsKeepThePhone(kWatcherTable));
static_assert(message_tables::StandardRowsKeepThePhone(kLockTable));
static_assert(message_tables::StandardRowsKeepThePhone(kSettingsTable));
static_assert(message_tables::StandardRowsKeepThePhone(kChooserTable));

// The receiver's row of a number; null when the number means nothing there.
inline const MessageRow* FindMessageRow(const MessageTable& table, UINT number) {
  for (size_t i = 0; i < table.count; ++i)
    if (table.rows[i].number == number) return &table.rows[i];
  return nullptr;
}

// The table of the receiver whose window class is `receiverClass` (any case); null for a
// window outside the system's tables.
inline const MessageTable* MessageTableOf(const char16_t* receiverClass) {
  static constexpr const MessageTable* kTables[] = {&kWatcherTable,      &kLockTable,   &kSettingsTable,
                                                    &kChooserTable,      &kPhoneProgramTable, &kViewerTable,
                                                    &kMusicPlayerTable};
  if (!receiverClass) return nullptr;
  for (const MessageTable* table : kTables)
    if (platform::EqualsNoCase(receiverClass, table->receiver)) return table;
  return nullptr;
}

// The name a number has for the receiver of that window class; null when the number means
// nothing there.
inline const char16_t* MessageName(const char16_t* receiverClass, UINT number) {
  const MessageTable* table = MessageTableOf(receiverClass);
  const MessageRow* row = table ? FindMessageRow(*table, number) : nullptr;
  return row ? row->name : nullptr;
}
