// The folder change notifications over inotify: one watching thread per program, started
// by the first registration and joined when the last one ends.
//
// Locks: `life_` orders registering and deregistering (and the thread's start and end);
// `m_` guards the registrations and watches, which the thread reads. The thread posts while
// it holds `m_`, so a deregistration that took `m_` is never followed by a post of its own.
#include "platform/files/folder_notify.h"

#include <limits.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/files/directory_listing.h"
#include "platform/files/device_paths.h"
#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/windows/local_windows.h"

namespace platform {
namespace {

constexpr uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

struct Registration {
  HWND hwnd;
  DWORD mask;
  UINT msg;
  bool recursive;
};

// One inotify watch: its host folder and the registrations that listen to it.
struct Watch {
  std::string hostFolder;
  std::set<uint32_t> owners;
};

// A change as the programs see it, for one watch.
struct Change {
  int wd;
  DWORD event;
  std::string hostPath;  // the entry's host path (a folder made is watched for recursive owners)
};

class FolderWatcher {
 public:
  DWORD Register(HWND hwnd, const SHCHANGENOTIFYENTRY& entry, UINT msg) {
    ResolvedPath r;
    if (DWORD err = ResolveDevicePath(entry.pszWatchDir, &r)) return err;
    if (!r.exists || !r.isDirectory) return ERROR_PATH_NOT_FOUND;
    std::lock_guard<std::mutex> life(life_);
    if (!running_ && !Start()) return ERROR_TOO_MANY_OPEN_FILES;
    bool watched = false;
    bool empty = false;
    {
      std::lock_guard<std::mutex> g(m_);
      const uint32_t id = nextId_++;
      const bool recursive = entry.fRecursive != FALSE;
      registrations_[id] = Registration{hwnd, entry.dwEventMask, msg, recursive};
      watched = WatchTree(id, r.host, recursive);
      if (!watched) DropLocked(id);
      empty = registrations_.empty();
    }
    if (watched) return ERROR_SUCCESS;
    if (empty) Stop();
    return ERROR_TOO_MANY_OPEN_FILES;
  }

  // Whether the window had a registration.
  bool Deregister(HWND hwnd) {
    std::lock_guard<std::mutex> life(life_);
    bool had = false;
    bool empty = false;
    {
      std::lock_guard<std::mutex> g(m_);
      for (auto it = registrations_.begin(); it != registrations_.end();) {
        const uint32_t id = it->first;
        ++it;
        if (registrations_[id].hwnd != hwnd) continue;
        DropLocked(id);
        had = true;
      }
      empty = registrations_.empty();
    }
    if (had && empty && running_) Stop();
    return had;
  }

  bool Runs() {
    std::lock_guard<std::mutex> life(life_);
    return running_;
  }

 private:
  bool Start() {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || wake_ < 0) {
      CloseFds();
      return false;
    }
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  // Called with `life_` held and `m_` free.
  void Stop() {
    const uint64_t one = 1;
    if (write(wake_, &one, sizeof one) < 0) {
      // An eventfd write fails only when its counter is full, and then the thread is woken anyway.
    }
    thread_.join();
    running_ = false;
    std::lock_guard<std::mutex> g(m_);
    watches_.clear();
    CloseFds();
  }

  void CloseFds() {
    if (inotify_ >= 0) close(inotify_);
    if (wake_ >= 0) close(wake_);
    inotify_ = wake_ = -1;
  }

  // Watches `hostFolder` for the registration `id`, with every folder below it when recursive
  // (host symbolic links are not followed). Called with `m_` held.
  bool WatchTree(uint32_t id, const std::string& hostFolder, bool recursive) {
    if (!WatchFolder(id, hostFolder)) return false;
    if (!recursive) return true;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(hostFolder, ec)) {
      std::error_code kind;
      if (!e.is_directory(kind) || e.is_symlink(kind)) continue;
      if (base::IsAttributeTableHostName(e.path().filename().string())) continue;
      // A folder that went meanwhile is simply not watched.
      WatchTree(id, e.path().string(), true);
    }
    return true;
  }

  bool WatchFolder(uint32_t id, const std::string& hostFolder) {
    const int wd = inotify_add_watch(inotify_, hostFolder.c_str(), kWatchedEvents);
    if (wd < 0) return errno == ENOENT || errno == ENOTDIR;
    Watch& w = watches_[wd];
    w.hostFolder = hostFolder;
    w.owners.insert(id);
    return true;
  }

  // Ends a registration and the watches no one else listens to. Called with `m_` held.
  void DropLocked(uint32_t id) {
    registrations_.erase(id);
    for (auto it = watches_.begin(); it != watches_.end();) {
      it->second.owners.erase(id);
      if (it->second.owners.empty()) {
        inotify_rm_watch(inotify_, it->first);
        it = watches_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Run() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      ssize_t n = read(inotify_, buffer, sizeof buffer);
      if (n <= 0) continue;
      n = WithMovesWhole(buffer, n, sizeof buffer);
      std::lock_guard<std::mutex> g(m_);
      Tell(ChangesOf(buffer, n));
    }
  }

  // A rename's two halves are queued one after the other, and a read can come between
  // them: while the read ends with a move away, whose move into a watched folder may
  // follow, what comes within a moment is read after it (a move out of the watched folders
  // has no second half and is told as a removal once the moment is over). The bytes in
  // `buffer`.
  ssize_t WithMovesWhole(char* buffer, ssize_t n, size_t size) {
    constexpr int kSecondHalfMs = 20;
    constexpr size_t kRoomForAnyEvent = sizeof(inotify_event) + NAME_MAX + 1;
    while (size - static_cast<size_t>(n) >= kRoomForAnyEvent && EndsWithMoveAway(buffer, n)) {
      pollfd fd = {inotify_, POLLIN, 0};
      if (poll(&fd, 1, kSecondHalfMs) <= 0) break;
      const ssize_t more = read(inotify_, buffer + n, size - static_cast<size_t>(n));
      if (more <= 0) break;
      n += more;
    }
    return n;
  }

  // Whether the last event of the read is a move away (its second half comes after it).
  static bool EndsWithMoveAway(const char* buffer, ssize_t n) {
    const inotify_event* last = nullptr;
    for (ssize_t off = 0; off < n;) {
      last = reinterpret_cast<const inotify_event*>(buffer + off);
      off += static_cast<ssize_t>(sizeof(inotify_event) + last->len);
    }
    return last && (last->mask & IN_MOVED_FROM);
  }

  // The changes of one read, in order. A rename inside the watched folders is one change at
  // its new name; a file written under an attribute table's temporary name and renamed into
  // place (how the phone's control commands write) is a file made.
  std::vector<Change> ChangesOf(const char* buffer, ssize_t n) {
    struct Event {
      int wd;
      uint32_t mask;
      uint32_t cookie;
      std::string name;
    };
    std::vector<Event> events;
    for (ssize_t off = 0; off < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buffer + off);
      off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      events.push_back({ev->wd, ev->mask, ev->cookie, ev->len ? std::string(ev->name) : std::string()});
    }
    std::set<uint32_t> movedTo, movedFromVisible;
    for (const auto& e : events) {
      if (e.mask & IN_MOVED_TO) movedTo.insert(e.cookie);
      if ((e.mask & IN_MOVED_FROM) && !base::IsAttributeTableHostName(e.name)) movedFromVisible.insert(e.cookie);
    }
    std::vector<Change> changes;
    for (const auto& e : events) {
      if (e.mask & IN_IGNORED) {
        // The folder went (or its watch was ended): nothing more comes for it, once what
        // came before is told.
        ignored_.push_back(e.wd);
        continue;
      }
      auto w = watches_.find(e.wd);
      if (w == watches_.end() || e.name.empty() || base::IsAttributeTableHostName(e.name)) continue;
      const bool folder = (e.mask & IN_ISDIR) != 0;
      const std::string path = base::JoinHostPath(w->second.hostFolder, e.name);
      DWORD event = 0;
      if (e.mask & IN_CREATE) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) continue;
        event = folder ? SHCNE_MKDIR : SHCNE_CREATE;
      } else if (e.mask & IN_DELETE) {
        event = folder ? SHCNE_RMDIR : SHCNE_DELETE;
      } else if (e.mask & IN_MOVED_FROM) {
        if (movedTo.count(e.cookie)) continue;  // told at its new name
        event = folder ? SHCNE_RMDIR : SHCNE_DELETE;
      } else if (e.mask & IN_MOVED_TO) {
        if (movedFromVisible.count(e.cookie)) event = folder ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM;
        else event = folder ? SHCNE_MKDIR : SHCNE_CREATE;
      }
      if (event) changes.push_back({e.wd, event, path});
    }
    return changes;
  }

  // Posts each change to the registrations of its watch whose mask holds it, and watches the
  // folders that came into a recursive registration's tree. Called with `m_` held.
  void Tell(const std::vector<Change>& changes) {
    std::vector<HWND> gone;
    for (const auto& c : changes) {
      auto w = watches_.find(c.wd);
      if (w == watches_.end()) continue;
      const std::set<uint32_t> owners = w->second.owners;
      for (uint32_t id : owners) {
        const Registration& r = registrations_[id];
        if (r.recursive && (c.event == SHCNE_MKDIR || c.event == SHCNE_RENAMEFOLDER)) WatchTree(id, c.hostPath, true);
        if (!(r.mask & c.event)) continue;
        if (!PostFromPhone(r.hwnd, r.msg, static_cast<WPARAM>(c.event), 0)) {
          gone.push_back(r.hwnd);
          continue;
        }
        char text[64];
        std::snprintf(text, sizeof text, "0x%X 0x%X 0x%X", HwndToId(r.hwnd), r.msg, static_cast<unsigned>(c.event));
        link::Tell(wire::JournalNotice{"filechange", text});
      }
    }
    for (int wd : ignored_) watches_.erase(wd);
    ignored_.clear();
    // A window that went without deregistering: its registrations end here (the thread
    // itself ends with the next deregistration or with the program).
    for (HWND hwnd : gone)
      for (auto it = registrations_.begin(); it != registrations_.end();) {
        const uint32_t id = it->first;
        ++it;
        if (registrations_[id].hwnd == hwnd) DropLocked(id);
      }
  }

  std::mutex life_;
  bool running_ = false;  // under life_
  std::thread thread_;
  int inotify_ = -1;
  int wake_ = -1;

  std::mutex m_;
  uint32_t nextId_ = 1;
  std::map<uint32_t, Registration> registrations_;
  std::map<int, Watch> watches_;
  std::vector<int> ignored_;  // the watches of one read that ended
};

// Never destroyed: the program ends with _exit, and a test process may end with the thread up.
FolderWatcher& Watcher() {
  static auto* w = new FolderWatcher();
  return *w;
}

}  // namespace

bool FolderNotifyThreadRuns() { return Watcher().Runs(); }

void EndFolderNotifications(HWND hwnd) {
  const DWORD saved = GetLastError();
  Watcher().Deregister(hwnd);
  SetLastError(saved);
}

}  // namespace platform

BOOL SHChangeNotifyRegister(HWND hwnd, const SHCHANGENOTIFYENTRY* entry, UINT msg) {
  if (!hwnd || !platform::FindLocalWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!entry || !entry->pszWatchDir || !entry->pszWatchDir[0] || !entry->dwEventMask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (DWORD err = platform::Watcher().Register(hwnd, *entry, msg)) {
    SetLastError(err);
    return FALSE;
  }
  return TRUE;
}

BOOL SHChangeNotifyDeregister(HWND hwnd) {
  if (!platform::Watcher().Deregister(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
