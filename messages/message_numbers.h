// The private message numbers of the four programs: the only place in the system where a
// message number is written. A number means something only to its receiver, so a few
// numbers carry other names at other receivers (WM_UpdateBattery is the dialer's
// WM_DialerKey, WM_MarkReadMessage the chooser's WM_ChooseItem, ...); a number with the
// same meaning at two receivers (WM_CallStateChanged, WM_Unlocked, WM_VolumeControl,
// WM_ShutDown, the state broadcasts) is one constant. Who sends each one to whom, and what
// a receiver checks of it, is the message table's (message_table.h).
#pragma once

#include "platform/kernel/types.h"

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

// WM_UpdateBattery's lParam is the AC line status as the power manager reports it (0 on
// battery, 1 on external power, 255 unknown); every receiver counts only 1 as external power.
inline bool IsExternalPower(LPARAM acLineStatus) { return (acLineStatus & 0xFF) == 1; }
