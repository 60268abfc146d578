// Reading and rewriting the per-folder attribute tables.
#include "base/files/attribute_table.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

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

bool ReadWhole(const std::string& path, std::string* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

AttrTable Parse(const std::string& text) {
  AttrTable table;
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      first = false;
      if (line == kHeader) continue;
    }
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string::npos ? s1 : line.find(' ', s1 + 1);
    if (s2 == std::string::npos || s2 + 1 >= line.size()) continue;
    std::string bits = line.substr(0, s1), creation = line.substr(s1 + 1, s2 - s1 - 1);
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
    table[line.substr(s2 + 1)] = r;
  }
  return table;
}

std::string Format(const AttrTable& table) {
  std::string out(kHeader);
  out += '\n';
  char buf[64];
  for (const auto& [name, r] : table) {
    if (r.hasCreation)
      std::snprintf(buf, sizeof buf, "%x %llx ", r.bits, static_cast<unsigned long long>(r.creation));
    else
      std::snprintf(buf, sizeof buf, "%x - ", r.bits);
    out += buf;
    out += name;
    out += '\n';
  }
  return out;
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

}  // namespace

AttrTable ReadAttrTable(const std::string& hostFolder) {
  std::string text;
  if (!ReadWhole(TablePath(hostFolder), &text)) return {};
  return Parse(text);
}

bool FindAttrRecord(const std::string& hostFolder, const std::string& hostName, AttrRecord* out) {
  AttrTable table = ReadAttrTable(hostFolder);
  auto it = table.find(hostName);
  if (it == table.end()) return false;
  *out = it->second;
  return true;
}

namespace {
std::atomic<bool> g_tablesKept{true};
}  // namespace

void KeepAttributeTables(bool keep) { g_tablesKept = keep; }

uint32_t UpdateAttrRecord(const std::string& hostFolder, const std::string& hostName,
                       const std::function<void(std::optional<AttrRecord>&)>& change) {
  if (!g_tablesKept.load()) return 0;
  FolderLock lock(hostFolder);
  if (lock.error()) return lock.error();
  AttrTable table = ReadAttrTable(hostFolder);
  std::optional<AttrRecord> record;
  auto it = table.find(hostName);
  if (it != table.end()) record = it->second;
  std::optional<AttrRecord> before = record;
  change(record);
  bool same = before.has_value() == record.has_value() &&
              (!record || (before->bits == record->bits && before->hasCreation == record->hasCreation &&
                           before->creation == record->creation));
  if (same) return 0;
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
    AttrTable table = ReadAttrTable(fromFolder);
    auto it = table.find(fromName);
    bool had = it != table.end();
    if (!had && !table.count(toName)) return 0;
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

}  // namespace base
