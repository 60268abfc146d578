// The attributes and times of extracted files, whose attribute table writes the reader
// holds until it closes: each file reads back as the same calls made one file at a time
// leave it (fresh files and files extracted over, hidden ones and ones with creation times
// of their own among them), the reader's own process sees them at once, and each folder's
// table holds the same records once the reader is closed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files/file_entries.h"
#include "platform/files/files.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

class ExtractAttributes : public ZipTest {
 protected:
  // What a file reads back as: its attributes and its three times.
  struct Seen {
    DWORD attributes = 0;
    uint64_t creation = 0, access = 0, write = 0;
    bool operator==(const Seen&) const = default;
  };
  static uint64_t Time(const FILETIME& t) { return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; }
  static Seen Look(const std::u16string& path) {
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(path.c_str(), &data);
    EXPECT_NE(search, INVALID_HANDLE_VALUE) << Narrow(path.c_str());
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return Seen{data.dwFileAttributes, Time(data.ftCreationTime), Time(data.ftLastAccessTime),
                Time(data.ftLastWriteTime)};
  }
  // Files already there before an extraction: plain, hidden, and with a creation time set.
  void Prepare(const std::string& top, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); i += 2) {
      const std::string path = top + "\\" + names[i];
      WriteHostFile(path, ToBytes("old contents " + std::to_string(i)));
      const std::u16string device = Wide(path);
      if (i % 4 == 0) {
        ASSERT_TRUE(SetFileAttributesW(device.c_str(), FILE_ATTRIBUTE_HIDDEN));
      }
      if (i % 6 == 0) {
        HANDLE file = CreateFileW(device.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FILETIME creation{0x12345678u, 0x01c00000u};
        ASSERT_TRUE(SetFileTime(file, &creation, nullptr, nullptr));
        CloseHandle(file);
      }
    }
  }
};

TEST_F(ExtractAttributes, FilesReadBackAsFileByFileAndTheirTablesHoldTheSame) {
  std::vector<std::pair<std::string, Bytes>> items;
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    const std::string folder = i % 3 == 0 ? "" : i % 3 == 1 ? "gfx/" : "gfx/clock/";
    names.push_back(folder + "f" + std::to_string(i) + ".png");
    items.push_back({names.back(), TextBytes(size_t(100 + i))});
  }
  const Bytes bytes = WriteMemoryArchive(items);
  for (const char* top : {"\\held", "\\direct"}) {
    MakeHostFolder(std::string(top) + "\\gfx\\clock");
    Prepare(top, names);
  }

  ArchiveHandle archive = OpenArchiveMemory(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(SetExtractFolder(archive, u"\\held"), ArchiveSuccess);
  std::vector<ArchiveItemInfo> infos(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    ASSERT_EQ(GetArchiveItemInfo(archive, int32_t(i), &infos[i]), ArchiveSuccess);
    ASSERT_EQ(ExtractItemToFile(archive, int32_t(i), infos[i].name), ArchiveSuccess);
  }
  // Before the reader closes, this process already reads the items' creation times.
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(Look(u"\\held\\" + std::u16string(infos[i].name)).creation, Time(infos[i].creationTime))
        << names[i];
  EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);

  // The same files made one call at a time, each time set as extraction sets it.
  for (size_t i = 0; i < items.size(); ++i) {
    const std::u16string path = u"\\direct\\" + std::u16string(infos[i].name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << names[i];
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, items[i].second.data(), DWORD(items[i].second.size()), &written, nullptr));
    ASSERT_TRUE(SetFileTime(file, &infos[i].creationTime, &infos[i].accessTime, &infos[i].modificationTime));
    CloseHandle(file);
  }

  for (size_t i = 0; i < items.size(); ++i) {
    const Seen held = Look(u"\\held\\" + std::u16string(infos[i].name));
    EXPECT_EQ(held, Look(u"\\direct\\" + std::u16string(infos[i].name))) << names[i];
    EXPECT_EQ(held.creation, Time(infos[i].creationTime)) << names[i];
    EXPECT_EQ(ReadHostFile("\\held\\" + names[i]), items[i].second) << names[i];
  }
  // The tables on disk, as every other reader takes them, hold the same records.
  for (const char* folder : {"", "\\gfx", "\\gfx\\clock"}) {
    const platform::AttrTable held = platform::ReadAttrTable(Host(std::string("\\held") + folder));
    const platform::AttrTable direct = platform::ReadAttrTable(Host(std::string("\\direct") + folder));
    ASSERT_EQ(held.size(), direct.size()) << folder;
    EXPECT_EQ(held.size(), 20u) << folder;
    for (const auto& [name, record] : direct) {
      auto it = held.find(name);
      ASSERT_NE(it, held.end()) << folder << " " << name;
      EXPECT_EQ(it->second.bits, record.bits) << name;
      EXPECT_EQ(it->second.hasCreation, record.hasCreation) << name;
      EXPECT_EQ(it->second.creation, record.creation) << name;
    }
  }
}

// Extracting over files already there: a plain one takes the item's bytes, while one this
// process has open without sharing, or a read-only one, is refused and keeps its bytes.
TEST_F(ExtractAttributes, FilesInUseOrReadOnlyAreNotReplaced) {
  const std::vector<std::pair<std::string, Bytes>> items = {
      {"plain.txt", TextBytes(300)}, {"busy.txt", TextBytes(200)}, {"locked.txt", TextBytes(100)}};
  MakeHostFolder("\\over");
  for (const auto& [name, data] : items) WriteHostFile("\\over\\" + name, "old " + name);
  ASSERT_TRUE(SetFileAttributesW(u"\\over\\locked.txt", FILE_ATTRIBUTE_READONLY));
  HANDLE busy = CreateFileW(u"\\over\\busy.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);

  const Bytes bytes = WriteMemoryArchive(items);
  ArchiveHandle archive = OpenArchiveMemory(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(SetExtractFolder(archive, u"\\over"), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"plain.txt"), ArchiveSuccess);
  EXPECT_NE(ExtractItemToFile(archive, 1, u"busy.txt"), ArchiveSuccess);
  EXPECT_NE(ExtractItemToFile(archive, 2, u"locked.txt"), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);
  CloseHandle(busy);

  EXPECT_EQ(ReadHostFile("\\over\\plain.txt"), items[0].second);
  EXPECT_EQ(ReadHostFile("\\over\\busy.txt"), ToBytes("old busy.txt"));
  EXPECT_EQ(ReadHostFile("\\over\\locked.txt"), ToBytes("old locked.txt"));
  EXPECT_EQ(GetFileAttributesW(u"\\over\\locked.txt") & FILE_ATTRIBUTE_READONLY, DWORD(FILE_ATTRIBUTE_READONLY));
}

}  // namespace
}  // namespace zip_test
