// The window-message protocol of the four programs, in one place: the private message
// numbers (the only place where a message number is written), the table of messages of
// each receiver, the outside windows the programs find, the named events, the command
// line switches between the programs, and the operations that find and reach a peer.
//
// A number means something only to its receiver, so the tables are per receiver and a
// few numbers carry other names at other receivers (WM_UpdateBattery is the dialer's
// WM_DialerKey, WM_MarkReadMessage the chooser's WM_ChooseItem, ...). A number with the same meaning at two receivers (WM_CallStateChanged,
// WM_Unlocked, WM_VolumeControl, WM_ShutDown, the state broadcasts) is one constant.
// Each program has one top-level window whose class and title are both its name; a
// sender finds it with FindWindow at each use. Messages are posted unless a table row
// says "sent"; arguments not named are 0.
#pragma once

#include <cstddef>
#include <iterator>

#include "platform/text/utf.h"
#include "platform/windows/window.h"

// ---- the programs' windows (class and title) ----
inline constexpr const char16_t* kWatcherWindowName = u"Pexo2";
inline constexpr const char16_t* kLockWindowName = u"Kelo";
inline constexpr const char16_t* kSettingsWindowName = u"KeloSettings";
inline constexpr const char16_t* kChooserWindowName = u"KeloC";

// ---- messages to the watcher ----
inline constexpr UINT WM_RefreshSlideWnd = 0x8001;   // from outside the system: find Kelo again
inline constexpr UINT WM_OffDisplay = 0x8002;        // Kelo switched its screen off; the watcher to itself
inline constexpr UINT WM_BroadcastBattery = 0x8004;  // Kelo at start: send the battery state
inline constexpr UINT WM_PhoneKey = 0x8006;          // Kelo, the power thread: VK_F1 answer, VK_F2 ignore, VK_F4 end
inline constexpr UINT WM_SuspendRequest = 0x8007;    // Kelo: its display-off time has passed
inline constexpr UINT WM_CheckCaller = 0x8009;       // Kelo at start with caller ID on
inline constexpr UINT WM_AppointmentsChanged = 0x8010;  // state notification
inline constexpr UINT WM_IncomingChanged = 0x8012;      // the watcher's line callback
inline constexpr UINT WM_Locked = 0x8019;               // Kelo's lock screen is up; the watcher to itself
inline constexpr UINT WM_PhoneDialogKey = 0x801D;       // Kelo while dialling: wParam the virtual key
inline constexpr UINT WM_RequestState = 0x8023;         // Kelo: send every counter again
inline constexpr UINT WM_QueryBattery = 0x8024;         // KeloSettings, KeloC: wParam the asking window
inline constexpr UINT WM_BatteryToViewer = 0x8028;      // from outside the system
inline constexpr UINT WM_StopWallpaperTimer = 0x8029;   // from outside the system
inline constexpr UINT WM_RefreshSetting = 0x802B;       // from outside the system: read the settings again
inline constexpr UINT WM_RegisterClient = 0x8032;       // KeloSettings, KeloC: wParam the client window
inline constexpr UINT WM_UnregisterClient = 0x8033;     // KeloSettings, KeloC: wParam the client window
inline constexpr UINT WM_Vibrate = 0x803D;              // Kelo: wParam the duration in ms
inline constexpr UINT WM_DeviceLockChanged = 0x8044;    // state notification
inline constexpr UINT WM_StylusChanged = 0x8047;        // state notification
inline constexpr UINT WM_UnhideTaskBar = 0x8048;        // Kelo
inline constexpr UINT WM_BtHeadsetChanged = 0x8050;     // state notification
inline constexpr UINT WM_ReminderActive = 0x8057;       // state notification
inline constexpr UINT WM_OpenMessage = 0x8058;          // Kelo: 2 SMS, 3 MMS, 4 e-mail
inline constexpr UINT WM_PlayDtmf = 0x8059;             // Kelo: wParam the key character
inline constexpr UINT WM_EmergencyPad = 0x805B;         // Kelo: 1 pad shown, 0 hidden
inline constexpr UINT WM_DialNumber = 0x805C;           // Kelo: 0 dial `DialNumber`, 1 hang up
inline constexpr UINT WM_DeviceOff = 0x8060;            // Kelo's power-off slider, sent
inline constexpr UINT WM_ADD_SLEEPTIMER = 0x8061;       // KeloSettings after writing `SleepTimer`
inline constexpr UINT WM_MarkReadMessage = 0x8062;      // Kelo: 2 SMS, 3 MMS, 4 e-mail
// The personal information store's item notifications (lParam the folder: 9 calendar,
// 13 tasks); Kelo also posts WM_PimItemChanged to ask for an export.
inline constexpr UINT WM_PimItemCreated = 0x8105;
inline constexpr UINT WM_PimItemDeleted = 0x8106;
inline constexpr UINT WM_PimItemChanged = 0x8107;

// ---- messages to the watcher and to the lock screen ----
inline constexpr UINT WM_CallStateChanged = 0x8011;  // the line callback to the watcher; the watcher to Kelo
inline constexpr UINT WM_Unlocked = 0x8018;          // Kelo to the watcher; the watcher's delayed unlock to Kelo
inline constexpr UINT WM_DialingChanged = 0x801A;    // the line callback to the watcher; the watcher to Kelo
inline constexpr UINT WM_VolumeControl = 0x8038;     // Kelo to the watcher; the key hook and a second Kelo to Kelo
inline constexpr UINT WM_ShutDown = 0x805F;          // Kelo to the watcher; the watcher and a second Kelo to Kelo

// ---- state notifications: registry changes the watcher watches; most are passed on to
// Kelo and broadcast to the registered clients ----
inline constexpr UINT WM_ChangeSignalStrength = 0x800A;
inline constexpr UINT WM_CHANGE_PHONEMISSEDCALLS = 0x800B;
inline constexpr UINT WM_CHANGE_MESSAGINGSMSUNREAD = 0x800C;
inline constexpr UINT WM_CHANGE_MESSAGINGMMSUNREAD = 0x800D;
inline constexpr UINT WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD = 0x800E;
inline constexpr UINT WM_CHANGE_MESSAGINGTOTALEMAILUNREAD = 0x800F;
inline constexpr UINT WM_CHANGE_SN_PHONEOPERATORNAME = 0x8013;
inline constexpr UINT WM_ChangeNextAlarm = 0x8016;
inline constexpr UINT WM_CHANGE_TASKSACTIVE = 0x801C;
inline constexpr UINT WM_CHANGE_SN_PHONERINGER = 0x801E;
inline constexpr UINT WM_CHANGE_SN_BLUETOOTH = 0x801F;
inline constexpr UINT WM_CHANGE_SN_WIFI = 0x8020;
inline constexpr UINT WM_CHANGE_BT_HEADPHONE = 0x8027;
inline constexpr UINT WM_WallpaperChanged = 0x802A;
inline constexpr UINT WM_CHANGE_CONNECTIONSCOUNT = 0x802C;
inline constexpr UINT WM_ChangeFenuTitle = 0x802D;
inline constexpr UINT WM_ChangeFenuAlbum = 0x802E;
inline constexpr UINT WM_ChangeFenuStatus = 0x802F;
inline constexpr UINT WM_ChangeFenuVolume = 0x8030;
inline constexpr UINT WM_ChangeUserWeather = 0x8031;
inline constexpr UINT WM_CHANGE_BT_MSHEADPHONE = 0x8034;
inline constexpr UINT WM_CHANGE_FLEXMAILUNREAD = 0x8036;
inline constexpr UINT WM_CHANGE_WLMUNREAD = 0x8037;
inline constexpr UINT WM_CHANGE_CELLSYSTEMCONNECTED = 0x8042;
inline constexpr UINT WM_ChangeActiveSync = 0x8043;
inline constexpr UINT WM_ChangeOwnerInfo = 0x8045;
inline constexpr UINT WM_CallerPropName = 0x804C;
inline constexpr UINT WM_CHANGE_HEADPHONE = 0x804F;
inline constexpr UINT WM_CHANGE_REMINDER = 0x8051;  // the watcher to itself; the reminder count to Kelo
inline constexpr UINT WM_CallerName = 0x8055;

// ---- messages from the watcher to the lock screen ----
// lParam of the watcher's posts to Kelo is its display-off flag, except for the messages
// marked "own lParam" and every message it sends (lParam 0).
inline constexpr UINT WM_UpdateBattery = 0x8003;  // own lParam: the AC line status; also to clients and "QxV"
inline constexpr UINT WM_PowerOff = 0x8005;
inline constexpr UINT WM_EndCaller = 0x8008;      // own lParam 0; wParam 1 stay locked
inline constexpr UINT WM_StopAllTimer = 0x8017;   // sent when Kelo is in front, else posted
inline constexpr UINT WM_RunCaller = 0x8021;      // own lParam: the call type; wParam the watcher or the phone dialog
inline constexpr UINT WM_UpdateLastCall = 0x8025; // own lParam: the call type; wParam the phone dialog
inline constexpr UINT WM_NextWallpaper = 0x8026;
inline constexpr UINT WM_LockNow = 0x8035;        // also Kelo to itself and a second Kelo
inline constexpr UINT WM_TalkingFlag = 0x803E;
inline constexpr UINT WM_DialingFlag = 0x803F;
inline constexpr UINT WM_UPDATEAPPOINTMENT = 0x8046;
inline constexpr UINT WM_LockConfirmed = 0x8049;  // 1 after WM_Locked, 0 after WM_Unlocked
inline constexpr UINT WM_BACKLIGHT_OFF = 0x804A;
inline constexpr UINT WM_ResetLockScreen = 0x804B;    // sent
inline constexpr UINT WM_PowerButtonEndCall = 0x804D; // own lParam 0
inline constexpr UINT WM_CallEndedLocked = 0x804E;
inline constexpr UINT WM_LOCK_PASSWORD = 0x8052;
inline constexpr UINT WM_ShowNotification = 0x8053;   // also Kelo to itself
inline constexpr UINT WM_ShowMessage = 0x8054;        // also Kelo to itself
inline constexpr UINT WM_RepeatLock = 0x8056;
inline constexpr UINT WM_CallDisconnected = 0x805A;
inline constexpr UINT WM_LineBusy = 0x805E;

// ---- the lock screen's own ----
inline constexpr UINT WM_WeatherReady = 0x041D;  // the weather thread to the lock window

// ---- the settings program's own (registry notifications it asks for itself) and KeloC's ----
inline constexpr UINT WM_LockSoundChanged = 0x8028;
inline constexpr UINT WM_UnlockSoundChanged = 0x8029;
inline constexpr UINT WM_WallpaperSettingChanged = 0x802A;
inline constexpr UINT WM_WallpaperLSettingChanged = 0x802B;
inline constexpr UINT WM_UnlockRunExeChanged = 0x802D;
inline constexpr UINT WM_ExceptionChosen = 0x802E;  // KeloC to KeloSettings after writing `TempExceptionEXE`
inline constexpr UINT WM_ThemeChosen = 0x8062;      // KeloC to KeloSettings after writing `LoadTheme`

// ---- the chooser's ----
inline constexpr UINT WM_ChooseItem = 0x8062;       // KeloSettings to KeloC: wParam the mode 0 to 6
inline constexpr UINT WM_GSensorChanged = 0x803C;   // its own registry notification of the G-sensor
inline constexpr UINT WM_NavWheel = 0x04C8;         // the navigation wheel driver
inline constexpr UINT WM_FILECHANGEINFO = 0x8101;   // the shell's folder change notification

// ---- the phone program's dialer window "MSCprog" (from Kelo) ----
inline constexpr UINT WM_DialerKey = 0x8003;          // wParam the key character
inline constexpr UINT WM_DialerShowHistory = 0x801A;

// ---- the tables per receiver ----

struct MessageRow {
  UINT number;
  const char16_t* name;
};

#define KELO_MESSAGE_ROW(constant) MessageRow{constant, u"" #constant}

// Messages to the watcher (its window procedure handles them or passes them on).
inline constexpr MessageRow kWatcherMessages[] = {
    KELO_MESSAGE_ROW(WM_RefreshSlideWnd), KELO_MESSAGE_ROW(WM_OffDisplay),
    KELO_MESSAGE_ROW(WM_BroadcastBattery), KELO_MESSAGE_ROW(WM_PowerOff),
    KELO_MESSAGE_ROW(WM_PhoneKey), KELO_MESSAGE_ROW(WM_SuspendRequest),
    KELO_MESSAGE_ROW(WM_CheckCaller), KELO_MESSAGE_ROW(WM_ChangeSignalStrength),
    KELO_MESSAGE_ROW(WM_CHANGE_PHONEMISSEDCALLS), KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGSMSUNREAD),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGMMSUNREAD), KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD), KELO_MESSAGE_ROW(WM_AppointmentsChanged),
    KELO_MESSAGE_ROW(WM_CallStateChanged), KELO_MESSAGE_ROW(WM_IncomingChanged),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME), KELO_MESSAGE_ROW(WM_ChangeNextAlarm),
    KELO_MESSAGE_ROW(WM_Unlocked), KELO_MESSAGE_ROW(WM_Locked),
    KELO_MESSAGE_ROW(WM_DialingChanged), KELO_MESSAGE_ROW(WM_CHANGE_TASKSACTIVE),
    KELO_MESSAGE_ROW(WM_PhoneDialogKey), KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH), KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI),
    KELO_MESSAGE_ROW(WM_RequestState), KELO_MESSAGE_ROW(WM_QueryBattery),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE), KELO_MESSAGE_ROW(WM_BatteryToViewer),
    KELO_MESSAGE_ROW(WM_StopWallpaperTimer), KELO_MESSAGE_ROW(WM_WallpaperChanged),
    KELO_MESSAGE_ROW(WM_RefreshSetting), KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT),
    KELO_MESSAGE_ROW(WM_ChangeFenuTitle), KELO_MESSAGE_ROW(WM_ChangeFenuAlbum),
    KELO_MESSAGE_ROW(WM_ChangeFenuStatus), KELO_MESSAGE_ROW(WM_ChangeFenuVolume),
    KELO_MESSAGE_ROW(WM_ChangeUserWeather), KELO_MESSAGE_ROW(WM_RegisterClient),
    KELO_MESSAGE_ROW(WM_UnregisterClient), KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE),
    KELO_MESSAGE_ROW(WM_CHANGE_FLEXMAILUNREAD), KELO_MESSAGE_ROW(WM_CHANGE_WLMUNREAD),
    KELO_MESSAGE_ROW(WM_VolumeControl), KELO_MESSAGE_ROW(WM_Vibrate),
    KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED), KELO_MESSAGE_ROW(WM_ChangeActiveSync),
    KELO_MESSAGE_ROW(WM_DeviceLockChanged), KELO_MESSAGE_ROW(WM_ChangeOwnerInfo),
    KELO_MESSAGE_ROW(WM_StylusChanged), KELO_MESSAGE_ROW(WM_UnhideTaskBar),
    KELO_MESSAGE_ROW(WM_CallerPropName), KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE),
    KELO_MESSAGE_ROW(WM_BtHeadsetChanged), KELO_MESSAGE_ROW(WM_CHANGE_REMINDER),
    KELO_MESSAGE_ROW(WM_CallerName), KELO_MESSAGE_ROW(WM_ReminderActive),
    KELO_MESSAGE_ROW(WM_OpenMessage), KELO_MESSAGE_ROW(WM_PlayDtmf),
    KELO_MESSAGE_ROW(WM_EmergencyPad), KELO_MESSAGE_ROW(WM_DialNumber),
    KELO_MESSAGE_ROW(WM_ShutDown), KELO_MESSAGE_ROW(WM_DeviceOff),
    KELO_MESSAGE_ROW(WM_ADD_SLEEPTIMER), KELO_MESSAGE_ROW(WM_MarkReadMessage),
    KELO_MESSAGE_ROW(WM_PimItemCreated), KELO_MESSAGE_ROW(WM_PimItemDeleted),
    KELO_MESSAGE_ROW(WM_PimItemChanged),
};

// Messages to the lock screen.
inline constexpr MessageRow kLockMessages[] = {
    KELO_MESSAGE_ROW(WM_WeatherReady), KELO_MESSAGE_ROW(WM_UpdateBattery),
    KELO_MESSAGE_ROW(WM_PowerOff), KELO_MESSAGE_ROW(WM_EndCaller),
    KELO_MESSAGE_ROW(WM_ChangeSignalStrength), KELO_MESSAGE_ROW(WM_CHANGE_PHONEMISSEDCALLS),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGSMSUNREAD), KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGMMSUNREAD),
    KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGVOICEMAILTOTALUNREAD), KELO_MESSAGE_ROW(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD),
    KELO_MESSAGE_ROW(WM_CallStateChanged), KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME),
    KELO_MESSAGE_ROW(WM_ChangeNextAlarm), KELO_MESSAGE_ROW(WM_StopAllTimer),
    KELO_MESSAGE_ROW(WM_Unlocked), KELO_MESSAGE_ROW(WM_DialingChanged),
    KELO_MESSAGE_ROW(WM_CHANGE_TASKSACTIVE), KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH), KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI),
    KELO_MESSAGE_ROW(WM_RunCaller), KELO_MESSAGE_ROW(WM_UpdateLastCall),
    KELO_MESSAGE_ROW(WM_NextWallpaper), KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE),
    KELO_MESSAGE_ROW(WM_WallpaperChanged), KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT),
    KELO_MESSAGE_ROW(WM_ChangeFenuTitle), KELO_MESSAGE_ROW(WM_ChangeFenuAlbum),
    KELO_MESSAGE_ROW(WM_ChangeFenuStatus), KELO_MESSAGE_ROW(WM_ChangeFenuVolume),
    KELO_MESSAGE_ROW(WM_ChangeUserWeather), KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE),
    KELO_MESSAGE_ROW(WM_LockNow), KELO_MESSAGE_ROW(WM_CHANGE_FLEXMAILUNREAD),
    KELO_MESSAGE_ROW(WM_CHANGE_WLMUNREAD), KELO_MESSAGE_ROW(WM_VolumeControl),
    KELO_MESSAGE_ROW(WM_TalkingFlag), KELO_MESSAGE_ROW(WM_DialingFlag),
    KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED), KELO_MESSAGE_ROW(WM_ChangeActiveSync),
    KELO_MESSAGE_ROW(WM_ChangeOwnerInfo), KELO_MESSAGE_ROW(WM_UPDATEAPPOINTMENT),
    KELO_MESSAGE_ROW(WM_LockConfirmed), KELO_MESSAGE_ROW(WM_BACKLIGHT_OFF),
    KELO_MESSAGE_ROW(WM_ResetLockScreen), KELO_MESSAGE_ROW(WM_CallerPropName),
    KELO_MESSAGE_ROW(WM_PowerButtonEndCall), KELO_MESSAGE_ROW(WM_CallEndedLocked),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE), KELO_MESSAGE_ROW(WM_CHANGE_REMINDER),
    KELO_MESSAGE_ROW(WM_LOCK_PASSWORD), KELO_MESSAGE_ROW(WM_ShowNotification),
    KELO_MESSAGE_ROW(WM_ShowMessage), KELO_MESSAGE_ROW(WM_CallerName),
    KELO_MESSAGE_ROW(WM_RepeatLock), KELO_MESSAGE_ROW(WM_CallDisconnected),
    KELO_MESSAGE_ROW(WM_LineBusy), KELO_MESSAGE_ROW(WM_ShutDown),
};

// Messages to the settings program: the watcher's battery answer and broadcasts, its own
// registry notifications and the chooser's answers.
inline constexpr MessageRow kSettingsMessages[] = {
    KELO_MESSAGE_ROW(WM_UpdateBattery), KELO_MESSAGE_ROW(WM_ChangeSignalStrength),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME), KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH), KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE), KELO_MESSAGE_ROW(WM_LockSoundChanged),
    KELO_MESSAGE_ROW(WM_UnlockSoundChanged), KELO_MESSAGE_ROW(WM_WallpaperSettingChanged),
    KELO_MESSAGE_ROW(WM_WallpaperLSettingChanged), KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT),
    KELO_MESSAGE_ROW(WM_UnlockRunExeChanged), KELO_MESSAGE_ROW(WM_ExceptionChosen),
    KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE), KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE), KELO_MESSAGE_ROW(WM_ThemeChosen),
};

// Messages to the chooser.
inline constexpr MessageRow kChooserMessages[] = {
    KELO_MESSAGE_ROW(WM_NavWheel), KELO_MESSAGE_ROW(WM_UpdateBattery),
    KELO_MESSAGE_ROW(WM_ChangeSignalStrength), KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONEOPERATORNAME),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_PHONERINGER), KELO_MESSAGE_ROW(WM_CHANGE_SN_BLUETOOTH),
    KELO_MESSAGE_ROW(WM_CHANGE_SN_WIFI), KELO_MESSAGE_ROW(WM_CHANGE_BT_HEADPHONE),
    KELO_MESSAGE_ROW(WM_CHANGE_CONNECTIONSCOUNT), KELO_MESSAGE_ROW(WM_CHANGE_BT_MSHEADPHONE),
    KELO_MESSAGE_ROW(WM_GSensorChanged), KELO_MESSAGE_ROW(WM_CHANGE_CELLSYSTEMCONNECTED),
    KELO_MESSAGE_ROW(WM_CHANGE_HEADPHONE), KELO_MESSAGE_ROW(WM_ChooseItem),
    KELO_MESSAGE_ROW(WM_FILECHANGEINFO),
};

// Messages to the outside windows the system posts to.
inline constexpr MessageRow kPhoneProgramMessages[] = {
    KELO_MESSAGE_ROW(WM_DialerKey),
    KELO_MESSAGE_ROW(WM_DialerShowHistory),
};
inline constexpr MessageRow kViewerMessages[] = {KELO_MESSAGE_ROW(WM_UpdateBattery)};

#undef KELO_MESSAGE_ROW

namespace message_tables {

template <size_t N>
constexpr bool NumbersDiffer(const MessageRow (&rows)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (rows[i].number == rows[j].number) return false;
  return true;
}

}  // namespace message_tables

// Within one receiver a number has one meaning.
static_assert(message_tables::NumbersDiffer(kWatcherMessages));
static_assert(message_tables::NumbersDiffer(kLockMessages));
static_assert(message_tables::NumbersDiffer(kSettingsMessages));
static_assert(message_tables::NumbersDiffer(kChooserMessages));
static_assert(message_tables::NumbersDiffer(kPhoneProgramMessages));

// ---- outside windows the programs find, drive or replace the procedure of ----
inline constexpr const char16_t* kFenuWindowName = u"Fenu";        // the music player, class and title
inline constexpr const char16_t* kViewerWindowName = u"QxV";       // class and title; gets WM_UpdateBattery
inline constexpr const char16_t* kTaskBarClass = u"HHTaskBar";     // moved off the screen during a caller screen
inline constexpr const char16_t* kMenuWorkerClass = u"menu_worker";  // the phone's soft-key window
inline constexpr const char16_t* kDialogClass = u"Dialog";  // incoming-call dialog, phone dialog, message boxes
inline constexpr const char16_t* kPhoneDialogTitle = u"PhonEx";    // the phone dialog's last-resort title
inline constexpr const char16_t* kClosingNoticeTitle = u"Pexo2 Message";  // the watcher's closing notice
inline constexpr const char16_t* kNotifyBubbleName = u"WinCENotify";  // class and title; subclassed
inline constexpr const char16_t* kManilaClass = u"Manila";         // the home window; subclassed
inline constexpr const char16_t* kSystemLockScreenClass = u"ConfettiLockScreen";  // the platform's own
inline constexpr const char16_t* kPhoneProgramWindowName = u"MSCprog";  // the phone program's dialer

// ---- named events ----
// Set by the system's notification engine at the sleep-timer time, through the
// application string kNamedEventPrefix + the name; manual reset.
inline constexpr const char16_t* kSleepTimerEventName = u"Pexo2Notify";
// Tells the sleep-timer listener to end; manual reset.
inline constexpr const char16_t* kSleepTimerStopEventName = u"PexoNotifyStop";
inline constexpr const char16_t* kNamedEventPrefix = u"\\\\.\\Notifications\\NamedEvents\\";

// ---- command lines between the programs (switches are case-insensitive prefixes) ----
inline constexpr const char16_t* kSwitchSlide = u"-slide";        // Pexo2: wake Kelo and end
inline constexpr const char16_t* kSwitchReset = u"-reset";        // Pexo2: reset the unread counts and end
inline constexpr const char16_t* kSwitchPassword = u"-password";  // Pexo2 to a running one: ask for the PIN
inline constexpr const char16_t* kSwitchNoMessage = u"-nomsg";    // Pexo2 to a running one: close without notice
inline constexpr const char16_t* kSwitchShow = u"-show";          // Pexo2: show Kelo at once and mark the lock
inline constexpr const char16_t* kSwitchHide = u"-hide";          // Kelo started hidden by the watcher
inline constexpr const char16_t* kSwitchVolume = u"-vc";          // a second Kelo: open the volume control
inline constexpr const char16_t* kSwitchPowerOff = u"-po";        // a second Kelo: open the power-off screen

// ---- reaching a peer ----

// The window of one of the four programs (class and title both `programName`); null when
// it does not run.
inline HWND FindPeerWindow(const char16_t* programName) { return FindWindowW(programName, programName); }

// Posts to the program's window found now; FALSE when it has none (nothing is posted).
inline BOOL PostToPeer(const char16_t* programName, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND peer = FindPeerWindow(programName);
  return peer ? PostMessageW(peer, msg, wParam, lParam) : FALSE;
}

// Sends to the program's window found now; 0 when it has none.
inline LRESULT SendToPeer(const char16_t* programName, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND peer = FindPeerWindow(programName);
  return peer ? SendMessageW(peer, msg, wParam, lParam) : 0;
}

// WM_UpdateBattery's lParam is the AC line status as the power manager reports it (0 on
// battery, 1 on external power, 255 unknown); every receiver counts only 1 as external power.
inline bool IsExternalPower(LPARAM acLineStatus) { return (acLineStatus & 0xFF) == 1; }

// The table of the receiver whose window class is `receiverClass` (any case); null for a
// window outside the system's tables.
inline const MessageRow* MessageTableOf(const char16_t* receiverClass, size_t* count) {
  struct Table {
    const char16_t* name;
    const MessageRow* rows;
    size_t count;
  };
  static constexpr Table kTables[] = {
      {kWatcherWindowName, kWatcherMessages, std::size(kWatcherMessages)},
      {kLockWindowName, kLockMessages, std::size(kLockMessages)},
      {kSettingsWindowName, kSettingsMessages, std::size(kSettingsMessages)},
      {kChooserWindowName, kChooserMessages, std::size(kChooserMessages)},
      {kPhoneProgramWindowName, kPhoneProgramMessages, std::size(kPhoneProgramMessages)},
      {kViewerWindowName, kViewerMessages, std::size(kViewerMessages)},
  };
  *count = 0;
  if (!receiverClass) return nullptr;
  for (const auto& t : kTables) {
    if (platform::EqualsNoCase(receiverClass, t.name)) {
      *count = t.count;
      return t.rows;
    }
  }
  return nullptr;
}

// The name a private number has for the receiver of that window class; null when the
// number means nothing there.
inline const char16_t* MessageName(const char16_t* receiverClass, UINT number) {
  size_t count = 0;
  const MessageRow* rows = MessageTableOf(receiverClass, &count);
  for (size_t i = 0; i < count; ++i)
    if (rows[i].number == number) return rows[i].name;
  return nullptr;
}
