// The private window messages of the four programs: the one place where a message
// number is written. A number means something only to its receiver, so the table is
// grouped by receiver; a few numbers go both to the watcher and to the lock screen.
// Each program has one top-level window whose class and title are its name.
#pragma once

#include "platform/window.h"

// ---- window names ----
inline constexpr const char16_t* kWatcherWindowName = u"Pexo2";
inline constexpr const char16_t* kLockWindowName = u"Kelo";
inline constexpr const char16_t* kSettingsWindowName = u"KeloSettings";
inline constexpr const char16_t* kChooserWindowName = u"KeloC";

// ---- to the watcher ----
inline constexpr UINT WM_RefreshSlideWnd = 0x8001;
inline constexpr UINT WM_OffDisplay = 0x8002;
inline constexpr UINT WM_BroadcastBattery = 0x8004;
inline constexpr UINT WM_PhoneKey = 0x8006;
inline constexpr UINT WM_SuspendRequest = 0x8007;
inline constexpr UINT WM_CheckCaller = 0x8009;
inline constexpr UINT WM_AppointmentsChanged = 0x8010;
inline constexpr UINT WM_IncomingChanged = 0x8012;
inline constexpr UINT WM_Locked = 0x8019;
inline constexpr UINT WM_PhoneDialogKey = 0x801D;
inline constexpr UINT WM_RequestState = 0x8023;
inline constexpr UINT WM_QueryBattery = 0x8024;
inline constexpr UINT WM_BatteryToViewer = 0x8028;
inline constexpr UINT WM_StopWallpaperTimer = 0x8029;
inline constexpr UINT WM_RefreshSetting = 0x802B;
inline constexpr UINT WM_RegisterClient = 0x8032;
inline constexpr UINT WM_UnregisterClient = 0x8033;
inline constexpr UINT WM_Vibrate = 0x803D;
inline constexpr UINT WM_DeviceLockChanged = 0x8044;
inline constexpr UINT WM_StylusChanged = 0x8047;
inline constexpr UINT WM_UnhideTaskBar = 0x8048;
inline constexpr UINT WM_BtHeadsetChanged = 0x8050;
inline constexpr UINT WM_ReminderActive = 0x8057;
inline constexpr UINT WM_OpenMessage = 0x8058;
inline constexpr UINT WM_PlayDtmf = 0x8059;
inline constexpr UINT WM_EmergencyPad = 0x805B;
inline constexpr UINT WM_DialNumber = 0x805C;
inline constexpr UINT WM_DeviceOff = 0x8060;
inline constexpr UINT WM_ADD_SLEEPTIMER = 0x8061;
inline constexpr UINT WM_MarkReadMessage = 0x8062;
// The personal information store's item notifications (also posted by Kelo to ask for an export).
inline constexpr UINT WM_PimItemCreated = 0x8105;
inline constexpr UINT WM_PimItemDeleted = 0x8106;
inline constexpr UINT WM_PimItemChanged = 0x8107;

// ---- to the watcher and to the lock screen ----
inline constexpr UINT WM_CallStateChanged = 0x8011;
inline constexpr UINT WM_Unlocked = 0x8018;
inline constexpr UINT WM_DialingChanged = 0x801A;
inline constexpr UINT WM_VolumeControl = 0x8038;
inline constexpr UINT WM_ShutDown = 0x805F;

// ---- state notifications: registry changes the watcher watches, most forwarded to the lock screen ----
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
inline constexpr UINT WM_CHANGE_REMINDER = 0x8051;
inline constexpr UINT WM_CallerName = 0x8055;

// ---- from the watcher to the lock screen ----
inline constexpr UINT WM_UpdateBattery = 0x8003;  // also to the registered clients and to "QxV"
inline constexpr UINT WM_PowerOff = 0x8005;
inline constexpr UINT WM_EndCaller = 0x8008;
inline constexpr UINT WM_StopAllTimer = 0x8017;
inline constexpr UINT WM_RunCaller = 0x8021;
inline constexpr UINT WM_UpdateLastCall = 0x8025;
inline constexpr UINT WM_NextWallpaper = 0x8026;
inline constexpr UINT WM_LockNow = 0x8035;
inline constexpr UINT WM_TalkingFlag = 0x803E;
inline constexpr UINT WM_DialingFlag = 0x803F;
inline constexpr UINT WM_UPDATEAPPOINTMENT = 0x8046;
inline constexpr UINT WM_LockConfirmed = 0x8049;
inline constexpr UINT WM_BACKLIGHT_OFF = 0x804A;
inline constexpr UINT WM_ResetLockScreen = 0x804B;
inline constexpr UINT WM_PowerButtonEndCall = 0x804D;
inline constexpr UINT WM_CallEndedLocked = 0x804E;
inline constexpr UINT WM_LOCK_PASSWORD = 0x8052;
inline constexpr UINT WM_ShowNotification = 0x8053;
inline constexpr UINT WM_ShowMessage = 0x8054;
inline constexpr UINT WM_RepeatLock = 0x8056;
inline constexpr UINT WM_CallDisconnected = 0x805A;
inline constexpr UINT WM_LineBusy = 0x805E;

// ---- other pairs ----
inline constexpr UINT WM_ChooseItem = 0x8062;       // KeloSettings to KeloC
inline constexpr UINT WM_ThemeChosen = 0x8062;      // KeloC to KeloSettings
inline constexpr UINT WM_ExceptionChosen = 0x802E;  // KeloC to KeloSettings
inline constexpr UINT WM_DialerKey = 0x8003;        // Kelo to the phone program's "MSCprog"
inline constexpr UINT WM_DialerShowHistory = 0x801A;  // Kelo to "MSCprog"

// ---- the lock screen's own ----
inline constexpr UINT WM_WeatherReady = 0x041D;  // the weather thread to the lock window
