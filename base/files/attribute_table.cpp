// Reading and rewriting the per-folder attribute tables.
#include "base/files/attribute_table.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "base/error_codes.h"
#include "base/files/directory_listing.h"

namespace base {
namespace {

constexpr std::string_view kHeader = "kelo-attrs 1";
std::atomic<uint32_t> g_tempCounter{0};

uint32_t ErrnoToError(int e) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_ACCESS_DENIED;
  }
}

std::string TablePath(const std::string& folder) { return JoinHostPath(folder, std::string(kAttributeTableName)); }

// Applies the whole lines of `text` (from the table's start when `fromStart`) to `table`:
// each sets its entry's record, a removal line ("- - name") drops it. A last line without
// its newline may still be being written and is left for the next read. The bytes used and
// the record lines met go to *used and *lines.
void ApplyLines(std::string_view text, bool fromStart, AttrTable* table, size_t* used, size_t* lines) {
  size_t pos = 0;
  bool first = fromStart;
  *used = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) break;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    *used = pos;
    if (first) {
      first = false;
      if (line == kHeader) continue;
    }
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    if (s2 == std::string_view::npos || s2 + 1 >= line.size()) continue;
    std::string bits(line.substr(0, s1)), creation(line.substr(s1 + 1, s2 - s1 - 1));
    std::string name(line.substr(s2 + 1));
    ++*lines;
    if (bits == "-") {
      table->erase(name);
      continue;
    }
    char* e = nullptr;
    AttrRecord r;
    unsigned long b = std::strtoul(bits.c_str(), &e, 16);
    if (bits.empty() || *e) continue;
    r.bits = static_cast<uint32_t>(b);
    if (creation != "-") {
      unsigned long long c = std::strtoull(creation.c_str(), &e, 16);
      if (creation.empty() || *e) continue;
      r.hasCreation = true;
      r.creation = c;
    }
    (*table)[std::move(name)] = r;
  }
}

// The tables this process has read, by folder, each with the identity and length of the
// file it was read from: a table that only grew since is brought up to date by reading what
// was added, one that was replaced is read again whole.
struct CachedTable {
  uint64_t device = 0, inode = 0;
  bool hasBirth = false;
  int64_t birthSeconds = 0;
  uint32_t birthNanoseconds = 0;
  int64_t changeSeconds = 0;
  uint32_t changeNanoseconds = 0;
  uint64_t used = 0;     // bytes of the file applied
  std::string usedTail;  // the last of them (up to kTailCheck), to tell a rewrite in place
  size_t lines = 0;      // record lines applied (superseded ones included)
  AttrTable table;
};

constexpr size_t kTailCheck = 64;

void KeepTail(CachedTable* c, std::string_view applied) {
  c->usedTail += applied;
  if (c->usedTail.size() > kTailCheck) c->usedTail.erase(0, c->usedTail.size() - kTailCheck);
}

// More folders than this drop the cache whole before another is added.
constexpr size_t kMaxCachedTables = 256;

std::mutex g_tablesMutex;
std::unordered_map<std::string, CachedTable>& CachedTables() {
  static auto* tables = new std::unordered_map<std::string, CachedTable>();
  return *tables;
}

bool SameFile(const CachedTable& c, const struct statx& sx) {
  if (c.device != makedev(sx.stx_dev_major, sx.stx_dev_minor) || c.inode != sx.stx_ino) return false;
  const bool hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
  return hasBirth == c.hasBirth &&
         (!hasBirth || (c.birthSeconds == sx.stx_btime.tv_sec && c.birthNanoseconds == sx.stx_btime.tv_nsec));
}

// The folder's table as it is in its file now, in the cache; g_tablesMutex is held.
const CachedTable& LoadTable(const std::string& folder) {
  auto& tables = CachedTables();
  const std::string path = TablePath(folder);
  struct statx sx;
  // The usual case, a table as it was read last (or none), costs one look at the file.
  auto known = tables.find(folder);
  const bool looked = statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
  if (!looked && errno == ENOENT) {
    if (known != tables.end()) tables.erase(known);
    static const CachedTable kNone;
    return kNone;
  }
  if (looked && known != tables.end() && S_ISREG(sx.stx_mode) && SameFile(known->second, sx) &&
      known->second.used == sx.stx_size && known->second.changeSeconds == sx.stx_ctime.tv_sec &&
      known->second.changeNanoseconds == sx.stx_ctime.tv_nsec)
    return known->second;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0 || statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0 || !S_ISREG(sx.stx_mode)) {
    if (fd >= 0) close(fd);
    tables.erase(folder);
    static const CachedTable kNone;
    return kNone;
  }
  auto it = tables.find(folder);
  if (it == tables.end() && tables.size() >= kMaxCachedTables) tables.clear();
  CachedTable& c = tables[folder];
  const bool unchanged = c.used == sx.stx_size && c.changeSeconds == sx.stx_ctime.tv_sec &&
                         c.changeNanoseconds == sx.stx_ctime.tv_nsec;
  // Without a birth time a reused inode could pass for the same file: read it again whole.
  const bool grown = c.hasBirth && sx.stx_size > c.used;
  if (SameFile(c, sx) && (unchanged || grown)) {
    bool kept = true;
    if (grown) {
      // What was added, read with the end of what was applied before: a file rewritten in
      // place by someone else does not end the same there, and is read again whole.
      const size_t check = c.usedTail.size();
      std::string tail(sx.stx_size - c.used + check, '\0');
      ssize_t n = pread(fd, tail.data(), tail.size(), static_cast<off_t>(c.used - check));
      kept = n >= ssize_t(check) && std::string_view(tail.data(), check) == c.usedTail;
      if (kept) {
        std::string_view added(tail.data() + check, size_t(n) - check);
        size_t used = 0;
        ApplyLines(added, c.used == 0, &c.table, &used, &c.lines);
        c.used += used;
        KeepTail(&c, added.substr(0, used));
        // The time of the change is taken only once the whole file is in.
        if (c.used == sx.stx_size) c.changeSeconds = sx.stx_ctime.tv_sec, c.changeNanoseconds = sx.stx_ctime.tv_nsec;
      }
    }
    if (kept) {
      close(fd);
      return c;
    }
    lseek(fd, 0, SEEK_SET);
  }
  c = CachedTable{};
  c.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  c.inode = sx.stx_ino;
  c.hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
  c.birthSeconds = sx.stx_btime.tv_sec;
  c.birthNanoseconds = sx.stx_btime.tv_nsec;
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  size_t used = 0;
  ApplyLines(text, true, &c.table, &used, &c.lines);
  c.used = used;
  KeepTail(&c, std::string_view(text).substr(0, used));
  if (c.used == sx.stx_size) c.changeSeconds = sx.stx_ctime.tv_sec, c.changeNanoseconds = sx.stx_ctime.tv_nsec;
  return c;
}

std::string FormatLine(const std::string& name, const AttrRecord* r) {
  char buf[64];
  if (r == nullptr)
    std::snprintf(buf, sizeof buf, "- - ");
  else if (r->hasCreation)
    std::snprintf(buf, sizeof buf, "%x %llx ", r->bits, static_cast<unsigned long long>(r->creation));
  else
    std::snprintf(buf, sizeof buf, "%x - ", r->bits);
  return buf + name + '\n';
}

std::string Format(const AttrTable& table) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [name, r] : table) out += FormatLine(name, &r);
  return out;
}

// Adds one line to the end of the folder's table; false when it has no table to add to.
bool AppendLine(const std::string& folder, const std::string& line, uint32_t* error) {
  int fd = open(TablePath(folder).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  size_t done = 0;
  *error = 0;
  while (done < line.size()) {
    ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = ErrnoToError(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  return true;
}

uint32_t WriteTable(const std::string& folder, const AttrTable& table) {
  std::string path = TablePath(folder);
  if (table.empty()) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return ErrnoToError(errno);
    return 0;
  }
  std::string temp = path + ".new." + std::to_string(getpid()) + "." + std::to_string(g_tempCounter++);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return ErrnoToError(errno);
  std::string text = Format(table);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      uint32_t err = ErrnoToError(n < 0 ? errno : ENOSPC);
      close(fd);
      unlink(temp.c_str());
      return err;
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (rename(temp.c_str(), path.c_str()) != 0) {
    uint32_t err = ErrnoToError(errno);
    unlink(temp.c_str());
    return err;
  }
  return 0;
}

// An exclusive lock of a host folder for a table change, shared by every process.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = ErrnoToError(errno) == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : ErrnoToError(errno);
      return;
    }
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) break;  // a file system without locks still gets the change
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  uint32_t error() const { return error_; }

 private:
  int fd_ = -1;
  uint32_t error_ = 0;
};

// Changes held back while this process holds the tables' writes: by folder, the records
// the process's changes left (nullopt: dropped) over the table as it was when the folder's
// first change was held, which is kept beside them. g_tablesMutex guards them.
struct HeldFolder {
  AttrTable base;
  std::map<std::string, std::optional<AttrRecord>> changed;
};
int g_holds = 0;
std::map<std::string, HeldFolder>& HeldFolders() {
  static auto* folders = new std::map<std::string, HeldFolder>();
  return *folders;
}

bool SameRecord(const std::optional<AttrRecord>& a, const std::optional<AttrRecord>& b) {
  return a.has_value() == b.has_value() &&
         (!a || (a->bits == b->bits && a->hasCreation == b->hasCreation && a->creation == b->creation));
}

// The folder's held changes laid over `table`.
void ApplyHeld(const HeldFolder& held, AttrTable* table) {
  for (const auto& [name, record] : held.changed) {
    if (record)
      (*table)[name] = *record;
    else
      table->erase(name);
  }
}

// Writes one folder's held changes into its table as it is now on disk, keeping what others
// changed meanwhile for the other entries: the lines added at its end in one write, or the
// table written anew under the same bound as single changes. The folder's lock and
// g_tablesMutex are held.
uint32_t WriteHeldFolder(const std::string& folder, const HeldFolder& held) {
  const CachedTable& cached = LoadTable(folder);
  std::string lines;
  size_t added = 0;
  AttrTable table = cached.table;
  for (const auto& [name, record] : held.changed) {
    auto it = table.find(name);
    std::optional<AttrRecord> now;
    if (it != table.end()) now = it->second;
    if (SameRecord(now, record)) continue;
    lines += FormatLine(name, record ? &*record : nullptr);
    ++added;
    if (record)
      table[name] = *record;
    else
      table.erase(name);
  }
  if (added == 0) return 0;
  if (!table.empty() && cached.used > 0 && cached.lines + added <= 2 * table.size() + 64) {
    uint32_t error = 0;
    if (AppendLine(folder, lines, &error)) return error;
  }
  return WriteTable(folder, table);
}

}  // namespace

AttrTable ReadAttrTable(const std::string& hostFolder) {
  std::lock_guard<std::mutex> g(g_tablesMutex);
  auto held = HeldFolders().find(hostFolder);
  if (held == HeldFolders().end()) return LoadTable(hostFolder).table;
  AttrTable table = held->second.base;
  ApplyHeld(held->second, &table);
  return table;
}

bool FindAttrRecord(const std::string& hostFolder, const std::string& hostName, AttrRecord* out, bool folderTable) {
  std::lock_guard<std::mutex> g(g_tablesMutex);
  auto held = HeldFolders().find(hostFolder);
  const AttrTable* table = nullptr;
  if (held != HeldFolders().end()) {
    auto changed = held->second.changed.find(hostName);
    if (changed != held->second.changed.end()) {
      if (!changed->second) return false;
      *out = *changed->second;
      return true;
    }
    table = &held->second.base;
  } else if (folderTable) {
    table = &LoadTable(hostFolder).table;
  } else {
    return false;
  }
  auto it = table->find(hostName);
  if (it == table->end()) return false;
  *out = it->second;
  return true;
}

namespace {
std::atomic<bool> g_tablesKept{true};
}  // namespace

void KeepAttributeTables(bool keep) { g_tablesKept = keep; }

bool AttributeTablesKept() { return g_tablesKept.load(); }

uint32_t UpdateAttrRecord(const std::string& hostFolder, const std::string& hostName,
                       const std::function<void(std::optional<AttrRecord>&)>& change) {
  if (!g_tablesKept.load()) return 0;
  {
    std::lock_guard<std::mutex> g(g_tablesMutex);
    if (g_holds > 0 || HeldFolders().count(hostFolder)) {
      // Held: the change is kept with the folder's others, to be written when the hold ends.
      auto [held, first] = HeldFolders().try_emplace(hostFolder);
      if (first) held->second.base = LoadTable(hostFolder).table;
      std::optional<AttrRecord> record;
      auto changed = held->second.changed.find(hostName);
      if (changed != held->second.changed.end()) {
        record = changed->second;
      } else {
        auto it = held->second.base.find(hostName);
        if (it != held->second.base.end()) record = it->second;
      }
      change(record);
      held->second.changed[hostName] = record;
      return 0;
    }
  }
  FolderLock lock(hostFolder);
  if (lock.error()) return lock.error();
  std::lock_guard<std::mutex> g(g_tablesMutex);
  const CachedTable& cached = LoadTable(hostFolder);
  std::optional<AttrRecord> record;
  auto it = cached.table.find(hostName);
  if (it != cached.table.end()) record = it->second;
  std::optional<AttrRecord> before = record;
  change(record);
  if (SameRecord(before, record)) return 0;
  // A change is one line added to the table, until superseded lines outnumber the records:
  // then, and when the last record goes, the table is written anew.
  const size_t records = cached.table.size() + (record && !before ? 1 : 0) - (!record && before ? 1 : 0);
  if (records > 0 && cached.used > 0 && cached.lines + 1 <= 2 * records + 64) {
    uint32_t error = 0;
    if (AppendLine(hostFolder, FormatLine(hostName, record ? &*record : nullptr), &error)) return error;
  }
  AttrTable table = cached.table;
  if (record)
    table[hostName] = *record;
  else
    table.erase(hostName);
  return WriteTable(hostFolder, table);
}

uint32_t MoveAttrRecord(const std::string& fromFolder, const std::string& fromName, const std::string& toFolder,
                     const std::string& toName) {
  if (fromFolder == toFolder) {
    FolderLock lock(fromFolder);
    if (lock.error()) return lock.error();
    std::lock_guard<std::mutex> g(g_tablesMutex);
    AttrTable table = LoadTable(fromFolder).table;
    // Changes held for the folder go into the table written here.
    auto held = HeldFolders().find(fromFolder);
    const bool hadHeld = held != HeldFolders().end();
    if (hadHeld) {
      ApplyHeld(held->second, &table);
      HeldFolders().erase(held);
    }
    auto it = table.find(fromName);
    bool had = it != table.end();
    // Nothing to move, and nothing taken out of the hold that must reach the file.
    if (!had && !table.count(toName) && !hadHeld) return 0;
    std::optional<AttrRecord> record;
    if (had) {
      record = it->second;
      table.erase(it);
    }
    table.erase(toName);
    if (record) table[toName] = *record;
    return WriteTable(fromFolder, table);
  }
  std::optional<AttrRecord> carried;
  uint32_t err = UpdateAttrRecord(fromFolder, fromName, [&](std::optional<AttrRecord>& r) {
    carried = r;
    r.reset();
  });
  if (err) return err;
  return UpdateAttrRecord(toFolder, toName, [&](std::optional<AttrRecord>& r) { r = carried; });
}

namespace {

// Writes the changes held so far, once no hold is left.
uint32_t WriteHeldTables() {
  uint32_t firstError = 0;
  for (;;) {
    std::string folder;
    {
      std::lock_guard<std::mutex> g(g_tablesMutex);
      if (g_holds > 0 || HeldFolders().empty()) return firstError;
      folder = HeldFolders().begin()->first;
    }
    // The folder's changes stay where this process's reads and changes find them until
    // they are in its table.
    FolderLock lock(folder);
    std::lock_guard<std::mutex> g(g_tablesMutex);
    auto held = HeldFolders().find(folder);
    if (held == HeldFolders().end()) continue;
    uint32_t error = lock.error() ? lock.error() : WriteHeldFolder(folder, held->second);
    if (error && !firstError) firstError = error;
    HeldFolders().erase(held);
  }
}

}  // namespace

void HoldAttrTableWrites() {
  std::lock_guard<std::mutex> g(g_tablesMutex);
  static const bool atExit = [] {
    // A process that ends while holding still leaves its changes in the tables.
    std::atexit([] {
      {
        std::lock_guard<std::mutex> g(g_tablesMutex);
        g_holds = 0;
      }
      WriteHeldTables();
    });
    return true;
  }();
  (void)atExit;
  ++g_holds;
}

uint32_t ReleaseAttrTableWrites() {
  {
    std::lock_guard<std::mutex> g(g_tablesMutex);
    if (g_holds > 0 && --g_holds > 0) return 0;
  }
  return WriteHeldTables();
}

}  // namespace base
