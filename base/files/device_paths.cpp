// Device path resolution onto the host folder of the file tree, one name at a time
// through the cached folder listings (directory_listing.h).
#include "base/files/device_paths.h"

#include "base/error_codes.h"
#include "base/files/directory_listing.h"
#include "base/utf.h"

namespace base {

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
  std::string folder = root;
  if (out->components.empty()) {
    // The root itself: it must be there to be anything at all.
    uint32_t listErr = 0;
    if (!ListHostFolder(folder, &listErr)) return ERROR_PATH_NOT_FOUND;
    out->host = folder;
    out->hostFolder = folder;
    out->exists = true;
    out->isDirectory = true;
    out->isRoot = true;
    return 0;
  }
  for (size_t i = 0; i < out->components.size(); ++i) {
    const std::u16string& name = out->components[i];
    bool last = i + 1 == out->components.size();
    uint32_t listErr = 0;
    std::shared_ptr<const DirListing> listing =
        i == 0 ? ListHostFolder(folder, &listErr, &out->listedAt)
               : ListHostFolderOfLookup(folder, &listErr, &out->listedAt);
    if (!listing) return ERROR_PATH_NOT_FOUND;
    const DirEntry* entry = IsAttributeTableName(name) ? nullptr : FindEntryNoCase(*listing, name);
    if (!last) {
      if (!entry || !entry->isDirectory) return ERROR_PATH_NOT_FOUND;
      folder = JoinHostPath(folder, entry->hostName);
      continue;
    }
    out->hostFolder = folder;
    out->reserved = IsAttributeTableName(name);
    // "photo.jpeg\" names a folder: a file of that name is not it, as a folder on the way
    // that is a file is none.
    if (entry && !entry->isDirectory && out->namesFolder) return ERROR_PATH_NOT_FOUND;
    if (entry) {
      out->hostName = entry->hostName;
      out->name = entry->name;
      out->exists = true;
      out->isDirectory = entry->isDirectory;
    } else {
      out->hostName = Utf16ToUtf8(name);
      out->name = name;
    }
    out->host = JoinHostPath(folder, out->hostName);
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
