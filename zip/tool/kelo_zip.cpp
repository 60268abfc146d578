// kelo-zip: lists, extracts and creates zip archives with the system's zip archive
// library, for looking into theme archives and language packs on the host.
//
//   kelo-zip list ARCHIVE
//   kelo-zip extract [--password P] ARCHIVE DIR
//   kelo-zip create [--password P] ARCHIVE PATH...
//   kelo-zip --help
//
// Paths are host paths; relative ones are taken from the current folder. Items are
// stored under the paths as given (with "/" separators), folders with everything in
// them. Exit status 0 on success, otherwise 1 with the library's result text (and, for an
// item refused for what was found in the archive, what that was).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "platform/time/time_conversion.h"
#include "base/files/attribute_table.h"
#include "base/files/device_paths.h"
#include "zip/archive.h"
#include "zip/archive_reader.h"

namespace {

const char* const kUsage =
    "usage: kelo-zip list ARCHIVE\n"
    "       kelo-zip extract [--password P] ARCHIVE DIR\n"
    "       kelo-zip create [--password P] ARCHIVE PATH...\n";

struct Arguments {
  std::string command;
  const char* password = nullptr;
  std::vector<std::string> paths;
};

bool ParseArguments(int argc, char** argv, Arguments* arguments) {
  if (argc < 2) return false;
  arguments->command = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0 && arguments->paths.empty()) {
      if (i + 1 >= argc) return false;
      arguments->password = argv[++i];
    } else {
      arguments->paths.push_back(argv[i]);
    }
  }
  if (arguments->command == "list") return arguments->paths.size() == 1 && arguments->password == nullptr;
  if (arguments->command == "extract") return arguments->paths.size() == 2;
  if (arguments->command == "create") return arguments->paths.size() >= 2;
  return false;
}

// The host path as a device path: with the file tree at the host's root they are the same.
std::u16string DevicePathOf(const std::string& hostPath) {
  std::string absolute = hostPath;
  if (absolute.empty() || absolute[0] != '/') {
    std::vector<char> folder(4096);
    if (getcwd(folder.data(), folder.size()) != nullptr) absolute = std::string(folder.data()) + "/" + hostPath;
  }
  return platform::Utf8ToUtf16(absolute);
}

// Lookups of the folder that holds `path` and below start at that folder as the host spells
// it, as a host path means: the folders on the way there are not listed to find it again.
// Where it is not a plain host folder, lookups go from the root as before.
void AnchorFolderOf(const std::string& path) {
  std::vector<std::u16string> names;
  if (base::SplitDevicePath(DevicePathOf(path), &names) != 0 || names.size() < 2) return;
  std::string folder;
  for (size_t i = 0; i + 1 < names.size(); ++i) folder += "/" + platform::Utf16ToUtf8(names[i]);
  base::AnchorHostFolder("/", folder);
}

int Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "kelo-zip: %s: %s\n", what.c_str(), text.c_str());
  return 1;
}

std::string ReadResultText(ArchiveResult code) {
  WCHAR text[128];
  GetArchiveResultText(code, text, 128);
  return platform::Utf16ToUtf8(text);
}

// Why an archive that exists cannot be opened: a file that is no zip archive says so.
int FailToOpen(const std::string& archivePath) {
  std::FILE* file = std::fopen(archivePath.c_str(), "rb");
  if (file == nullptr) return Fail(archivePath, ReadResultText(ArchiveLastResult) + " (" + std::strerror(errno) + ")");
  std::fclose(file);
  return Fail(archivePath, "not a zip archive (no central directory found)");
}

// The names of the compression methods a reader may meet; only stored and deflated are read.
std::string MethodName(uint16_t method) {
  switch (method) {
    case 0: return "stored";
    case 8: return "deflate";
    case 9: return "deflate64";
    case 12: return "bzip2";
    case 14: return "LZMA";
    case 93: return "Zstandard";
    case 95: return "xz";
    case 98: return "PPMd";
    default: return "method " + std::to_string(method);
  }
}

// Why item `index` could not be read: its compression method when kelo-zip has none for
// it, the library's result text otherwise.
std::string UnreadableWhy(ArchiveHandle archive, int32_t index, ArchiveResult result) {
  uint16_t method = 0;
  if (GetArchiveItemMethod(archive, index, &method) == ArchiveSuccess && method != 0 && method != 8)
    return "compressed with " + MethodName(method) + ", which kelo-zip cannot read (only stored and deflate)";
  return ReadResultText(result);
}

std::string WriteResultText(ArchiveResult code) {
  char text[128];
  GetArchiveResultTextAnsi(code, text, sizeof text);
  return text;
}

std::string LocalTimeText(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME calendar;
  if ((utc.dwLowDateTime == 0 && utc.dwHighDateTime == 0) || !FileTimeToLocalFileTime(&utc, &local) ||
      !FileTimeToSystemTime(&local, &calendar))
    return "-------------------";
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", calendar.wYear, calendar.wMonth, calendar.wDay,
                calendar.wHour, calendar.wMinute, calendar.wSecond);
  return text;
}

int ListArchive(const Arguments& arguments) {
  const std::string& archivePath = arguments.paths[0];
  std::u16string archiveName = DevicePathOf(archivePath);
  ArchiveHandle archive = OpenArchiveFile(archiveName.c_str(), nullptr);
  if (archive == nullptr) return FailToOpen(archivePath);
  ArchiveItemInfo info;
  GetArchiveItemInfo(archive, -1, &info);
  int32_t count = info.index;
  for (int32_t i = 0; i < count; ++i) {
    ArchiveResult result = GetArchiveItemInfo(archive, i, &info);
    if (result != ArchiveSuccess) {
      std::string why = UnreadableWhy(archive, i, result);
      CloseArchiveReader(archive);
      return Fail(archivePath + " item " + std::to_string(i), why);
    }
    std::printf("%10u %10u  %s  %s\n", info.uncompressedSize, info.compressedSize,
                LocalTimeText(info.modificationTime).c_str(), platform::Utf16ToUtf8(info.name).c_str());
  }
  CloseArchiveReader(archive);
  return 0;
}

int ExtractArchive(const Arguments& arguments) {
  const std::string& archivePath = arguments.paths[0];
  std::u16string archiveName = DevicePathOf(archivePath);
  std::u16string folder = DevicePathOf(arguments.paths[1]);
  ArchiveHandle archive = OpenArchiveFile(archiveName.c_str(), arguments.password);
  if (archive == nullptr) return FailToOpen(archivePath);
  ArchiveResult result = SetExtractFolder(archive, folder.c_str());
  if (result != ArchiveSuccess) {
    CloseArchiveReader(archive);
    return Fail(arguments.paths[1], ReadResultText(result));
  }
  ArchiveItemInfo info;
  GetArchiveItemInfo(archive, -1, &info);
  int32_t count = info.index;
  for (int32_t i = 0; i < count; ++i) {
    result = GetArchiveItemInfo(archive, i, &info);
    // A name made empty by the sanitising names the extraction folder itself.
    if (result == ArchiveSuccess && info.name[0] == 0) continue;
    if (result == ArchiveSuccess) result = ExtractItemToFile(archive, i, info.name);
    // A file whose data failed half-way is not left behind half-written.
    if (result == ArchiveFlationFailed || result == ArchiveWriteFailed)
      DeleteFileW((folder + u"/" + info.name).c_str());
    if (result != ArchiveSuccess) {
      std::string what = info.name[0] != 0 ? platform::Utf16ToUtf8(info.name) : "item " + std::to_string(i);
      std::string why = UnreadableWhy(archive, i, result);
      WCHAR finding[128];
      if (GetArchiveFinding(archive, finding, 128) > 0) why += " (" + platform::Utf16ToUtf8(finding) + ")";
      CloseArchiveReader(archive);
      return Fail(what, why);
    }
  }
  CloseArchiveReader(archive);
  return 0;
}

bool SamePath(const std::u16string& a, const std::u16string& b) { return platform::EqualsNoCase(a, b); }

// Adds a file, or a folder with everything under it, under the item name `item`.
ArchiveResult AddPath(ArchiveHandle archive, const std::u16string& item, const std::u16string& path,
                      const std::u16string& archiveName, std::string* failed) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *failed = platform::Utf16ToUtf8(item);
    return ArchiveCannotOpen;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    if (SamePath(path, archiveName)) return ArchiveSuccess;  // never the archive into itself
    ArchiveResult result = AddFileToArchive(archive, item.c_str(), path.c_str());
    if (result != ArchiveSuccess) *failed = platform::Utf16ToUtf8(item);
    return result;
  }
  std::u16string folderItem = item;
  while (!folderItem.empty() && (folderItem.back() == u'/' || folderItem.back() == u'\\')) folderItem.pop_back();
  if (!folderItem.empty() && folderItem != u".") {
    ArchiveResult result = AddFolderToArchive(archive, folderItem.c_str());
    if (result != ArchiveSuccess) {
      *failed = platform::Utf16ToUtf8(item);
      return result;
    }
  }
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + u"/*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
  }
  for (const std::u16string& name : names) {
    std::u16string childItem = folderItem.empty() || folderItem == u"." ? name : folderItem + u"/" + name;
    ArchiveResult result = AddPath(archive, childItem, path + u"/" + name, archiveName, failed);
    if (result != ArchiveSuccess) return result;
  }
  return ArchiveSuccess;
}

int CreateArchiveFromPaths(const Arguments& arguments) {
  const std::string& archivePath = arguments.paths[0];
  std::u16string archiveName = DevicePathOf(archivePath);
  ArchiveHandle archive = CreateArchiveFile(archiveName.c_str(), arguments.password);
  if (archive == nullptr) return Fail(archivePath, WriteResultText(ArchiveLastResult));
  for (size_t i = 1; i < arguments.paths.size(); ++i) {
    std::string failed;
    ArchiveResult result = AddPath(archive, platform::Utf8ToUtf16(arguments.paths[i]),
                                   DevicePathOf(arguments.paths[i]), archiveName, &failed);
    if (result != ArchiveSuccess) {
      CloseArchiveWriter(archive);
      return Fail(failed, WriteResultText(result));
    }
  }
  ArchiveResult result = CloseArchiveWriter(archive);
  if (result != ArchiveSuccess) return Fail(archivePath, WriteResultText(result));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Arguments arguments;
  if (!ParseArguments(argc, argv, &arguments)) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  // Device paths are host paths for this tool, and its folders are plain host folders:
  // an extraction leaves no attribute tables beside the files.
  platform::link::SetHostRootForTests("/", true);
  base::KeepAttributeTables(false);
  for (const std::string& path : arguments.paths) AnchorFolderOf(path);
  if (arguments.command == "list") return ListArchive(arguments);
  if (arguments.command == "extract") return ExtractArchive(arguments);
  return CreateArchiveFromPaths(arguments);
}
