// Program starts through the device, and the process handle a start can return.
#include "platform/processes/shell_execute.h"

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/link/device_link.h"

#include <mutex>
#include <vector>

namespace {

// A started process: signalled once the device reports that it ended. The state is
// kept here and changed only under the wait lock, as every waitable kind's.
class ProcessObject : public platform::KernelObject {
 public:
  explicit ProcessObject(uint32_t id) : id_(id) {}
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return ended_; }
  uint32_t id() const { return id_; }
  void MarkEnded() { ended_ = true; }  // under waits::Lock()

 private:
  uint32_t id_;
  bool ended_ = false;
};

// Guards the list below. MarkEnded releases it before taking the wait lock, so the two are not
// nested here.
std::mutex g_processesMutex;
// Weak pointers, so that the list does not keep a process object alive once its handle is gone.
// The vector is never destroyed, so an event that arrives during exit still finds it.
std::vector<std::weak_ptr<ProcessObject>>& Processes() {
  static auto* v = new std::vector<std::weak_ptr<ProcessObject>>();
  return *v;
}

void MarkEnded(uint32_t id) {
  // Strong references keep the matches alive between the two locked sections. Several objects can
  // match, since each handle made for a process has its own.
  std::vector<std::shared_ptr<ProcessObject>> ended;
  {
    std::lock_guard<std::mutex> g(g_processesMutex);
    auto& v = Processes();
    for (auto it = v.begin(); it != v.end();) {
      auto p = it->lock();
      if (!p) {
        // Expired entries are swept out on the way, whichever process ended.
        it = v.erase(it);
        continue;
      }
      if (p->id() == id) ended.push_back(p);
      ++it;
    }
  }
  if (ended.empty()) return;
  {
    std::lock_guard<std::mutex> g(platform::waits::Lock());
    for (auto& p : ended) p->MarkEnded();
  }
  // Waiters are woken after the state is set and the lock released, so that they find the new
  // state and can take the lock.
  platform::waits::NotifyStateChanged();
}

HANDLE MakeProcessHandle(uint32_t id) {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::link::OnEvent<wire::ProcessEndedEvent>([](const wire::ProcessEndedEvent& e) { MarkEnded(e.processId); });
  });
  // The order matters: the listener is in place and the object listed before the device is asked
  // whether the process lives. An end before the question shows in its answer, a later one arrives
  // as an event. Id 0 counts as ended at once.
  auto object = std::make_shared<ProcessObject>(id);
  {
    std::lock_guard<std::mutex> g(g_processesMutex);
    Processes().push_back(object);
  }
  HANDLE h = platform::RegisterHandle(object);
  // A process that ended before the handle was registered is seen here.
  if (id == 0 || !platform::link::Ask(wire::ProcessAliveRequest{id}).alive) MarkEnded(id);
  return h;
}

bool Start(LPCWSTR file, LPCWSTR parameters, int show, uint32_t* processId) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  wire::StartAnswer started;
  if (!platform::link::Call(wire::StartRequest{file, parameters ? parameters : u"", show}, &started)) {
    SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  *processId = started.processId;
  // A refusal without an error code is reported as a missing file.
  if (!started.ok) SetLastError(started.error ? started.error : ERROR_FILE_NOT_FOUND);
  return started.ok;
}

}  // namespace

// The result is given three ways: the return value, the last error and hInstApp, where by the
// shell's convention values above 32 mean success; hence 33 here and 2 for each failed start.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  if (!info || info->cbSize == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  uint32_t id = 0;
  if (!Start(info->lpFile, info->lpParameters, info->nShow, &id)) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(2));
    return FALSE;
  }
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(33));
  // Without the flag no handle is made, and hProcess stays null.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = MakeProcessHandle(id);
  return TRUE;
}

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, void*, void*, BOOL, DWORD, LPVOID, LPCWSTR, void*,
                    LPPROCESS_INFORMATION pi) {
  uint32_t id = 0;
  if (!Start(applicationName, commandLine, 1, &id)) return FALSE;
  if (pi) {
    // The caller owns this handle and must close it. There is no thread to offer, so the thread
    // fields stay empty; without `pi` the process is not tracked at all.
    pi->hProcess = MakeProcessHandle(id);
    pi->hThread = nullptr;
    pi->dwProcessId = id;
    pi->dwThreadId = 0;
  }
  return TRUE;
}
