// libFuzzer target over the reading half of the zip archive library: any bytes are
// opened as a memory archive, every item is described, looked up by its name and
// extracted into memory pieces and (when small) into a file, with and without a
// password. Nothing may crash, hang, leak or write outside the extraction folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/link/device_link.h"
#include "platform/time/clock.h"
#include "tests/support/temp_folder.h"
#include "zip/archive.h"

namespace {

constexpr int32_t kMostItems = 64;
constexpr int kMostPieces = 64;              // 64 pieces of 4 KB: 256 KB an item
constexpr DWORD kLargestFileItem = 1 << 16;  // declared size up to which an item goes to a file

std::string g_fileTree;

bool SetUpOnce() {
  std::string folder = testing_support::MakeTempFolder("zip-fuzz");
  if (folder.empty()) abort();
  platform::link::SetHostRootForTests(folder);
  g_fileTree = folder + "/fs";
  std::filesystem::create_directories(g_fileTree + "/out");
  platform::clock::UseManualClock();
  return true;
}

void ExtractEveryItem(ArchiveHandle archive) {
  ArchiveItemInfo info;
  if (GetArchiveItemInfo(archive, -1, &info) != ArchiveSuccess) return;
  int32_t count = info.index < kMostItems ? info.index : kMostItems;
  SetExtractFolder(archive, u"\\out");
  uint8_t piece[4096];
  for (int32_t i = 0; i < count; ++i) {
    if (GetArchiveItemInfo(archive, i, &info) != ArchiveSuccess) continue;
    int32_t found = -1;
    ArchiveItemInfo foundInfo;
    LocateArchiveItem(archive, info.name, true, &found, &foundInfo);
    for (int p = 0; p < kMostPieces; ++p)
      if (ExtractItemToMemory(archive, i, piece, sizeof piece) != ArchiveMoreData) break;
    if (info.name[0] != 0 && info.uncompressedSize <= kLargestFileItem) ExtractItemToFile(archive, i, info.name);
  }
  // Going backwards restarts the core's walk.
  if (count > 1) GetArchiveItemInfo(archive, 0, &info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = SetUpOnce();
  (void)ready;
  // The last byte, when odd, asks for a password: encrypted items then take the
  // decryption path instead of failing at once.
  const char* password = size > 0 && (data[size - 1] & 1) != 0 ? "fuzz" : nullptr;
  ArchiveHandle archive = OpenArchiveMemory(data, static_cast<DWORD>(size), password);
  if (archive != nullptr) {
    ExtractEveryItem(archive);
    CloseArchiveReader(archive);
  }
  std::error_code ignored;
  std::filesystem::remove_all(g_fileTree + "/out", ignored);
  std::filesystem::create_directories(g_fileTree + "/out", ignored);
  return 0;
}
