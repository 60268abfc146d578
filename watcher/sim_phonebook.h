// The watcher's copy of the SIM card's phone book: loaded when the watcher window is created
// and again whenever the SIM manager reports an entry stored or deleted (on a thread of the
// SIM manager), read by the caller lookup on the window thread. A load builds a whole new
// cache and swaps it in under a lock, so that a lookup sees either the old book or the new
// one, never a book half rebuilt.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/kernel/types.h"
#include "platform/sim/sim.h"

// Slots of the cache and the characters kept of each name and number.
inline constexpr int kSimSlots = 255;
inline constexpr int kSimTextUnits = 30;  // 29 characters and the terminator

// Slot i holds phone-book entry i + 1; an entry that could not be read is an empty slot.
struct SimCache {
  int SimEntryCount = 0;
  WCHAR SimNames[kSimSlots][kSimTextUnits] = {};
  WCHAR SimNumbers[kSimSlots][kSimTextUnits] = {};
};

struct SimPhonebookState {
  std::atomic<HSIM> SimHandle{nullptr};  // null until the first successful initialisation
  HMODULE Library = nullptr;              // cellcore.dll, from the first load to ReleaseSim
  SimInitializeFunction Initialize = nullptr;
  SimDeinitializeFunction Deinitialize = nullptr;
  SimGetPhonebookStatusFunction GetStatus = nullptr;
  SimReadPhonebookEntryFunction ReadEntry = nullptr;
  std::mutex LoadLock;   // one load at a time (the window thread's and the SIM manager's)
  std::mutex CacheLock;  // guards Cache, the pointer only; a cache is never changed once in
  std::shared_ptr<const SimCache> Cache = std::make_shared<SimCache>();
};

extern SimPhonebookState SimPhonebook;

// Fills the cache from the card: the SIM manager is initialised first when it is not yet
// (with the card's notifications to SimNotifyCallback); the used entries 1 .. used count,
// at most 255, each cut to 29 characters. When the manager cannot be initialised or the
// status cannot be read the cache stays as it was.
void LoadSimPhonebook();
// The SIM manager's callback: an entry stored or deleted reloads the cache (empty when the
// status then cannot be read); other codes are ignored.
void SimNotifyCallback(DWORD code, const void* data, DWORD size, DWORD parameter);
// Ends the use of the SIM manager (when it was initialised), frees cellcore.dll and empties
// the cache.
void ReleaseSim();
// The cache as it stands now; it stays valid while held.
std::shared_ptr<const SimCache> CurrentSimCache();
