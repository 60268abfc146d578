// The values the lock window procedure keeps from the watcher's messages, for the top bar,
// the counters, the caller screen, the music bar and the pop-ups to read. All of them are
// owned by the window thread.
#pragma once

#include <cstdint>

#include "platform/types.h"

// ---- StatusIcons: the top bar's icons ----
inline constexpr int kStatusIconCount = 5;
inline constexpr int kIconSoundProfile = 0;  // written by the sound-profile reader
inline constexpr int kIconBluetooth = 1;     // 4 on, 0 off
inline constexpr int kIconWifi = 2;          // 5 on, 0 off
inline constexpr int kIconHeadset = 3;       // 6 wired, 8 Bluetooth hands-free or stereo, 9 stereo bit, 0 none
inline constexpr int kIconConnections = 4;   // 7 with at least one connection, else 0

inline constexpr BYTE kBluetoothOnIcon = 4;
inline constexpr BYTE kWifiOnIcon = 5;
inline constexpr BYTE kWiredHeadsetIcon = 6;
inline constexpr BYTE kConnectionsIcon = 7;
inline constexpr BYTE kBluetoothHeadsetIcon = 8;
inline constexpr BYTE kBluetoothStereoIcon = 9;

extern BYTE StatusIcons[kStatusIconCount];

// ---- UnreadCounters: the counter icons ----
inline constexpr int kUnreadCounterCount = 9;
inline constexpr int kCounterMissedCalls = 0;
inline constexpr int kCounterVoicemail = 1;
inline constexpr int kCounterSms = 2;
inline constexpr int kCounterMms = 3;
inline constexpr int kCounterEmail = 4;
inline constexpr int kCounterFlexMail = 5;
inline constexpr int kCounterWindowsLive = 6;
inline constexpr int kCounterReminders = 7;
inline constexpr int kCounterTasks = 8;

struct UnreadCounter {
  uint32_t count;
  BYTE highlight;  // 32 = fully highlighted
  BYTE pressed;
};
extern UnreadCounter UnreadCounters[kUnreadCounterCount];

// ---- call, sync, data and music values ----
extern BYTE TalkingFlag;          // a voice call is connected
extern BYTE DialingFlag;          // a call is being dialled
extern BYTE ActiveSyncFlag;       // the synchronising value, for the top bar's sync blink
extern BYTE DataConnectionLevel;  // 0..7, for the operator line
extern BYTE FenuPlayState;
extern BYTE FenuVolume;           // percent

// ---- pop-ups ----
inline constexpr BYTE kMessageSms = 0;
inline constexpr BYTE kMessageMms = 1;
inline constexpr BYTE kMessageEmail = 2;
inline constexpr int kShownReminderUnits = 20;

extern BYTE ShownMessageType;                 // 0 SMS, 1 MMS, 2 e-mail
extern WCHAR ShownReminder[kShownReminderUnits];  // the reminder sub-key on show
extern BYTE PopupTicks;
extern BYTE RepeatTicks;
// The window in front before the power-off screen, the volume control or the busy-SMS
// offer over the desktop took the screen.
extern HWND PreviousForeground;
