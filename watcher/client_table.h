// The watcher's table of client windows: KeloSettings and KeloC register their windows
// to receive the battery state and the status broadcasts.
//
// Ten slots, all empty at start. A registration takes the first empty slot (the same
// window may hold two slots and then receives everything twice); a full table ignores it.
// An unregistration clears the first slot holding the window. A client that ended
// without unregistering loses its slot: slots whose window is gone are emptied before
// each registration and before each post to the clients.
#pragma once

#include "platform/windows/window.h"
#include "watcher/watcher_state.h"

// True when the window got a slot.
bool RegisterClient(HWND client);
// True when a slot held the window.
bool UnregisterClient(HWND client);
// Posts the message to every client in slot order; returns how many posts were made.
int PostToClients(UINT msg, WPARAM wParam, LPARAM lParam);
// The clients in slot order, empty slots as null (tests, logs).
void ClientSlots(HWND out[kClientSlots]);
