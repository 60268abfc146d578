// The caller screen: its coming up on the watcher's WM_RunCaller (an incoming or waiting call
// from the caller values, an outgoing one from the phone window's caller-ID child), its
// curtains, layout, timers and entrance, the phone's later caller details and the last
// call's time, the ringer muted, and its tear-down on WM_EndCaller (locked again with the exit
// animation, or hidden).
#pragma once

#include "platform/kernel/types.h"
#include "platform/windows/window.h"

// WM_RunCaller: `CallType` := the call type; any pad or panel closes; the lock screen slides
// out first for an incoming call over the held lock; then the caller screen of the kind.
void RunCaller(HWND window, BYTE callType);
// The caller screen of an incoming or waiting call, from `IncomingName` and `IncomingNumber`.
void ShowIncomingCaller();
// The outgoing-call screen from the phone window's "MS_PHONE_CALLERIDINFO" child ("name\r\n
// number"); nothing is shown without the child.
void ShowDialingCaller(HWND phoneWindow);
// Curtains, layout, the small clock's timer, the window shown in front and the entrance.
void AwakeCallerID();
void StartCallerScreen();
// The system's menu, dialog and input-panel button windows are hidden when they are topmost.
void HideTopmostWindows();
// WM_CallerPropName: the number's label ("Incoming Caller PropName") beside the number.
void UpdateCallerProperty();
// WM_CallerName: the caller's number and name as the phone keeps them, with the contact's
// picture or the fallback.
void UpdateCallerFromPhoneState();
// WM_UpdateLastCall: the phone window's "MS_PHONE_ELAPSEDTIME" text into the last call's
// time; true when there was one.
bool UpdateLastCallTime(HWND phoneWindow);
// The release of a volume or navigation key on the caller screen silences the ringer
// through the task bar (not during call waiting).
void MuteRing();
// WM_EndCaller: `relock` 1 locks again with the exit animation; 0 hides the window (the
// task bar comes back).
void EndCaller(int relock);
