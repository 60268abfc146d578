// The phone's state values as the watcher keeps them and hands them on: broadcast to Kelo
// and the clients, forwarded to Kelo only, or kept and then told; Kelo's request for every
// kept counter; the headphone rule that starts and closes the music player.
#pragma once

#include "platform/kernel/types.h"

// Signal, operator, ringer, Wi-Fi: broadcast as they came.
void OnStateBroadcast(UINT msg, WPARAM value);
// The next alarm, the wallpaper, the music player's title, album, status and volume, the
// user's weather, the owner information: posted to Kelo as they came.
void OnForwardedState(UINT msg, WPARAM value);
// WM_CHANGE_PHONEMISSEDCALLS: the count kept and told; a nonzero count while locked and
// outside a call also posts WM_RepeatLock.
void OnMissedCalls(WPARAM count);
// WM_CHANGE_SN_BLUETOOTH: `BluetoothOn` := bit 0; broadcast.
void OnBluetoothChanged(WPARAM value);
// WM_CHANGE_CONNECTIONSCOUNT: kept; broadcast.
void OnConnectionsCount(WPARAM count);
// WM_CHANGE_CELLSYSTEMCONNECTED: `CellLevel` := CellularConnectionLevel; broadcast with it.
void OnCellSystemConnected(WPARAM value);
// WM_ChangeActiveSync: `Syncing` kept; told.
void OnActiveSync(WPARAM value);
// WM_DeviceLockChanged: the low byte kept; logs "DLStatus %d" with `DebugOn`.
void OnDeviceLockChanged(WPARAM value);
// WM_CHANGE_WLMUNREAD: `ImUnread` kept; told.
void OnMessengerUnread(WPARAM count);
// WM_CallerPropName: once per offered call with a known caller, told.
void OnCallerPropName(WPARAM value);
// WM_CallerName: while an unknown caller is offered, told.
void OnCallerName(WPARAM value);
// WM_RequestState: every kept counter to Kelo, in the protocol's order (the negative MMS,
// voice-mail and e-mail counts left out, the music player's lines only while it runs).
void OnRequestState();

// The level 0..7 of the data connection: the number of the highest set bit among bits 0..6
// plus 1, 0 when none is set.
BYTE CellularConnectionLevel(DWORD value);

// The headphone messages: the Bluetooth profile mask (WM_CHANGE_BT_HEADPHONE), the Bluetooth
// value (WM_CHANGE_BT_MSHEADPHONE), the wired headset (WM_CHANGE_HEADPHONE), the Bluetooth
// headset (WM_BtHeadsetChanged).
void OnBtHeadphone(WPARAM mask);
void OnBtMsHeadphone(WPARAM value);
void OnHeadphone(WPARAM value);
void OnBtHeadsetChanged(WPARAM value);
