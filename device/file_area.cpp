// The control commands of the device's file tree: ls, push, pull, rm and attr.
// They work on the device folder's own tree (core.folder().fs()), whatever file tree the
// device process itself is linked to. Answers: "ok ..." or "error CODE text" with the Win32
// code of the failure.
//
//   ls DEVICEPATH             one line per entry: name TAB ("d" or size in bytes) TAB attributes
//                             (letters r h s a, "-" for none); a folder lists its entries, a file
//                             itself, a pattern (* ?) its matches; in case-insensitive name order
//   push HOSTFILE DEVICEPATH  copies a host file in (a folder path takes the host file's name);
//                             missing folders are created; an existing file is replaced whole
//   pull DEVICEPATH HOSTFILE  copies a device file out to the host
// Host paths are the caller's: a relative one is taken against the folder ctl was given in.
//   rm DEVICEPATH             removes a file, or a folder with everything in it
//   attr PATH FLAG...         FLAG +h -h +r -r +s -s +a -a
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "base/error_codes.h"
#include "base/files/attribute_table.h"
#include "base/files/device_paths.h"
#include "base/files/directory_listing.h"
#include "base/files/entry_info.h"
#include "base/files/file_attributes.h"
#include "base/files/file_tree.h"
#include "base/error_texts.h"
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"

namespace device {
namespace {

std::atomic<uint32_t> g_pushCounter{0};

std::string ErrorName(uint32_t code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "path not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_SHARING_VIOLATION: return "in use";
    case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return "already exists";
    case ERROR_INVALID_PARAMETER: return "invalid parameter";
    case ERROR_DISK_FULL: return "disk full";
    case ERROR_INVALID_NAME: return "invalid name";
    case ERROR_FILENAME_EXCED_RANGE: return "path too long";
    case ERROR_DIR_NOT_EMPTY: return "folder not empty";
    default: {
      const char* text = base::SystemErrorText(code);
      return text ? text : "failed";
    }
  }
}

CtlResult Failure(uint32_t code, const std::string& what) {
  return CtlResult::Error(std::to_string(code) + " " + ErrorName(code) + ": " + what);
}

CtlResult HostFailure(int e, const std::string& what) {
  return CtlResult::Error(std::to_string(base::ErrorFromErrno(e)) + " " + what + ": " + std::strerror(e));
}

bool HasWildcard(const std::u16string& s) { return s.find_first_of(u"*?") != std::u16string::npos; }

std::string AttributeLetters(uint32_t a) {
  std::string s;
  if (a & FILE_ATTRIBUTE_READONLY) s += 'r';
  if (a & FILE_ATTRIBUTE_HIDDEN) s += 'h';
  if (a & FILE_ATTRIBUTE_SYSTEM) s += 's';
  if (a & FILE_ATTRIBUTE_ARCHIVE) s += 'a';
  return s.empty() ? "-" : s;
}

// Reads or writes a whole host file; errno is left for the caller on failure.
bool ReadHostFile(const std::string& path, std::string* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    errno = e;
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool WriteHostFile(const std::string& path, const std::string& data, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return false;
  for (size_t done = 0; done < data.size();) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = n < 0 ? errno : ENOSPC;
      close(fd);
      unlink(path.c_str());
      errno = e;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  fchmod(fd, mode);
  close(fd);
  return true;
}

CtlResult List(const std::string& root, const Args& args) {
  std::u16string path = base::Utf8ToUtf16(args[1]);
  std::vector<base::FoundEntry> entries;
  uint32_t err = 0;
  if (HasWildcard(path)) {
    err = base::FindEntriesIn(root, path, &entries);
  } else {
    base::ResolvedPath r;
    err = base::ResolveDevicePathIn(root, path, &r);
    if (!err && (!r.exists || r.reserved)) err = ERROR_FILE_NOT_FOUND;
    if (!err && r.isDirectory) {
      err = base::FindEntriesIn(root, path + u"\\*", &entries);
      if (err == ERROR_FILE_NOT_FOUND) err = 0;  // an empty folder
    } else if (!err) {
      entries.push_back(base::FoundEntry{r.name, r.hostFolder, r.hostName});
    }
  }
  if (err) return Failure(err, args[1]);
  std::string text;
  for (const auto& e : entries) {
    base::EntryInfo info;
    if (base::ReadEntryInfo(e.hostFolder, e.hostName, &info)) continue;  // gone meanwhile
    if (!text.empty()) text += '\n';
    text += base::Utf16ToUtf8(e.name);
    text += '\t';
    text += info.isDirectory ? std::string("d") : std::to_string(info.size);
    text += '\t';
    text += AttributeLetters(info.attributes);
  }
  return CtlResult::Ok(text);
}

CtlResult Push(const std::string& root, const std::string& hostFile, const Args& args) {
  std::string data;
  if (!ReadHostFile(hostFile, &data)) return HostFailure(errno, args[1]);
  std::u16string path = base::Utf8ToUtf16(args[2]);

  std::vector<std::u16string> components;
  if (uint32_t err = base::SplitDevicePath(path, &components)) return Failure(err, args[2]);
  base::ResolvedPath r;
  uint32_t err = base::ResolveDevicePathIn(root, path, &r);
  if (!err && r.exists && r.isDirectory) {
    // Into a folder: under the host file's own name.
    std::string base = hostFile.substr(hostFile.find_last_of('/') + 1);
    components.push_back(base::Utf8ToUtf16(base));
  }
  if (components.empty()) return Failure(ERROR_ACCESS_DENIED, args[2]);
  std::u16string folder;
  for (size_t i = 0; i + 1 < components.size(); ++i) folder += u"\\" + components[i];
  std::u16string target = folder + u"\\" + components.back();
  if (!folder.empty()) {
    if (uint32_t e = base::CreateFolderTreeIn(root, folder)) return Failure(e, base::Utf16ToUtf8(folder));
  }
  if ((err = base::ResolveDevicePathIn(root, target, &r))) return Failure(err, base::Utf16ToUtf8(target));
  if (r.reserved || r.isDirectory) return Failure(ERROR_ACCESS_DENIED, base::Utf16ToUtf8(target));

  // Written beside the target under a name programs never see, then renamed over it, so that a
  // program reading the file meanwhile sees the old or the new contents, never a mixture.
  // A replaced file keeps its mode; a new one is a program (runnable on the phone) when the
  // host file is one, a plain file otherwise.
  mode_t mode = 0644;
  struct stat old;
  if (r.exists && lstat(r.host.c_str(), &old) == 0)
    mode = old.st_mode & 07777;
  else if (stat(hostFile.c_str(), &old) == 0 && (old.st_mode & S_IXUSR))
    mode = 0755;
  std::string temp = base::JoinHostPath(r.hostFolder, std::string(base::kAttributeTableName) + ".push." +
                                                              std::to_string(getpid()) + "." +
                                                              std::to_string(g_pushCounter++));
  if (!WriteHostFile(temp, data, mode)) return HostFailure(errno, args[2]);
  if (rename(temp.c_str(), r.host.c_str()) != 0) {
    int e = errno;
    unlink(temp.c_str());
    return HostFailure(e, args[2]);
  }
  if (!r.exists) {
    // A new entry starts with the default attributes, whatever a removed namesake had.
    base::UpdateAttrRecord(r.hostFolder, r.hostName, [](std::optional<base::AttrRecord>& rec) { rec.reset(); });
  }
  return CtlResult::Ok(base::Utf16ToUtf8(target));
}

CtlResult Pull(const std::string& root, const std::string& hostFile, const Args& args) {
  base::ResolvedPath r;
  uint32_t err = base::ResolveDevicePathIn(root, base::Utf8ToUtf16(args[1]), &r);
  if (!err && (!r.exists || r.reserved)) err = ERROR_FILE_NOT_FOUND;
  if (!err && r.isDirectory) err = ERROR_ACCESS_DENIED;
  if (err) return Failure(err, args[1]);
  std::string data;
  if (!ReadHostFile(r.host, &data)) return HostFailure(errno, args[1]);
  std::string temp = hostFile + ".part" + std::to_string(getpid());
  unlink(temp.c_str());
  if (!WriteHostFile(temp, data, 0644)) return HostFailure(errno, args[2]);
  if (rename(temp.c_str(), hostFile.c_str()) != 0) {
    int e = errno;
    unlink(temp.c_str());
    return HostFailure(e, args[2]);
  }
  return CtlResult::Ok(std::to_string(data.size()));
}

CtlResult Remove(const std::string& root, const Args& args) {
  if (uint32_t err = base::RemoveTreeIn(root, base::Utf8ToUtf16(args[1]))) return Failure(err, args[1]);
  return CtlResult::Ok();
}

CtlResult Attributes(const std::string& root, const Args& args) {
  std::u16string path = base::Utf8ToUtf16(args[1]);
  uint32_t attributes = 0;
  if (uint32_t err = base::GetAttributesIn(root, path, &attributes)) return Failure(err, args[1]);
  attributes &= ~(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL);
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& flag = args[i];
    uint32_t bit = 0;
    if (flag.size() == 2) {
      switch (flag[1]) {
        case 'h': bit = FILE_ATTRIBUTE_HIDDEN; break;
        case 'r': bit = FILE_ATTRIBUTE_READONLY; break;
        case 's': bit = FILE_ATTRIBUTE_SYSTEM; break;
        case 'a': bit = FILE_ATTRIBUTE_ARCHIVE; break;
        default: break;
      }
    }
    if (!bit || (flag[0] != '+' && flag[0] != '-')) return Failure(ERROR_INVALID_PARAMETER, "unknown flag " + flag);
    attributes = flag[0] == '+' ? (attributes | bit) : (attributes & ~bit);
  }
  if (uint32_t err = base::SetAttributesIn(root, path, attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
    return Failure(err, args[1]);
  if (uint32_t err = base::GetAttributesIn(root, path, &attributes)) return Failure(err, args[1]);
  return CtlResult::Ok(AttributeLetters(attributes));
}

}  // namespace

void InstallFileArea(DeviceCore& core) {
  std::string root = core.folder().fs();
  core.AddCommand({"ls", {"DEVICEPATH"}, "a folder's entries, a file or a pattern's matches: name, size, attributes"},
                  [root](const Args& args) { return List(root, args); });
  core.AddCommand({"push", {"HOSTFILE DEVICEPATH"}, "copies a host file onto the phone"},
                  [root, &core](const Args& args) { return Push(root, core.HostPathOf(args[1]), args); });
  core.AddCommand({"pull", {"DEVICEPATH HOSTFILE"}, "copies a file of the phone to the host"},
                  [root, &core](const Args& args) { return Pull(root, core.HostPathOf(args[2]), args); });
  core.AddCommand({"rm", {"DEVICEPATH"}, "removes a file, or a folder with everything in it"},
                  [root](const Args& args) { return Remove(root, args); });
  core.AddCommand({"attr", {"DEVICEPATH FLAG..."}, "sets or clears attributes (FLAG: +h -h +r -r +s -s +a -a)"},
                  [root](const Args& args) { return Attributes(root, args); });
}

}  // namespace device
