// The watcher state: the one program-wide record of Pexo2 that every part of the watcher
// reads and writes — window handles, flags, ticks, counters, its threads and events, and
// the settings it keeps.
//
// The window thread, the power-notification thread, the appointment thread and the
// sleep-timer listener share it. Every value that more than one thread touches is an
// atomic (relaxed order is enough: each value has one writer, and no reader needs two
// values to agree); the client table has a lock of its own. The path buffers are filled
// once at start, before any worker thread runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/kernel/types.h"
#include "platform/radio/radio.h"

using WatcherFlag = std::atomic<BYTE>;
using WatcherTick = std::atomic<DWORD>;
using WatcherCount = std::atomic<int32_t>;
using WatcherWindow = std::atomic<HWND>;
using WatcherHandle = std::atomic<HANDLE>;

// Slots of the client table.
inline constexpr int kClientSlots = 10;
// Entries of the exceptions list, each a program file name of at most 259 characters.
inline constexpr int kExceptionEntries = 20;

struct WatcherState {
  // ---- windows and paths ----
  WatcherWindow OwnWindow{nullptr};       // the hidden watcher window (set in WM_CREATE)
  WatcherWindow KeloWindow{nullptr};      // Kelo's window as last found (FindSlideWnd)
  WatcherWindow IncomingDialog{nullptr};  // the phone's incoming-call dialog
  WatcherWindow PhoneDialog{nullptr};     // the phone dialog found by the phone title word
  WatcherWindow MenuWorker{nullptr};      // the phone's soft-key window "menu_worker"
  WatcherWindow TaskBar{nullptr};         // the shell's task bar "HHTaskBar"
  std::atomic<int32_t> TaskBarHeight{0};  // its height when the watcher window was created
  // Windows registered by KeloSettings and KeloC (client_table.h); guarded by ClientTableLock.
  HWND ClientTable[kClientSlots] = {};
  std::mutex ClientTableLock;
  WCHAR InstallFolder[MAX_PATH] = {};  // the program file's folder, no trailing backslash
  WCHAR KeloPath[MAX_PATH] = {};
  WCHAR FenuPath[MAX_PATH] = {};
  WCHAR PhoneTitleWord[MAX_PATH] = {};
  WCHAR IncomingText[MAX_PATH] = {};  // the title of the phone's incoming-call dialog
  // The programs while whose run the lock screen is not brought up (exception_list.h);
  // guarded by ExceptionListLock, as the settings may be read again while it is looked at.
  WCHAR ExceptionList[kExceptionEntries][MAX_PATH] = {};
  std::mutex ExceptionListLock;

  // ---- flags and small values ----
  WatcherFlag StartPending{0};        // kelo.exe was started less than 1000 ms ago
  WatcherFlag Locked{0};              // Kelo's lock screen is up
  WatcherFlag CallerPending{0};       // a caller screen was requested for the current call
  WatcherFlag CallerShown{0};         // WM_RunCaller was posted for the current call
  WatcherFlag CallWaiting{0};         // a second call is offered during a call
  WatcherFlag AnswerAfterEnd{0};      // the user ended the current call to answer a waiting one
  WatcherFlag DisplayOff{0};          // display off or device unattended; lParam of posts to Kelo
  WatcherFlag VolumeKeyMode{0};       // Kelo's volume control is open
  WatcherFlag PowerOffScreen{0};      // Kelo's power-off screen is open
  WatcherFlag PasswordOn{0};          // the last power transition was "on" with the password bit
  WatcherFlag EmergencyPad{0};        // Kelo's emergency dialer pad is open
  WatcherFlag UnattendedOn{0};        // unattended mode is requested from the power manager
  WatcherFlag StylusOut{0};           // last stylus status value
  WatcherFlag DelayUnlockPending{0};  // a delayed unlock is armed
  WatcherFlag PowerConnected{0};      // external power was connected since the last delayed unlock
  WatcherFlag AcOnline{0};            // AC line status byte (0 offline, 1 online, 255 unknown)
  WatcherFlag BatteryPercent{0};      // battery life percent
  WatcherFlag Syncing{0};             // last ActiveSync "Synchronizing" value
  WatcherFlag OsMajor{0};             // major version of the operating system
  WatcherFlag DisplayPowerSupported{0};  // the display driver supports the video power escape
  WatcherFlag Incoming{0};            // call state kept by the line callback
  WatcherFlag Dialing{0};
  WatcherFlag Talking{0};
  WatcherFlag CallType{0};       // 0 none, 1 incoming locked, 2 incoming unlocked, 3 waiting, 4 outgoing
  WatcherFlag PhoneKeyTyped{0};  // a key was typed into the phone dialog while dialling
  WatcherFlag UnknownCaller{0};  // the incoming call has no usable caller number
  WatcherFlag PropNameSent{0};   // the caller's property name was forwarded
  WatcherFlag SkinEnabled{0};    // the phone uses a skinned incoming window
  WatcherFlag SkinSearchDone{0};
  WatcherFlag BluetoothOn{0};    // bit 0 of the Bluetooth state at start, then its notifications
  std::atomic<DWORD> ConnectionsCount{0};
  WatcherTick LastOnTick{0};
  WatcherTick LastDisconnectTick{0};
  WatcherTick LastUnlockTick{0};
  WatcherTick ReminderTick{0};
  std::atomic<int64_t> LastWallpaperMinute{0};
  WatcherFlag DeviceLockStatus{0};
  WatcherFlag CellLevel{0};  // data-connection level 0 to 7

  // ---- the system's windows held while locked (held_windows.h); a saved procedure is 0
  // while its window is not held ----
  WatcherWindow DesktopWindow{nullptr};
  std::atomic<LONG_PTR> DesktopSavedProc{0};
  WatcherWindow ManilaWindow{nullptr};
  std::atomic<LONG_PTR> ManilaSavedProc{0};
  WatcherWindow NotifyBubbleWindow{nullptr};
  std::atomic<LONG_PTR> NotifyBubbleSavedProc{0};
  WatcherWindow IncomingHookedWindow{nullptr};
  std::atomic<LONG_PTR> IncomingSavedProc{0};

  // ---- the system's pop-ups and mouse action while locked (reminder_options.h) ----
  WatcherFlag ReminderOptionsSaved{0};     // the five Options values are saved
  WatcherFlag ReminderOptionsDisabled{0};  // they are written with the pop-up bit cleared
  std::atomic<DWORD> SavedReminderOptions[5] = {};  // R, S, M, E, C
  std::atomic<DWORD> SavedActionMethod{0};

  // ---- counters kept for Kelo ----
  WatcherCount TasksCount{0};
  WatcherCount MissedCallCount{0};
  WatcherCount SmsUnread{0};
  WatcherCount MmsUnread{0};
  WatcherCount VoiceMailUnread{0};
  WatcherCount EmailUnread{0};
  WatcherCount FlexMailUnread{0};
  WatcherCount ImUnread{0};
  WatcherCount ReminderCount{0};
  WatcherCount LastReminderCount{0};
  WatcherCount FenuStatus{0};
  WatcherCount FenuVolume{0};

  // ---- threads and events ----
  WatcherHandle PowerThread{nullptr};
  WatcherHandle PowerStopEvent{nullptr};        // auto-reset; set to end the power thread
  WatcherHandle AppointmentThread{nullptr};
  WatcherHandle AppointmentStopEvent{nullptr};  // auto-reset; set to end the appointment thread
  WatcherHandle TimerListenerThread{nullptr};   // the sleep-timer listener
  WatcherHandle ToneDoneEvent{nullptr};         // manual reset; set when a key tone has played
  WatcherHandle SleepTimerEvent{nullptr};       // "Pexo2Notify", manual reset
  WatcherHandle SleepTimerStopEvent{nullptr};   // "PexoNotifyStop", manual reset

  // ---- the radio functions of ossvcs.dll (radio_switch.h), from start-up to exit ----
  std::atomic<HMODULE> RadioLibrary{nullptr};
  std::atomic<GetWirelessDevicesFunction> GetDevicesFn{nullptr};
  std::atomic<ChangeRadioStateFunction> ChangeStateFn{nullptr};
  std::atomic<FreeDeviceListFunction> FreeDevicesFn{nullptr};

  // ---- kept settings, named after their registry values; the program defaults ----
  WatcherFlag DebugOn{0};
  std::atomic<DWORD> CallerIDKeyDelay{70};
  WatcherFlag AutoStart{1};
  WatcherFlag BlankStart{1};
  WatcherFlag ACBlankStart{0};
  WatcherFlag IdleStart{1};
  WatcherFlag ACIdleStart{0};
  WatcherFlag BlankOnTalk{0};
  WatcherFlag ACBlankOnTalk{0};
  std::atomic<DWORD> BlankOnTalkDelayMS{300};
  WatcherFlag CallerID{0};
  WatcherFlag PowerButtonEndCall{1};
  WatcherFlag DialedID{0};
  WatcherFlag ShowAppointment{0};
  WatcherFlag AppointmentDays{7};
  WatcherFlag ShowTask{1};
  WatcherFlag NoPowerSuspend{0};
  WatcherFlag KoreanSMSpatch{0};
  WatcherFlag WallpaperChangeTime{0};
  WatcherFlag ExceptionEXEisFG{1};
  std::atomic<DWORD> WakeUpDelayMS{500};
  WatcherFlag UnlockOnRotate{0};
  WatcherFlag ActionOnAC{1};
  WatcherFlag StylusOutUnlock{1};
  WatcherFlag StylusInLock{0};
  WatcherFlag VolumeControl{0};
  WatcherFlag InCallVolumeControl{0};
  WatcherFlag NoKeyBoardHook{1};
  WatcherFlag HPstartFenu{1};
  WatcherFlag HPcloseFenu{0};
  WatcherFlag VibrateOnConnect{0};
  WatcherFlag PasswordLock{0};
  WatcherFlag NoManilaLock{0};
  WatcherFlag LockNotification{0};
  WatcherFlag ShowEmailPreview{0};
  WatcherFlag ShowSMSPreview{0};
  WatcherFlag ShowMMSPreview{0};
  std::atomic<DWORD> DelayUnknownCallerMS{4000};
  std::atomic<DWORD> DelayBootUpMS{5000};
  WatcherFlag ShowAllDay{1};
  // `VibrationLED` is the library's (library/vibrate.h), which vibrates through it.
};

// The watcher's one state record.
extern WatcherState Watcher;

// Puts every field of the record back to its start value (tests; the program's record
// starts so). Nothing may use the record meanwhile.
void ConstructWatcherState(WatcherState* state);
