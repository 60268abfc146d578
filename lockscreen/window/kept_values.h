// The values the lock window keeps from the watcher's messages, in one record, for the top
// bar, the counters, the caller screen, the music bar and the pop-ups to read. All of them
// are owned by the window thread.
#pragma once

#include <cstdint>

#include "library/phone_status.h"
#include "platform/kernel/types.h"

// ---- StatusIcons: the top bar's icons, in the slots of library/phone_status.h ----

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

// ---- pop-ups ----
inline constexpr BYTE kMessageSms = 0;
inline constexpr BYTE kMessageMms = 1;
inline constexpr BYTE kMessageEmail = 2;
inline constexpr int kShownReminderUnits = 20;

struct KeptValues {
  BYTE StatusIcons[kStatusIconCount] = {};
  UnreadCounter UnreadCounters[kUnreadCounterCount] = {};

  // ---- call, sync, data, battery, signal and music values ----
  BYTE TalkingFlag = 0;          // a voice call is connected
  BYTE DialingFlag = 0;          // a call is being dialled
  BYTE ActiveSyncFlag = 0;       // the synchronising value, for the top bar's sync blink
  BYTE DataConnectionLevel = 0;  // 0..7, for the operator line
  BYTE BatteryPercent = 0;       // as the watcher last reported it (0 until the first report)
  BYTE SignalBars = 0;           // 0 to 5, from the phone's raw signal strength (SetSignalBars)
  BYTE FenuPlayState = 0;
  BYTE FenuVolume = 0;  // percent

  // ---- pop-ups ----
  BYTE ShownMessageType = kMessageSms;            // 0 SMS, 1 MMS, 2 e-mail
  WCHAR ShownReminder[kShownReminderUnits] = {};  // the reminder sub-key on show
  BYTE PopupTicks = 0;
  BYTE RepeatTicks = 0;
  // The window in front before the power-off screen, the volume control or the busy-SMS
  // offer over the desktop took the screen.
  HWND PreviousForeground = nullptr;
};

extern KeptValues Kept;
