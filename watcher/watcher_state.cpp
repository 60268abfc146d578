// The watcher's state record.
#include "watcher/watcher_state.h"

#include <memory>

// Holds the shared record and resets it in place, since its atomics and mutexes cannot be assigned
// from a fresh one.
WatcherState Watcher;

void ConstructWatcherState(WatcherState* state) {
  if (!state) return;
  std::destroy_at(state);
  std::construct_at(state);
}
