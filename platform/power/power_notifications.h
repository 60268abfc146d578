// The power manager's notifications into a program's message queue (message_queues.h):
// every transition with its flags and state name, and every change of the battery, in the
// power broadcast layout the power manager writes.
#pragma once

#include "platform/kernel/types.h"

#define PBT_TRANSITION 0x00000001
#define PBT_POWERINFOCHANGE 0x00000008
#define POWER_NOTIFY_ALL 0xFFFFFFFF

// A transition: its flags, the state name's length in bytes (with its terminating zero)
// and the name. A battery change: Length is the size of POWER_BROADCAST_POWER_INFO, which
// follows in place of the name.
struct POWER_BROADCAST {
  DWORD Message;
  DWORD Flags;
  DWORD Length;
  WCHAR SystemPowerState[1];
};

struct POWER_BROADCAST_POWER_INFO {
  DWORD dwNumLevels;
  DWORD dwBatteryLifeTime;
  DWORD dwBatteryFullLifeTime;
  DWORD dwBackupBatteryLifeTime;
  DWORD dwBackupBatteryFullLifeTime;
  BYTE bACLineStatus;
  BYTE bBatteryFlag;
  BYTE bBatteryLifePercent;
  BYTE bBackupBatteryFlag;
  BYTE bBackupBatteryLifePercent;
};

// The notifications of `flags` (PBT_TRANSITION, PBT_POWERINFOCHANGE, or POWER_NOTIFY_ALL)
// go into `queue` from now on, until StopPowerNotifications. Null (ERROR_INVALID_PARAMETER)
// for a handle that is not a message queue or no flags.
HANDLE RequestPowerNotifications(HANDLE queue, DWORD flags);
BOOL StopPowerNotifications(HANDLE notifications);
