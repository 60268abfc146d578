// The requests a program makes of the power manager: a system power state, and the
// policy of unattended mode (the device stays awake with the display off while some
// program holds it).
#pragma once

#include "platform/kernel/types.h"

#define POWER_STATE_ON 0x00010000
#define POWER_STATE_OFF 0x00020000
#define POWER_STATE_CRITICAL 0x00040000
#define POWER_STATE_BOOT 0x00080000
#define POWER_STATE_IDLE 0x00100000
#define POWER_STATE_SUSPEND 0x00200000
#define POWER_STATE_UNATTENDED 0x00400000
#define POWER_STATE_RESET 0x00800000
#define POWER_STATE_USERIDLE 0x01000000
#define POWER_STATE_PASSWORD 0x10000000
#define POWER_FORCE 0x00001000

#define PPN_UNATTENDEDMODE 0x0003

// Asks for the state of `flags` (POWER_STATE_ON or POWER_STATE_IDLE; the name is not used).
// Returns ERROR_SUCCESS, or ERROR_INVALID_PARAMETER for flags of no state the phone goes to.
DWORD SetSystemPowerState(LPCWSTR name, DWORD flags, DWORD options);
// PPN_UNATTENDEDMODE with TRUE enters unattended mode for this process, with FALSE leaves
// it; the mode lasts while one request of any process holds it, and a process's requests
// end with it. Other policies: FALSE (ERROR_INVALID_PARAMETER).
BOOL PowerPolicyNotify(DWORD policy, DWORD data);
// Counts as user activity: the idle and suspend time-outs start again.
void SystemIdleTimerReset();
// The phone switches itself off (HTCUtil.dll's export): every program ends with it.
void HTCUtilDeviceOff();
