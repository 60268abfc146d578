// What the watcher does when the line callback tells it that a call connected or ended
// (WM_CallStateChanged) or that dialling started or ended (WM_DialingChanged), when an
// unknown caller's number did not come in time (WM_UnknownCallerTimeout), and when Kelo
// asks at its start for the caller screen of a call already offered (WM_CheckCaller).
// The line callback keeps `Talking`, `Dialing`, `Incoming` and the call's kind and posts the
// messages to the watcher's own window; these handlers only read them.
#pragma once

#include "platform/kernel/types.h"

// The kinds of `CallType`: none, offered while locked, offered while unlocked, a call
// waiting, outgoing.
inline constexpr BYTE kCallNone = 0;
inline constexpr BYTE kCallIncomingLocked = 1;
inline constexpr BYTE kCallIncomingUnlocked = 2;
inline constexpr BYTE kCallWaiting = 3;
inline constexpr BYTE kCallOutgoing = 4;

// The pauses of the relock after a call that ended while locked.
inline constexpr DWORD kRelockPauseMs = 200;

// WM_CallStateChanged. A call connected: with the talk-blank option the display goes off
// after `BlankOnTalkDelayMS`; with `VibrateOnConnect` a 150 ms vibration. The call ended:
// the display back on, the caller screen told the last call, and, while locked (no call on
// hold), the relock: WM_CallEndedLocked, the phone's dialog in front minimised, Kelo woken.
void OnCallStateChanged();
// WM_DialingChanged: nothing while Kelo's emergency pad is open. Without `DialedID` the
// lock screen steps aside while dialling and comes back after; with it the caller screen
// shows the outgoing call.
void OnDialingChanged();
// Timer WM_UnknownCallerTimeout: an offered call still without its caller screen gets it
// with the caller "unknown".
void OnUnknownCallerTimeout();
// WM_CheckCaller: Kelo looked up again; a caller screen requested for the call is shown.
void OnCheckCaller();

// The talk-blank option in force: `ACBlankOnTalk` on external power, else `BlankOnTalk`.
bool TalkBlankOption();
