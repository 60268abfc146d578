// The client table and the posts to the clients.
#include "watcher/client_table.h"

#include <mutex>

#include "watcher/watcher_state.h"

namespace {

// Empties the slots of windows that no longer exist. Called with the table locked.
void DropEndedClients() {
  for (HWND& slot : Watcher.ClientTable)
    if (slot && !IsWindow(slot)) slot = nullptr;
}

}  // namespace

bool RegisterClient(HWND client) {
  std::lock_guard<std::mutex> lock(Watcher.ClientTableLock);
  DropEndedClients();
  for (HWND& slot : Watcher.ClientTable) {
    if (!slot) {
      slot = client;
      return true;
    }
  }
  return false;
}

bool UnregisterClient(HWND client) {
  std::lock_guard<std::mutex> lock(Watcher.ClientTableLock);
  for (HWND& slot : Watcher.ClientTable) {
    if (slot && slot == client) {
      slot = nullptr;
      return true;
    }
  }
  return false;
}

int PostToClients(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND clients[kClientSlots] = {};
  {
    std::lock_guard<std::mutex> lock(Watcher.ClientTableLock);
    DropEndedClients();
    for (int i = 0; i < kClientSlots; ++i) clients[i] = Watcher.ClientTable[i];
  }
  // Posted outside the lock: a post is a round trip to the phone.
  int posted = 0;
  for (HWND client : clients)
    if (client && PostMessageW(client, msg, wParam, lParam)) ++posted;
  return posted;
}

void ClientSlots(HWND out[kClientSlots]) {
  std::lock_guard<std::mutex> lock(Watcher.ClientTableLock);
  for (int i = 0; i < kClientSlots; ++i) out[i] = Watcher.ClientTable[i];
}
