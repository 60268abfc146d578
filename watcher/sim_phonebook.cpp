// LoadSimPhonebook, SimNotifyCallback and ReleaseSim.
#include "watcher/sim_phonebook.h"

#include <algorithm>

#include "platform/kernel/modules.h"

// Reads the SIM card's phone book through functions looked up by ordinal in cellcore.dll and
// publishes the result as a cache that is not changed afterwards. Load serves both the first fill
// and the change callback and holds LoadLock throughout; CacheLock is taken inside it only for the
// pointer swap, so a lookup does not wait for the card.
SimPhonebookState SimPhonebook;

namespace {

bool LoadFunctions(SimPhonebookState& s) {
  // A library that is already loaded is not searched again; Initialize, set to null below when one
  // of the four functions is missing, tells whether the set is complete.
  if (s.Library) return s.Initialize != nullptr;
  s.Library = LoadLibraryW(u"cellcore.dll");
  if (!s.Library) return false;
  auto at = [&s](WORD ordinal) { return GetProcAddressW(s.Library, MAKEINTRESOURCEW(ordinal)); };
  s.Initialize = reinterpret_cast<SimInitializeFunction>(at(CELLCORE_SIM_INITIALIZE));
  s.Deinitialize = reinterpret_cast<SimDeinitializeFunction>(at(CELLCORE_SIM_DEINITIALIZE));
  s.ReadEntry = reinterpret_cast<SimReadPhonebookEntryFunction>(at(CELLCORE_SIM_READ_PHONEBOOK_ENTRY));
  s.GetStatus = reinterpret_cast<SimGetPhonebookStatusFunction>(at(CELLCORE_SIM_GET_PHONEBOOK_STATUS));
  if (!s.Initialize || !s.Deinitialize || !s.ReadEntry || !s.GetStatus) s.Initialize = nullptr;
  return s.Initialize != nullptr;
}

void CopyCut(const WCHAR* from, WCHAR* to) {
  int n = 0;
  while (n < kSimTextUnits - 1 && from[n]) {
    to[n] = from[n];
    ++n;
  }
  to[n] = 0;
}

void SwapIn(std::shared_ptr<const SimCache> cache) {
  std::lock_guard<std::mutex> g(SimPhonebook.CacheLock);
  SimPhonebook.Cache = std::move(cache);
}

// The load itself; false when the manager or the status is not there.
bool Load() {
  SimPhonebookState& s = SimPhonebook;
  std::lock_guard<std::mutex> g(s.LoadLock);
  if (!s.SimHandle.load()) {
    if (!LoadFunctions(s)) return false;
    HSIM handle = nullptr;
    if (FAILED(s.Initialize(SIM_INIT_SIMCARD_NOTIFICATIONS, SimNotifyCallback, 0, &handle)) || !handle) return false;
    s.SimHandle = handle;
  }
  DWORD used = 0, total = 0;
  if (FAILED(s.GetStatus(s.SimHandle.load(), SIM_PBSTORAGE_SIM, &used, &total))) return false;
  auto cache = std::make_shared<SimCache>();
  cache->SimEntryCount = static_cast<int>(std::min<DWORD>(used, kSimSlots));
  // Slots count from 0 and the card's entries from 1: with 300 entries used the count is cut to
  // 255, and slots 0 to 254 take entries 1 to 255.
  for (int i = 0; i < cache->SimEntryCount; ++i) {
    SIMPHONEBOOKENTRY entry{};
    entry.cbSize = sizeof entry;
    // A failed read leaves the entry as made here: an empty slot.
    s.ReadEntry(s.SimHandle.load(), SIM_PBSTORAGE_SIM, static_cast<DWORD>(i + 1), &entry);
    CopyCut(entry.lpszText, cache->SimNames[i]);
    CopyCut(entry.lpszAddress, cache->SimNumbers[i]);
  }
  SwapIn(std::move(cache));
  return true;
}

}  // namespace

void LoadSimPhonebook() { Load(); }

void SimNotifyCallback(DWORD code, const void*, DWORD, DWORD) {
  if (code != SIM_NOTIFY_PBE_STORED && code != SIM_NOTIFY_PBE_DELETED) return;
  // A reload that fails empties the book, because the old one no longer matches the card.
  if (!Load()) SwapIn(std::make_shared<SimCache>());
}

void ReleaseSim() {
  SimPhonebookState& s = SimPhonebook;
  // The exchange hands the handle to one caller only, and Deinitialize must run before FreeLibrary
  // because it points into that library.
  if (HSIM handle = s.SimHandle.exchange(nullptr)) s.Deinitialize(handle);
  std::lock_guard<std::mutex> g(s.LoadLock);
  if (s.Library) FreeLibrary(s.Library);
  s.Library = nullptr;
  s.Initialize = nullptr;
  SwapIn(std::make_shared<SimCache>());
}

std::shared_ptr<const SimCache> CurrentSimCache() {
  std::lock_guard<std::mutex> g(SimPhonebook.CacheLock);
  return SimPhonebook.Cache;
}
