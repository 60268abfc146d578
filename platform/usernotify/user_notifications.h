// User notifications: the phone's persistent queue of timed notifications. A notification
// of the time type whose application is "\\.\Notifications\NamedEvents\NAME" sets the named
// event NAME at its start time (the phone's local wall clock). The queue holds every
// program's entries; a fired entry stays listed until it is cleared.
#pragma once

#include "platform/kernel/types.h"

#define CNT_EVENT 1
#define CNT_TIME 2
#define CNT_PERIOD 3
#define CNT_CLASSICTIME 4

struct CE_NOTIFICATION_TRIGGER {
  DWORD dwSize;  // sizeof(CE_NOTIFICATION_TRIGGER)
  DWORD dwType;  // CNT_TIME; the other types are refused
  DWORD dwEvent;
  WCHAR* lpszApplication;
  WCHAR* lpszArguments;
  SYSTEMTIME stStartTime;  // local time
  SYSTEMTIME stEndTime;
};
using PCE_NOTIFICATION_TRIGGER = CE_NOTIFICATION_TRIGGER*;

// The user-interface record of a notification; no notification of this phone has one.
struct CE_USER_NOTIFICATION {
  DWORD ActionFlags;
  WCHAR* pwszDialogTitle;
  WCHAR* pwszDialogText;
  WCHAR* pwszSound;
  DWORD nMaxSound;
  DWORD dwReserved;
};
using PCE_USER_NOTIFICATION = CE_USER_NOTIFICATION*;

struct CE_NOTIFICATION_INFO_HEADER {
  HANDLE hNotification;
  DWORD dwStatus;  // 0 queued, 1 fired
  CE_NOTIFICATION_TRIGGER* pcent;
  CE_USER_NOTIFICATION* pceun;  // always null here
};

// Queues the notification (hNotification 0 for a new one; a handle replaces that one). A
// user-interface record is not taken. Returns its handle (close it with CloseHandle), or 0
// with ERROR_INVALID_PARAMETER for a missing trigger, another size, another type than
// CNT_TIME, an empty application or an invalid start time.
HANDLE CeSetUserNotificationEx(HANDLE hNotification, CE_NOTIFICATION_TRIGGER* trigger,
                               CE_USER_NOTIFICATION* notification);
// Up to `count` handles of the queued notifications into `handles` and their number in
// *needed. FALSE with ERROR_INSUFFICIENT_BUFFER when the array is too small (*needed says how
// many there are); a null array with count 0 only asks for the number (TRUE).
BOOL CeGetUserNotificationHandles(HANDLE* handles, DWORD count, DWORD* needed);
// The notification as one block: the header, the trigger and its strings. *needed is the
// block's size; FALSE with ERROR_INSUFFICIENT_BUFFER while `size` is smaller, and with
// ERROR_INVALID_HANDLE for a notification that is no longer queued.
BOOL CeGetUserNotification(HANDLE hNotification, DWORD size, DWORD* needed, BYTE* buffer);
// Removes it from the queue; FALSE with ERROR_INVALID_HANDLE when it is not queued.
BOOL CeClearUserNotification(HANDLE hNotification);
