// The process's handle table.
#include "platform/kernel/handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/kernel/errors.h"

namespace platform {
namespace {

std::mutex g_handlesMutex;
std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>>& Table() {
  static auto* table = new std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>>();
  return *table;
}
// Handles are multiples of 4 from 0x1000, never reused during a run, never equal to INVALID_HANDLE_VALUE.
uintptr_t g_nextHandle = 0x1000;

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  std::lock_guard<std::mutex> g(g_handlesMutex);
  // The mutex covers the counter as well as the table, so two threads cannot draw the same number:
  // the first handle is 0x1000, the next 0x1004.
  uintptr_t h = g_nextHandle;
  g_nextHandle += 4;
  Table()[h] = std::move(object);
  return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  std::lock_guard<std::mutex> g(g_handlesMutex);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  // The shared_ptr is copied under the lock, so the caller's object stays alive even if another
  // thread closes the handle meanwhile.
  return it == Table().end() ? nullptr : it->second;
}

bool ReleaseHandle(HANDLE handle) {
  // Dropping the last reference runs the object's destructor, which may do slow work, as an event
  // handle's does when it notifies the device; other handle calls must not wait for that.
  std::shared_ptr<KernelObject> keep;  // destroyed outside the lock
  {
    std::lock_guard<std::mutex> g(g_handlesMutex);
    auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
    if (it == Table().end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    keep = std::move(it->second);
    Table().erase(it);
  }
  return true;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) { return platform::ReleaseHandle(handle) ? TRUE : FALSE; }
