// The screen the lock window shows (`ScreenState`), what completing the lock-screen slider
// does (`SliderAction`) and the emergency dialer's sub-state (`DialerState`). One screen is
// shown at a time over the single window; every handler and painter dispatches on these.
#pragma once

#include "lockscreen/window/lock_state.h"
#include "platform/kernel/types.h"

// ---- ScreenState values (5, 6, 15, 16 and 17 are never screen states) ----
inline constexpr BYTE Screen_Locked = 0;           // lock screen with slider, clock, icons, counters, music bar
inline constexpr BYTE Screen_IncomingCall = 1;     // caller screen of an incoming or waiting call
inline constexpr BYTE Screen_OutgoingCall = 2;     // caller screen while dialling out
inline constexpr BYTE Screen_RingVolume = 3;       // ring-volume control
inline constexpr BYTE Screen_InCallVolume = 4;     // in-call volume control
inline constexpr BYTE Screen_PasswordPad = 7;      // PIN pad
inline constexpr BYTE Screen_EmergencyDialer = 8;  // emergency dialer (sub-state DialerState)
inline constexpr BYTE Screen_BusySmsLocked = 9;    // busy-SMS offer over the lock screen
inline constexpr BYTE Screen_BusySmsDesktop = 10;  // busy-SMS offer over the desktop
inline constexpr BYTE Screen_Reminder = 11;        // reminder panel
inline constexpr BYTE Screen_Message = 12;         // message preview panel
inline constexpr BYTE Screen_PowerOff = 13;        // power-off screen
inline constexpr BYTE Screen_MissedCalls = 14;     // missed-call panel
inline constexpr BYTE Screen_Tasks = 18;           // task panel

// ---- SliderAction values: what the slider does after the unlock; 0 shows the unlock
// caption, any other value the "view" caption ----
inline constexpr BYTE Action_Unlock = 0;
inline constexpr BYTE Action_Reminders = 11;
inline constexpr BYTE Action_Message = 12;
inline constexpr BYTE Action_CallHistory = 14;
inline constexpr BYTE Action_Voicemail = 15;
inline constexpr BYTE Action_FlexMail = 16;
inline constexpr BYTE Action_WindowsLive = 17;
inline constexpr BYTE Action_Tasks = 18;

// ---- DialerState values of the emergency dialer ----
inline constexpr BYTE Dialer_Idle = 0;
inline constexpr BYTE Dialer_Dialing = 2;
inline constexpr BYTE Dialer_Connected = 6;
inline constexpr BYTE Dialer_Ended = 8;

// The PIN pad or the emergency dialer is shown.
inline bool IsPadScreen(BYTE state) { return state == Screen_PasswordPad || state == Screen_EmergencyDialer; }
// An emergency call is going on: the dialer is shown and its call has not ended.
inline bool IsEmergencyCallGoingOn() {
  return LockState.ScreenState == Screen_EmergencyDialer && LockState.DialerState != Dialer_Ended;
}
// An emergency call runs: the dialer's call is being dialled or is connected, or its dial
// request is still pending. (The dialer opens, and its calls end, in Dialer_Ended.)
inline bool IsEmergencyCallActive() {
  return LockState.DialerState == Dialer_Dialing || LockState.DialerState == Dialer_Connected ||
         LockState.CallPlaced != 0;
}
