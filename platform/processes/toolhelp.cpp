// Process snapshots over the device link: the device's process list at the moment of the
// snapshot, kept in the snapshot's handle.
#include "platform/processes/toolhelp.h"

#include <mutex>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/link/device_link.h"
#include "platform/text/wide_strings.h"

namespace {

// Copies the device's process list into a handle and lets the caller walk it.
// CreateToolhelp32Snapshot fetches the list once; Process32First and Process32Next both go through
// Walk, which checks handle and record, to Take, which fills in one entry. The position lives in
// the snapshot, so all users of one handle share a single walk.
class Snapshot : public platform::KernelObject {
 public:
  explicit Snapshot(std::vector<wire::ProcessEntry> processes) : processes_(std::move(processes)) {}
  // The entry at the walk's position, then one on; false past the end.
  bool Take(size_t at, PROCESSENTRY32* entry) {
    std::lock_guard<std::mutex> g(m_);
    // Resolved under the lock, so that two threads calling Process32Next on one handle get
    // different entries.
    if (at == kNext) at = next_;
    // Past the end neither the position nor the caller's record changes, so further calls keep
    // failing until Process32First starts over.
    if (at >= processes_.size()) return false;
    const wire::ProcessEntry& p = processes_[at];
    *entry = PROCESSENTRY32{};
    entry->dwSize = sizeof(PROCESSENTRY32);
    entry->cntUsage = 1;
    entry->th32ProcessID = p.processId;
    entry->cntThreads = 1;
    // wcsncpy writes no terminator when the name fills the space, so the last character is set by
    // hand; longer names are cut.
    wcsncpy(entry->szExeFile, p.file.c_str(), MAX_PATH - 1);
    entry->szExeFile[MAX_PATH - 1] = 0;
    next_ = at + 1;
    return true;
  }
  static constexpr size_t kNext = static_cast<size_t>(-1);

 private:
  std::mutex m_;
  std::vector<wire::ProcessEntry> processes_;
  size_t next_ = 0;
};

BOOL Walk(HANDLE snapshot, LPPROCESSENTRY32 entry, size_t at) {
  auto s = platform::LookupHandleAs<Snapshot>(snapshot);
  if (!s) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The size is checked before anything is written, as Take overwrites the whole record.
  if (!entry || entry->dwSize != sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!s->Take(at, entry)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  wire::ProcessListAnswer list;
  // Without the process flag the device is not asked.
  if (!(flags & TH32CS_SNAPPROCESS) || !platform::link::Call(wire::ProcessListRequest{}, &list)) {
    SetLastError(ERROR_GEN_FAILURE);
    return INVALID_HANDLE_VALUE;
  }
  return platform::RegisterHandle(std::make_shared<Snapshot>(std::move(list.processes)));
}

// Position 0 also rewinds the walk: Take leaves the next position at 1.
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) { return Walk(snapshot, entry, 0); }

BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return Walk(snapshot, entry, Snapshot::kNext); }

BOOL CloseToolhelp32Snapshot(HANDLE snapshot) {
  // The type check keeps this call from closing a handle of another kind.
  if (!platform::LookupHandleAs<Snapshot>(snapshot)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(snapshot);
}
