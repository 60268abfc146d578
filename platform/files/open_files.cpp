// The process's table of open files and the held files of the imaging code.
#include "platform/files/open_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files/device_paths.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"

namespace platform {
namespace {

struct Open {
  uint64_t token;
  DWORD access;
  DWORD share;
};

// A held file keeps a descriptor so that its identity stays while it is held.
struct Hold {
  int fd = -1;
  FileId id;
  uint64_t token = 0;
  int count = 0;
};

std::mutex g_mutex;
uint64_t g_nextToken = 1;
std::map<FileId, std::vector<Open>>& Opens() {
  static auto* opens = new std::map<FileId, std::vector<Open>>();
  return *opens;
}
std::map<std::u16string, Hold>& Holds() {  // by canonical device path
  static auto* holds = new std::map<std::u16string, Hold>();
  return *holds;
}

// Opens of made files whose identity has not been looked at yet, and the identities of
// those that have been, by token.
struct MadeOpen {
  int fd;
  Open open;
};
std::vector<MadeOpen>& MadeOpens() {
  static auto* made = new std::vector<MadeOpen>();
  return *made;
}
std::map<uint64_t, FileId>& MadeIds() {
  static auto* ids = new std::map<uint64_t, FileId>();
  return *ids;
}

// Takes the made files' opens into the table by identity, before a check reads it.
void TakeInMadeOpens() {
  auto& made = MadeOpens();
  for (auto m = made.begin(); m != made.end();) {
    struct stat st;
    if (fstat(m->fd, &st) != 0) {
      ++m;  // cannot fail on an open descriptor; looked at again by the next check
      continue;
    }
    const FileId id = FileIdOf(st);
    Opens()[id].push_back(m->open);
    MadeIds()[m->open.token] = id;
    m = made.erase(m);
  }
}

}  // namespace

std::unique_lock<std::mutex> LockOpenFiles() { return std::unique_lock<std::mutex>(g_mutex); }

bool OpenConflicts(const FileId& id, DWORD access, DWORD share) {
  TakeInMadeOpens();
  auto it = Opens().find(id);
  if (it == Opens().end()) return false;
  bool reads = access & (GENERIC_READ | GENERIC_ALL), writes = access & (GENERIC_WRITE | GENERIC_ALL);
  if (!reads && !writes) return false;  // an open for information only is not checked at all
  for (const Open& o : it->second) {
    bool theyRead = o.access & (GENERIC_READ | GENERIC_ALL), theyWrite = o.access & (GENERIC_WRITE | GENERIC_ALL);
    if (reads && !(o.share & FILE_SHARE_READ)) return true;
    if (writes && !(o.share & FILE_SHARE_WRITE)) return true;
    if (theyRead && !(share & FILE_SHARE_READ)) return true;
    if (theyWrite && !(share & FILE_SHARE_WRITE)) return true;
  }
  return false;
}

uint64_t AddOpen(const FileId& id, DWORD access, DWORD share) {
  uint64_t token = g_nextToken++;
  Opens()[id].push_back(Open{token, access, share});
  return token;
}

uint64_t AddMadeOpen(int fd, DWORD access, DWORD share) {
  uint64_t token = g_nextToken++;
  MadeOpens().push_back(MadeOpen{fd, Open{token, access, share}});
  return token;
}

bool FileInUse(const FileId& id) {
  TakeInMadeOpens();
  auto it = Opens().find(id);
  return it != Opens().end() && !it->second.empty();
}

namespace {

void RemoveOpenLocked(const FileId& id, uint64_t token) {
  auto it = Opens().find(id);
  if (it == Opens().end()) return;
  auto& v = it->second;
  for (auto o = v.begin(); o != v.end(); ++o) {
    if (o->token == token) {
      v.erase(o);
      break;
    }
  }
  if (v.empty()) Opens().erase(it);
}

}  // namespace

void RemoveOpen(const FileId& id, uint64_t token) {
  std::lock_guard<std::mutex> g(g_mutex);
  RemoveOpenLocked(id, token);
}

void RemoveMadeOpen(uint64_t token) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto& made = MadeOpens();
  for (auto m = made.begin(); m != made.end(); ++m)
    if (m->open.token == token) {
      made.erase(m);
      return;
    }
  auto id = MadeIds().find(token);
  if (id == MadeIds().end()) return;
  RemoveOpenLocked(id->second, token);
  MadeIds().erase(id);
}

bool HoldFile(std::u16string_view devicePath) {
  ResolvedPath r;
  DWORD err = ResolveDevicePath(devicePath, &r);
  if (!err && (!r.exists || r.reserved)) err = ERROR_FILE_NOT_FOUND;
  if (!err && r.isDirectory) err = ERROR_ACCESS_DENIED;
  if (err) {
    SetLastError(err);
    return false;
  }
  std::u16string key = CanonicalDevicePath(devicePath);
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = Holds().find(key);
  if (it != Holds().end()) {
    ++it->second.count;
    return true;
  }
  int fd = open(r.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return false;
  }
  EntryInfo info;
  err = ReadOpenFileInfo(fd, r.hostFolder, r.hostName, &info);
  if (err) {
    close(fd);
    SetLastError(err);
    return false;
  }
  // A hold stops no open of the file, only its deletion and moves.
  Hold h;
  h.fd = fd;
  h.id = info.id;
  h.count = 1;
  h.token = g_nextToken++;
  Opens()[h.id].push_back(Open{h.token, 0, FILE_SHARE_READ | FILE_SHARE_WRITE});
  Holds()[key] = h;
  return true;
}

bool ReleaseHeldFile(std::u16string_view devicePath) {
  std::u16string key = CanonicalDevicePath(devicePath);
  Hold done;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    auto it = Holds().find(key);
    if (it == Holds().end()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    if (--it->second.count > 0) return true;
    done = it->second;
    Holds().erase(it);
    auto o = Opens().find(done.id);
    if (o != Opens().end()) {
      auto& v = o->second;
      for (auto e = v.begin(); e != v.end(); ++e)
        if (e->token == done.token) {
          v.erase(e);
          break;
        }
      if (v.empty()) Opens().erase(o);
    }
  }
  close(done.fd);
  return true;
}

}  // namespace platform
