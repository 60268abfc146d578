// Device path resolution onto the host folder of the file tree, one name at a time
// through the cached folder listings (directory_listing.h).
#include "base/files/device_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "base/error_codes.h"
#include "base/files/directory_listing.h"
#include "base/utf.h"

namespace base {
namespace {

struct AnchoredFolder {
  std::string root;
  std::vector<std::u16string> names;  // its names below the root, as they are spelled
  std::string hostFolder;
};

struct Anchors {
  std::mutex m;
  std::vector<AnchoredFolder> folders;
  std::atomic<bool> any{false};
};

Anchors& AnchorList() {
  static auto* anchors = new Anchors();  // lives to the end of the process, as the listings do
  return *anchors;
}

// The anchored folder under `root` with the most of the path's first names (fewer than all
// of them: the last name is looked up in its folder's listing): its host path and how many
// names it spells. False when there is none.
bool FindAnchor(const std::string& root, const std::vector<std::u16string>& components, std::string* hostFolder,
                size_t* names) {
  Anchors& anchors = AnchorList();
  if (!anchors.any.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> g(anchors.m);
  const AnchoredFolder* best = nullptr;
  for (const AnchoredFolder& a : anchors.folders) {
    if (a.root != root || a.names.size() >= components.size()) continue;
    if (best && a.names.size() <= best->names.size()) continue;
    if (std::equal(a.names.begin(), a.names.end(), components.begin())) best = &a;
  }
  if (!best) return false;
  *hostFolder = best->hostFolder;
  *names = best->names.size();
  return true;
}

}  // namespace

bool AnchorHostFolder(const std::string& root, const std::string& hostFolder) {
  if (root.empty() || hostFolder.compare(0, root.size(), root) != 0) return false;
  std::string_view below = std::string_view(hostFolder).substr(root.size());
  if (!below.empty() && below[0] != '/' && root.back() != '/') return false;  // a sibling that starts alike
  AnchoredFolder anchor{root, {}, root};
  while (!below.empty()) {
    if (below[0] == '/') {
      below.remove_prefix(1);
      continue;
    }
    const size_t end = below.find('/');
    const std::string hostName(below.substr(0, end));
    below.remove_prefix(end == std::string_view::npos ? below.size() : end);
    std::u16string name = Utf8ToUtf16(hostName);
    if (!IsValidDeviceName(name) || IsAttributeTableName(name) || Utf16ToUtf8(name) != hostName) return false;
    anchor.hostFolder = JoinHostPath(anchor.hostFolder, hostName);
    struct stat st;
    if (lstat(anchor.hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    anchor.names.push_back(std::move(name));
  }
  if (anchor.names.empty()) return false;  // the root itself: paths start there anyway
  Anchors& anchors = AnchorList();
  std::lock_guard<std::mutex> g(anchors.m);
  anchors.folders.push_back(std::move(anchor));
  anchors.any.store(true, std::memory_order_release);
  return true;
}

uint32_t SplitDevicePath(std::u16string_view devicePath, std::vector<std::u16string>* components) {
  components->clear();
  if (devicePath.size() >= kMaxDevicePath) return ERROR_FILENAME_EXCED_RANGE;
  if (devicePath.empty()) return ERROR_PATH_NOT_FOUND;
  size_t start = 0;
  while (start <= devicePath.size()) {
    size_t end = start;
    while (end < devicePath.size() && devicePath[end] != u'\\' && devicePath[end] != u'/') ++end;
    std::u16string_view part = devicePath.substr(start, end - start);
    if (part == u"..") {
      if (!components->empty()) components->pop_back();
    } else if (!part.empty() && part != u".") {
      components->emplace_back(part);
    }
    start = end + 1;
  }
  return 0;
}

uint32_t ResolveDevicePathIn(const std::string& root, std::u16string_view devicePath, ResolvedPath* out) {
  *out = ResolvedPath{};
  uint32_t err = SplitDevicePath(devicePath, &out->components);
  if (err) return err;
  if (root.empty()) return ERROR_PATH_NOT_FOUND;
  for (const auto& c : out->components)
    if (!IsValidDeviceName(c)) return ERROR_INVALID_NAME;

  out->namesFolder = devicePath.back() == u'\\' || devicePath.back() == u'/';
  // The host folder reached so far, grown name by name in one buffer (a name's host
  // spelling takes at most three bytes for each unit of the device path).
  std::string folder;
  folder.reserve(root.size() + 1 + 3 * devicePath.size());
  folder = root;
  if (out->components.empty()) {
    // The root itself: it must be there to be anything at all.
    uint32_t listErr = 0;
    if (!ListHostFolder(folder, &listErr)) return ERROR_PATH_NOT_FOUND;
    out->host = folder;
    out->hostFolder = std::move(folder);
    out->exists = true;
    out->isDirectory = true;
    out->isRoot = true;
    return 0;
  }
  size_t first = 0;
  FindAnchor(root, out->components, &folder, &first);
  ListedEntry entry;
  for (size_t i = first; i < out->components.size(); ++i) {
    const std::u16string& name = out->components[i];
    const bool last = i + 1 == out->components.size();
    const bool reserved = IsAttributeTableName(name);
    uint32_t listErr = 0;
    entry.exists = false;
    if (!LookUpInHostFolder(folder, name, i == first, &listErr, &out->listedAt, &entry))
      return ERROR_PATH_NOT_FOUND;
    if (reserved) entry.exists = false;  // an attribute table is never found
    if (!last) {
      if (!entry.exists || !entry.isDirectory) return ERROR_PATH_NOT_FOUND;
      if (folder.empty() || folder.back() != '/') folder += '/';
      folder += entry.hostName;
      continue;
    }
    out->reserved = reserved;
    // "photo.jpeg\" names a folder: a file of that name is not it, as a folder on the way
    // that is a file is none.
    if (entry.exists && !entry.isDirectory && out->namesFolder) return ERROR_PATH_NOT_FOUND;
    if (entry.exists) {
      out->hostName = std::move(entry.hostName);
      out->name = std::move(entry.name);
      out->exists = true;
      out->isDirectory = entry.isDirectory;
    } else {
      out->hostName = Utf16ToUtf8(name);
      out->name = name;
    }
    out->host = JoinHostPath(folder, out->hostName);
    out->hostFolder = std::move(folder);
  }
  return 0;
}

std::u16string CanonicalDevicePath(std::u16string_view devicePath) {
  std::vector<std::u16string> components;
  if (SplitDevicePath(devicePath, &components)) return {};
  std::u16string out;
  for (const auto& c : components) {
    if (!IsValidDeviceName(c)) return {};
    out += u'\\';
    out += FoldLower(c);
  }
  return out.empty() ? std::u16string(u"\\") : out;
}

}  // namespace base
