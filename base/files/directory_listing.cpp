// Host folder listings with a cache kept up to date through inotify.
//
// Every folder that is listed gets an inotify watch before it is read. Each lookup first
// drains the inotify queue without blocking; the kernel queues an event inside the call
// that changes a folder, so a change made by any process before the lookup began has
// reached the listing by the time it is used: an entry added or gone is changed in the
// listing in place, or in a copy while a lookup still holds it. A folder that is moved or
// removed drops its own listing and those of every folder below its old path. Without
// inotify (or when a watch cannot be added) listings are read afresh every time.
//
// An added entry's kind is taken from its event where the event tells it: a folder's event
// says so, and a regular file this process has just made is noted when it is made
// (NoteMadeFile). Any other added entry is looked at as it is now, unless one drain brings
// more of them to a folder than reading it again costs: then the folder is read again.
#include "base/files/directory_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

#include "base/error_codes.h"
#include "base/utf.h"

namespace base {
namespace {

// More folders than this in the cache drop it whole (and its watches) before adding one.
constexpr size_t kMaxCachedFolders = 1024;

// A listing as the cache keeps it, with the count of the lookups that hold it. A lookup
// lets go of it with a release, and the cache reads the count with an acquire before it
// changes the listing in place, so every read a lookup made of it is over by then (a
// shared_ptr's use_count gives no such order). While it is held a change goes to a copy.
struct KeptListing {
  KeptListing() = default;
  explicit KeptListing(const DirListing& from) : listing(from) {}
  DirListing listing;
  std::atomic<int> holders{0};
};

struct CachedFolder {
  std::shared_ptr<KeptListing> kept;  // null once invalidated; the watch stays
  int wd = -1;
  uint64_t since = 0;      // the cache's count of changes when this folder was added
  uint64_t changedAt = 0;  // the count when a change of this folder was last taken in
  // Names this process has made here as regular files since the folder was listed, whose
  // changes are still queued; the next change of such a name uses its note up.
  std::vector<std::string> madeFiles;
  // The entries added by others that one drain had to look at here, and which drain.
  uint64_t lookedAtIn = 0;
  size_t looks = 0;
};

// A folder whose listing one drain would have to look at more added entries of than this
// (some from its size: a large folder costs more to read again) is read again instead, at
// its next lookup: one read of the folder gives every entry's kind at once.
size_t LooksBeforeReadingAgain(const DirListing& listing) { return 4 + listing.entries.size() / 16; }

// The listing of `kept` for a lookup, counted among its holders until the lookup drops it.
std::shared_ptr<const DirListing> Lend(const std::shared_ptr<KeptListing>& kept) {
  kept->holders.fetch_add(1, std::memory_order_relaxed);  // under the cache's lock, as every change
  return std::shared_ptr<const DirListing>(&kept->listing, [kept](const DirListing*) {
    kept->holders.fetch_sub(1, std::memory_order_release);
  });
}

// The listing of a folder that is not cached: nothing changes it, so it needs no count.
std::shared_ptr<const DirListing> Unkept(const std::shared_ptr<KeptListing>& read) {
  return std::shared_ptr<const DirListing>(read, &read->listing);
}

// The entry a listing holds for a host name, if any.
std::set<DirEntry, ListingOrder>::iterator FindHostName(std::set<DirEntry, ListingOrder>& entries,
                                                        const std::u16string& name, const std::string& hostName) {
  for (auto it = entries.lower_bound(std::u16string_view(name));
       it != entries.end() && CompareNoCase(it->name, name) == 0; ++it)
    if (it->hostName == hostName) return it;
  return entries.end();
}

// Whether the device name decoded from a host name gives that host name again (names that
// are not valid UTF-8 do not). An ASCII name always does, and is not encoded to see it.
bool SpelledBack(const std::u16string& name, const std::string& hostName) {
  if (name.size() == hostName.size() &&
      std::all_of(hostName.begin(), hostName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return true;
  return Utf16ToUtf8(name) == hostName;
}

// `from` copied into *to, reusing the room its strings already have.
const std::vector<std::string>& CopyInto(std::vector<std::string>* to, const std::vector<std::string>& from) {
  to->assign(from.begin(), from.end());
  return *to;
}

// JoinHostPath into *to, reusing its room.
const std::string& JoinHostPathInto(std::string* to, const std::string& hostFolder, const std::string& hostName) {
  to->assign(hostFolder);
  if (to->empty() || to->back() != '/') *to += '/';
  *to += hostName;
  return *to;
}

class ListingCache {
 public:
  ListingCache() { fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC); }

  std::shared_ptr<const DirListing> List(const std::string& folder, uint32_t* error, bool takeChanges,
                                         uint64_t* listedAt) {
    std::lock_guard<std::mutex> g(m_);
    std::shared_ptr<KeptListing> unkept;
    const std::shared_ptr<KeptListing>* kept = Locate(folder, error, takeChanges, listedAt, &unkept);
    if (kept) return Lend(*kept);
    return unkept ? Unkept(unkept) : nullptr;
  }

  // The entry of `name` in the listing of `folder`, copied out while the cache's lock holds
  // the listing still: one lookup of one name needs no listing lent for it.
  bool LookUp(const std::string& folder, std::u16string_view name, uint32_t* error, bool takeChanges,
              uint64_t* listedAt, ListedEntry* found) {
    std::lock_guard<std::mutex> g(m_);
    std::shared_ptr<KeptListing> unkept;
    const std::shared_ptr<KeptListing>* kept = Locate(folder, error, takeChanges, listedAt, &unkept);
    if (!kept && !unkept) return false;
    const DirEntry* entry = FindEntryNoCase(kept ? (*kept)->listing : unkept->listing, name);
    found->exists = entry != nullptr;
    if (entry) {
      found->hostName = entry->hostName;
      found->name = entry->name;
      found->isDirectory = entry->isDirectory;
    }
    return true;
  }

  void Drop() {
    std::lock_guard<std::mutex> g(m_);
    ClearAll();
  }

  // Why the note can be trusted: the file was made with O_EXCL after a lookup that listed
  // the folder at `listedAt`. When no change of the folder has been taken in since, the
  // make's change has not been either: it is still queued, behind only changes made before
  // it. The first change of the name to be taken in is then the make's own, or one made
  // before it (the name was free when it was made, so any earlier one was undone before it),
  // which the same drain follows with the make's. Either way the drain ends with the truth.
  // Once the folder's changes have been taken in, the make's change may be gone already, and
  // a note could mistake a later entry of that name for the file: such a note is not kept.
  void NoteMadeFile(const std::string& folder, const std::string& hostName, uint64_t listedAt) {
    std::lock_guard<std::mutex> g(m_);
    auto it = folders_.find(folder);
    if (it == folders_.end() || !it->second.kept || it->second.since > listedAt || it->second.changedAt > listedAt)
      return;
    it->second.madeFiles.push_back(hostName);
  }

 private:
  // The listing of `folder`, under the lock: the cached one (null when the folder cannot be
  // read), or, for a folder that cannot be watched, one read afresh into *unkept.
  const std::shared_ptr<KeptListing>* Locate(const std::string& folder, uint32_t* error, bool takeChanges,
                                             uint64_t* listedAt, std::shared_ptr<KeptListing>* unkept) {
    if (takeChanges) Drain();
    if (listedAt) *listedAt = count_;
    auto it = folders_.find(folder);
    if (it != folders_.end() && it->second.kept) return &it->second.kept;
    int wd = (it != folders_.end()) ? it->second.wd : AddWatch(folder);
    // The watch is in place before the folder is read, so no change after the read is missed.
    std::shared_ptr<KeptListing> listing = ReadFolder(folder, error);
    if (!listing) {
      if (it == folders_.end() && wd >= 0) ForgetWatch(folder, wd);
      else if (it != folders_.end()) ErasePrefix(folder);
      return nullptr;
    }
    if (wd < 0) {
      *unkept = std::move(listing);
      return nullptr;
    }
    if (it == folders_.end()) {
      if (folders_.size() >= kMaxCachedFolders) {
        ClearAll();
        wd = AddWatch(folder);
        if (wd < 0) {
          *unkept = std::move(listing);
          return nullptr;
        }
      }
      it = folders_.emplace(folder, CachedFolder{}).first;
      it->second.wd = wd;
      it->second.since = count_;
    }
    it->second.kept = std::move(listing);
    return &it->second.kept;
  }

  int AddWatch(const std::string& folder) {
    if (fd_ < 0) return -1;
    int wd = inotify_add_watch(fd_, folder.c_str(),
                               IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR | IN_DONT_FOLLOW);
    if (wd < 0) return -1;
    pathsByWatch_[wd].push_back(folder);
    return wd;
  }

  void ForgetWatch(const std::string& folder, int wd) {
    auto w = pathsByWatch_.find(wd);
    if (w == pathsByWatch_.end()) return;
    auto& paths = w->second;
    paths.erase(std::remove(paths.begin(), paths.end(), folder), paths.end());
    if (paths.empty()) {
      inotify_rm_watch(fd_, wd);
      pathsByWatch_.erase(w);
    }
  }

  // Drops `path` and every cached folder below it, watches included.
  void ErasePrefix(const std::string& path) {
    ++count_;  // a folder listed again under this path is another folder to the notes
    auto it = folders_.find(path);
    if (it != folders_.end()) {
      ForgetWatch(it->first, it->second.wd);
      folders_.erase(it);
    }
    std::string& below = below_.assign(path);
    if (path != "/") below += '/';
    for (auto b = folders_.lower_bound(below); b != folders_.end() && b->first.compare(0, below.size(), below) == 0;) {
      ForgetWatch(b->first, b->second.wd);
      b = folders_.erase(b);
    }
  }

  void ClearAll() {
    ++count_;
    for (auto& [wd, paths] : pathsByWatch_) inotify_rm_watch(fd_, wd);
    pathsByWatch_.clear();
    folders_.clear();
  }

  void Drain() {
    if (fd_ < 0) return;
    ++count_;
    ++drains_;
    alignas(inotify_event) char buffer[16384];
    // A read leaves room for the largest event only when it took every event queued: then
    // the queue was empty after it, and a further read would only answer that it is.
    constexpr ssize_t kRoomForAnyEvent = sizeof(inotify_event) + NAME_MAX + 1;
    for (;;) {
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0 && errno != EAGAIN) ClearAll();  // a broken queue can no longer be trusted
        return;
      }
      const bool emptied = n <= static_cast<ssize_t>(sizeof buffer) - kRoomForAnyEvent;
      for (ssize_t off = 0; off < n;) {
        auto* ev = reinterpret_cast<inotify_event*>(buffer + off);
        off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        if (ev->mask & IN_Q_OVERFLOW) {
          ClearAll();
          continue;
        }
        auto w = pathsByWatch_.find(ev->wd);
        if (w == pathsByWatch_.end()) continue;
        if (ev->len > 0 && IsAttributeTableHostName(ev->name)) continue;  // tables are not part of listings
        // Copied, as taking the event in may forget the watch, into room kept for the next event.
        const std::vector<std::string>& paths = CopyInto(&eventPaths_, w->second);
        if (ev->len > 0) {
          const std::string& name = eventName_.assign(ev->name);
          for (const auto& p : paths) {
            auto f = folders_.find(p);
            if (f != folders_.end()) {
              f->second.changedAt = count_;
              if (f->second.kept) ApplyEvent(p, &f->second, name, ev->mask, drains_);
            }
            // A folder moved or removed from here takes the cached folders below its old path.
            ErasePrefix(JoinHostPathInto(&eventPath_, p, name));
          }
        } else {
          for (const auto& p : paths) ErasePrefix(p);  // the watched folder itself went away
        }
      }
      if (emptied) return;
    }
  }

  // Uses up the notes of `hostName` in `cached`: whether there was one.
  static bool TakeMadeFileNote(CachedFolder* cached, const std::string& hostName) {
    auto& made = cached->madeFiles;
    if (made.empty()) return false;
    auto kept = std::remove(made.begin(), made.end(), hostName);
    const bool noted = kept != made.end();
    made.erase(kept, made.end());
    return noted;
  }

  // An entry added to or gone from a cached folder, changed in its listing in place (a
  // folder of many entries made one by one is not read again for each). The events of a
  // name are taken in their order, so the last says what the entry is: an added folder or a
  // file this process noted it made is listed as the event says, any other added name is
  // looked at as it is now. A listing that a lookup still holds is copied first (the lookup
  // keeps reading the old one), and one whose entry cannot be looked at is dropped, to be
  // read again, as is one that drain `drain` would look at too many entries of.
  static void ApplyEvent(const std::string& folder, CachedFolder* cached, const std::string& hostName,
                         uint32_t mask, uint64_t drain) {
    const bool madeFile = TakeMadeFileNote(cached, hostName) && (mask & IN_CREATE) && !(mask & IN_ISDIR);
    if (cached->kept->holders.load(std::memory_order_acquire) > 0)
      cached->kept = std::make_shared<KeptListing>(cached->kept->listing);
    std::set<DirEntry, ListingOrder>& entries = cached->kept->listing.entries;
    std::u16string name = Utf8ToUtf16(hostName);
    const bool listable = !IsAttributeTableName(name) && IsValidDeviceName(name) && SpelledBack(name, hostName);
    auto at = FindHostName(entries, name, hostName);
    if (at != entries.end()) entries.erase(at);
    if (!(mask & (IN_CREATE | IN_MOVED_TO)) || !listable) return;
    bool isDirectory = (mask & IN_ISDIR) != 0;
    if (!isDirectory && !madeFile) {
      if (cached->lookedAtIn != drain) cached->lookedAtIn = drain, cached->looks = 0;
      if (++cached->looks > LooksBeforeReadingAgain(cached->kept->listing)) {
        cached->kept = nullptr;
        cached->madeFiles.clear();
        return;
      }
      struct stat st;
      if (fstatat(AT_FDCWD, JoinHostPath(folder, hostName).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {  // gone again: a later event says so too
          cached->kept = nullptr;
          cached->madeFiles.clear();
        }
        return;
      }
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return;
      isDirectory = S_ISDIR(st.st_mode);
    }
    entries.insert(DirEntry{std::move(name), hostName, isDirectory});
  }

  static std::shared_ptr<KeptListing> ReadFolder(const std::string& folder, uint32_t* error) {
    int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dfd < 0) {
      if (error) *error = (errno == EACCES || errno == EPERM) ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
      return nullptr;
    }
    DIR* dir = fdopendir(dfd);
    if (!dir) {
      close(dfd);
      if (error) *error = ERROR_PATH_NOT_FOUND;
      return nullptr;
    }
    auto listing = std::make_shared<KeptListing>();
    while (dirent* d = readdir(dir)) {
      std::string hostName = d->d_name;
      if (hostName == "." || hostName == "..") continue;
      unsigned char type = d->d_type;
      if (type == DT_UNKNOWN) {
        struct stat st;
        if (fstatat(dfd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
      }
      if (type != DT_DIR && type != DT_REG) continue;  // links, pipes, sockets and devices are not files here
      std::u16string name = Utf8ToUtf16(hostName);
      if (IsAttributeTableName(name) || !IsValidDeviceName(name) || !SpelledBack(name, hostName)) continue;
      listing->listing.entries.insert(DirEntry{std::move(name), std::move(hostName), type == DT_DIR});
    }
    closedir(dir);
    return listing;
  }

  std::mutex m_;
  int fd_ = -1;
  uint64_t count_ = 1;  // raised by every drain and every folder dropped: when things were listed
  uint64_t drains_ = 0;  // raised by every drain only
  std::map<std::string, CachedFolder> folders_;
  std::unordered_map<int, std::vector<std::string>> pathsByWatch_;
  // Room for a drain's work on each event, kept from one event to the next (under the lock).
  std::vector<std::string> eventPaths_;
  std::string eventName_;
  std::string eventPath_;
  std::string below_;
};

ListingCache& Cache() {
  static auto* cache = new ListingCache();  // lives to the end of the process, used by late destructors
  return *cache;
}

}  // namespace

std::shared_ptr<const DirListing> ListHostFolder(const std::string& hostFolder, uint32_t* error,
                                                 uint64_t* listedAt) {
  return Cache().List(hostFolder, error, true, listedAt);
}

std::shared_ptr<const DirListing> ListHostFolderOfLookup(const std::string& hostFolder, uint32_t* error,
                                                         uint64_t* listedAt) {
  return Cache().List(hostFolder, error, false, listedAt);
}

bool LookUpInHostFolder(const std::string& hostFolder, std::u16string_view name, bool takeChanges, uint32_t* error,
                        uint64_t* listedAt, ListedEntry* found) {
  return Cache().LookUp(hostFolder, name, error, takeChanges, listedAt, found);
}

void NoteMadeFile(const std::string& hostFolder, const std::string& hostName, uint64_t listedAt) {
  Cache().NoteMadeFile(hostFolder, hostName, listedAt);
}

void DropCachedListings() { Cache().Drop(); }

bool ListingOrder::operator()(const DirEntry& a, const DirEntry& b) const {
  int c = CompareNoCase(a.name, b.name);
  return c != 0 ? c < 0 : a.name < b.name;
}

bool ListingOrder::operator()(const DirEntry& a, std::u16string_view name) const {
  return CompareNoCase(a.name, name) < 0;
}

bool ListingOrder::operator()(std::u16string_view name, const DirEntry& a) const {
  return CompareNoCase(name, a.name) < 0;
}

const DirEntry* FindEntryNoCase(const DirListing& listing, std::u16string_view name) {
  auto it = listing.entries.lower_bound(name);
  if (it == listing.entries.end() || CompareNoCase(it->name, name) != 0) return nullptr;
  return &*it;
}

bool IsAttributeTableName(std::u16string_view name) {
  constexpr std::u16string_view table = u".kelo-attrs";
  return name.size() >= table.size() && EqualsNoCase(name.substr(0, table.size()), table);
}

bool IsAttributeTableHostName(std::string_view hostName) {
  if (hostName.size() < kAttributeTableName.size()) return false;
  // Where the name starts with as many ASCII bytes as the table's name has, those bytes are
  // its first units, and no other unit can change the answer: no decoding needed.
  const std::string_view start = hostName.substr(0, kAttributeTableName.size());
  if (std::all_of(start.begin(), start.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::equal(start.begin(), start.end(), kAttributeTableName.begin(), [](char a, char b) {
      return FoldLower(static_cast<char16_t>(a)) == FoldLower(static_cast<char16_t>(b));
    });
  return IsAttributeTableName(Utf8ToUtf16(hostName));
}

bool IsValidDeviceName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c < 0x20) return false;
    switch (c) {
      case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
        return false;
      default:
        break;
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

std::string JoinHostPath(const std::string& hostFolder, const std::string& hostName) {
  if (hostFolder.empty()) return "/" + hostName;
  if (hostFolder.back() == '/') return hostFolder + hostName;
  return hostFolder + "/" + hostName;
}

}  // namespace base
