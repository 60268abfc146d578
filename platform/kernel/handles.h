// Kernel handles of a process: files, threads, events, mappings, process handles,
// message queues. Each kind derives from KernelObject; CloseHandle closes any kind.
// Waitable kinds implement the signalled test used by the waits (waits.h).
#pragma once

#include <memory>

#include "platform/kernel/types.h"

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Waitable objects override these; the wait module calls them under its lock.
  virtual bool IsWaitable() const { return false; }
  virtual bool IsSignalled() const { return false; }
  // Called when a wait is satisfied by this object (auto-reset events reset here).
  virtual void OnWaitSatisfied() {}
};

// Gives the object a handle in this process's table; the table holds one reference.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}
// Removes the handle; false (and ERROR_INVALID_HANDLE) when it is not open.
bool ReleaseHandle(HANDLE handle);

}  // namespace platform

BOOL CloseHandle(HANDLE handle);
