// The emergency call as the watcher reports it, shown on the dialer: dialling, connected
// (with the call's time), disconnected and busy. Each acts only while the dialer is shown.
// After a busy line or a disconnection the Call button works again.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// WM_DialingChanged, WM_CallStateChanged, WM_CallDisconnected, WM_LineBusy.
void OnEmergencyDialing();
void OnEmergencyConnected();
void OnEmergencyDisconnected();
void OnEmergencyLineBusy();
// The status line " - %s" with the connected call's time (timer 1050).
void ShowCallTime(uint32_t seconds);
// The status line emptied (its buffers kept).
void ClearDialerStatus();
// "mm:ss", or "hh:mm:ss" from an hour on.
void FormatCallTime(uint32_t seconds, WCHAR* buffer, UINT size);
