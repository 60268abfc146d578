// The lock window procedure's kept values.
#include "lockscreen/window/kept_values.h"

BYTE StatusIcons[kStatusIconCount] = {};
UnreadCounter UnreadCounters[kUnreadCounterCount] = {};
BYTE TalkingFlag = 0;
BYTE DialingFlag = 0;
BYTE ActiveSyncFlag = 0;
BYTE DataConnectionLevel = 0;
BYTE FenuPlayState = 0;
BYTE FenuVolume = 0;
BYTE ShownMessageType = kMessageSms;
WCHAR ShownReminder[kShownReminderUnits] = {};
BYTE PopupTicks = 0;
BYTE RepeatTicks = 0;
HWND PreviousForeground = nullptr;
