// Program starts through the device, and the process handle a start can return.
#include "platform/shellexec.h"

#include "platform/device_link.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/waits.h"

namespace {

// A started process: signalled once the device reports it ended.
class ProcessObject : public platform::KernelObject {
 public:
  explicit ProcessObject(uint32_t id) : id_(id) {}
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override {
    // Without a process number there is nothing to ask the device about, so a wait ends at once.
    if (id_ == 0) return true;
    wire::WireWriter w;
    w.u32(id_);
    std::vector<uint8_t> reply;
    // A lost link or an empty reply counts as ended; otherwise a wait on the process might never
    // finish. Each check is a fresh call to the device.
    if (!platform::link::Call(wire::Op::ProcessAlive, w, &reply) || reply.empty()) return true;
    return reply[0] == 0;
  }

 private:
  uint32_t id_;
};

// Both ways of starting a program meet here. The error is set for a missing name, a failed link
// and a refusal by the device.
bool Start(LPCWSTR file, LPCWSTR parameters, int show, uint32_t* processId) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  wire::WireWriter w;
  w.str16(file).str16(parameters ? parameters : u"").i32(show);
  std::vector<uint8_t> reply;
  if (!platform::link::Call(wire::Op::Start, w, &reply)) {
    SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  wire::WireReader in(reply);
  // The reply is read in its wire order: success byte, error, process number.
  bool ok = in.u8() != 0;
  uint32_t error = in.u32();
  *processId = in.u32();
  // A refusal that carries error 0 is reported as ERROR_FILE_NOT_FOUND, so the caller does not see
  // a failure without a reason.
  if (!ok) SetLastError(error ? error : ERROR_FILE_NOT_FOUND);
  return ok && !in.failed();
}

}  // namespace

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  if (!info || info->cbSize == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  uint32_t id = 0;
  if (!Start(info->lpFile, info->lpParameters, info->nShow, &id)) {
    // By the shell's convention hInstApp values above 32 mean success, hence 2 here and 33 below.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(2));
    return FALSE;
  }
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(33));
  // Only a caller that sets the mask gets a handle, and it must close it; for others hProcess
  // stays null.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = platform::RegisterHandle(std::make_shared<ProcessObject>(id));
  return TRUE;
}

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, void*, void*, BOOL, DWORD, LPVOID, LPCWSTR, void*,
                    LPPROCESS_INFORMATION pi) {
  uint32_t id = 0;
  // The program must be named by applicationName; commandLine is passed on as its parameters.
  if (!Start(applicationName, commandLine, 1, &id)) return FALSE;
  if (pi) {
    pi->hProcess = platform::RegisterHandle(std::make_shared<ProcessObject>(id));
    pi->hThread = nullptr;
    pi->dwProcessId = id;
    pi->dwThreadId = 0;
  }
  return TRUE;
}
