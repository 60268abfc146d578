// Item information: names made safe, item counts, finding by name, attributes by
// the archive's host, times from the DOS fields or the "UT" field, and the cached
// information never standing in for the core's position.
#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "platform/time/clock.h"
#include "platform/time/time_conversion.h"
#include "tests/zip/raw_zip.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"
#include "zip/archive_reader.h"

namespace zip_test {
namespace {

// Fixture for the item information tests. Open keeps a copy of the archive in bytes_, because the
// reader is handed a pointer into it, so one archive can be open through it at a time.
class ReaderInfo : public ZipTest {
 protected:
  ArchiveHandle Open(const Bytes& bytes) {
    bytes_ = bytes;
    return OpenArchiveMemory(bytes_.data(), static_cast<DWORD>(bytes_.size()), nullptr);
  }
  Bytes bytes_;
};

// Converts a FILETIME, which counts 100-nanosecond steps from 1601, into seconds from 1970. The
// constant is the distance between the two starting points in those steps, and the division drops
// the fraction: 116444736010000000 gives 1.
int64_t UnixSecondsOf(const FILETIME& time) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  int64_t value = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (value - 116444736000000000LL) / 10000000;
}

// Everything up to the last ".." component is dropped, not resolved: "a/b/../c" becomes "c" and
// not "a/c". A drive prefix and leading separators go too, and the separators that remain stay as
// written. Dots inside a component mean nothing, so "a..b/c..d" is left alone.
TEST(ItemNames, StoredNamesAreMadeSafe) {
  const std::pair<const char16_t*, const char16_t*> names[] = {
      {u"C:\\x\\..\\..\\y.txt", u"y.txt"},
      {u"../../z", u"z"},
      {u"../z", u"z"},
      {u"\\a\\b", u"a\\b"},
      {u"a/..\\b", u"b"},
      {u"//server/share/f", u"server/share/f"},
      {u"d:/x", u"x"},
      {u"a/b/../c", u"c"},
      {u"..\\..\\..\\w", u"w"},
      {u"ok/name.txt", u"ok/name.txt"},
      {u"a..b/c..d", u"a..b/c..d"},
      {u"../", u""},
      {u"", u""},
  };
  for (const auto& [stored, safe] : names) {
    // The name is changed in place in a buffer of full length. It is zeroed first because the copy
    // below brings no terminator with it.
    WCHAR name[kArchiveNameLength] = {};
    std::u16string text(stored);
    std::copy(text.begin(), text.end(), name);
    SanitiseItemName(name);
    EXPECT_EQ(std::u16string(name), std::u16string(safe)) << Narrow(stored);
  }
}

// The same rules seen through GetArchiveItemInfo: callers receive the safe name without calling
// SanitiseItemName themselves.
TEST_F(ReaderInfo, NamesComeOutSafeFromAnArchive) {
  ArchiveHandle archive = Open(BuildRawZip({{.name = "C:\\x\\..\\..\\y.txt"}, {.name = "../../z"}, {.name = "a/..\\b"}}));
  ASSERT_NE(archive, nullptr);
  const char* expected[] = {"y.txt", "z", "b"};
  for (int32_t i = 0; i < 3; ++i) {
    ArchiveItemInfo info;
    ASSERT_EQ(GetArchiveItemInfo(archive, i, &info), ArchiveSuccess);
    EXPECT_EQ(Narrow(info.name), expected[i]);
    EXPECT_EQ(info.index, i);
  }
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, OemNamesAndLongNames) {
  // 0x81 is u-umlaut in code page 437.
  std::string longName(300, 'n');
  // Names flagged as UTF-8 (bit 11) are read as UTF-8, as other tools write them; the
  // others in the OEM code page.
  ArchiveHandle archive = Open(BuildRawZip(
      {{.name = "m\x81sli.txt"}, {.name = longName}, {.name = "caf\xC3\xA9", .flags = 0x800}}));
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo info;
  ASSERT_EQ(GetArchiveItemInfo(archive, 0, &info), ArchiveSuccess);
  // The single byte 0x81 becomes the single unit U+00FC.
  EXPECT_EQ(std::u16string(info.name), u"m\u00FCsli.txt");
  ASSERT_EQ(GetArchiveItemInfo(archive, 1, &info), ArchiveSuccess);
  // The 300 letters are cut to 259 units; an overlong name is shortened and the query still
  // succeeds.
  EXPECT_EQ(std::u16string(info.name), std::u16string(259, u'n'));
  ASSERT_EQ(GetArchiveItemInfo(archive, 2, &info), ArchiveSuccess);
  // The bytes C3 A9 become one character because flag 0x800 is bit 11. Read in the OEM code page
  // they would be two.
  EXPECT_EQ(std::u16string(info.name), u"caf\u00E9");
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, ItemCountAndIndexRange) {
  std::vector<RawItem> items;
  for (int i = 0; i < 47; ++i) items.push_back({.name = "item" + std::to_string(i), .data = ToBytes("data")});
  ArchiveHandle archive = Open(BuildRawZip(items));
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo info;
  // Values that cannot be right are put in first, so the checks below prove that the count query
  // clears these fields and does not merely leave them.
  info.name[0] = u'x';
  info.uncompressedSize = 99;
  // Index -1 asks for the archive as a whole: the item count comes back in info.index, and the
  // name and sizes are empty.
  EXPECT_EQ(GetArchiveItemInfo(archive, -1, &info), ArchiveSuccess);
  EXPECT_EQ(info.index, 47);
  EXPECT_EQ(info.name[0], 0);
  EXPECT_EQ(info.uncompressedSize, 0u);
  EXPECT_EQ(info.compressedSize, 0u);
  // With 47 items the last index is 46, so 47 is refused. Of the negative values tried, -1 has a
  // meaning and -2 is an error.
  EXPECT_EQ(GetArchiveItemInfo(archive, 47, &info), ArchiveBadArguments);
  EXPECT_EQ(GetArchiveItemInfo(archive, -2, &info), ArchiveBadArguments);
  EXPECT_EQ(GetArchiveItemInfo(archive, 0, nullptr), ArchiveBadArguments);
  // Going backwards restarts the walk and still finds the right item.
  EXPECT_EQ(GetArchiveItemInfo(archive, 46, &info), ArchiveSuccess);
  EXPECT_EQ(Narrow(info.name), "item46");
  EXPECT_EQ(GetArchiveItemInfo(archive, 3, &info), ArchiveSuccess);
  EXPECT_EQ(Narrow(info.name), "item3");
  EXPECT_EQ(info.uncompressedSize, 4u);
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, LocateByStoredName) {
  ArchiveHandle archive = Open(BuildRawZip({{.name = "gfx/bg.png"}, {.name = "theme.reg", .data = ToBytes("REG")}}));
  ASSERT_NE(archive, nullptr);
  // A start value that is neither a valid index nor the -1 of a failed look-up, so both outcomes
  // can be told from an untouched variable.
  int32_t index = 99;
  ArchiveItemInfo info;
  // The third argument asks for case to be ignored: "THEME.REG" finds "theme.reg" here and fails
  // below, where it is false.
  EXPECT_EQ(LocateArchiveItem(archive, u"THEME.REG", true, &index, &info), ArchiveSuccess);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(info.index, 1);
  EXPECT_EQ(Narrow(info.name), "theme.reg");
  EXPECT_EQ(info.uncompressedSize, 3u);
  EXPECT_EQ(LocateArchiveItem(archive, u"THEME.REG", false, &index, &info), ArchiveNameNotFound);
  // A failed look-up overwrites what the successful one left: both indexes become -1 and the name
  // empty, so a caller cannot go on with the earlier item by mistake.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(info.index, -1);
  EXPECT_EQ(info.name[0], 0);
  EXPECT_EQ(LastReadResult.load(), ArchiveNameNotFound);
  // Both outputs may be null when the caller wants just to know whether the name exists, or to
  // move the core to it.
  EXPECT_EQ(LocateArchiveItem(archive, u"theme.reg", false, nullptr, nullptr), ArchiveSuccess);
  // The stored name has a forward slash. Separators are compared as they are, even when case is
  // ignored.
  EXPECT_EQ(LocateArchiveItem(archive, u"gfx\\bg.png", true, &index, nullptr), ArchiveNameNotFound);
  EXPECT_EQ(LocateArchiveItem(archive, nullptr, true, &index, nullptr), ArchiveBadArguments);
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, AttributesByHost) {
  struct Case {
    // The high byte names the host whose rules the external attributes follow, the low byte the
    // ZIP version: 0x0314 is host 3, Unix, with version 0x14.
    uint16_t madeBy;
    uint32_t external;
    const char* name;
    DWORD attributes;
  };
  // Hosts 0x00, 0x0B, 0x07 and 0x0E give DOS bits in the low byte, taken as they are: 0x21 is
  // read-only and archive. Hosts 0x03 and 0x0A are read as a Unix mode in the upper 16 bits:
  // 0x81A4 is a writable file, 0x8124 has no write permission and 0x41ED is a directory. "nodir/"
  // has no directory bit and is a folder by its trailing slash. For "ntfs.txt" the upper half is
  // 0, so nothing grants writing and it is read-only, while the low bits 6 are ignored.
  const Case cases[] = {
      {0x0014, 0x21, "dos.txt", ArchiveAttributeReadOnly | ArchiveAttributeArchive},
      {0x0B17, 0x16, "ours", ArchiveAttributeHidden | ArchiveAttributeSystem | ArchiveAttributeFolder},
      {0x0714, 0x01, "mac.txt", ArchiveAttributeReadOnly},
      {0x0E14, 0x20, "vfat.txt", ArchiveAttributeArchive},
      {0x0314, 0x81A40000, "unix.txt", ArchiveAttributeArchive},
      {0x0314, 0x81240000, "unixro.txt", ArchiveAttributeReadOnly | ArchiveAttributeArchive},
      {0x0314, 0x41ED0000, "unixdir", ArchiveAttributeFolder | ArchiveAttributeArchive},
      {0x0314, 0x00800000, "nodir/", ArchiveAttributeFolder | ArchiveAttributeArchive},
      {0x0A14, 0x00000006, "ntfs.txt", ArchiveAttributeReadOnly | ArchiveAttributeArchive},
  };
  std::vector<RawItem> items;
  for (const Case& c : cases) items.push_back({.name = c.name, .versionMadeBy = c.madeBy, .externalAttributes = c.external});
  ArchiveHandle archive = Open(BuildRawZip(items));
  ASSERT_NE(archive, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    ArchiveItemInfo info;
    ASSERT_EQ(GetArchiveItemInfo(archive, static_cast<int32_t>(i), &info), ArchiveSuccess);
    EXPECT_EQ(info.attributes, cases[i].attributes) << cases[i].name;
  }
  CloseArchiveReader(archive);
}

// Builds a "UT" extra field: the two letters, the data size, a flags byte and the times. The size
// is a separate argument and not computed, so flags, times and size can disagree on purpose. For a
// complete field it is 1 + 4 per time, hence 13 for three.
Bytes TimeField(uint8_t flags, std::vector<int32_t> times, uint16_t dataSize) {
  Bytes field = {'U', 'T', static_cast<uint8_t>(dataSize), static_cast<uint8_t>(dataSize >> 8), flags};
  // Times are written low byte first, as the ZIP format has its numbers: 1000000001 is 0x3B9ACA01
  // and becomes 01 CA 9A 3B.
  for (int32_t t : times)
    for (int i = 0; i < 4; ++i) field.push_back(static_cast<uint8_t>(static_cast<uint32_t>(t) >> (8 * i)));
  return field;
}

TEST_F(ReaderInfo, TimesFromDosFieldsAndTimeField) {
  // DOS times are local and carry no zone, so the zone is fixed here to keep the expected UTC
  // values independent of the machine. The times in the "UT" field are UTC already.
  platform::clock::SetZoneBiasMinutes(-120);  // local = UTC + 2 h
  // DOS 1 Jun 2009 11:16:00 local is 09:16:00 UTC.
  const int64_t dosUtc = 1243847760;
  // A different entry with 4 data bytes. The reader has to step over its 4 + 4 bytes by the size
  // it declares to find the "UT" entry behind it.
  Bytes otherEntry = {'u', 'x', 4, 0, 1, 2, 3, 4};
  // In the flags, bit 0 stands for modification, bit 1 for access and bit 2 for creation; 7
  // announces all three, in that order.
  Bytes all = TimeField(7, {1000000001, 1000000002, 1000000003}, 13);
  Bytes afterOther = otherEntry;
  afterOther.insert(afterOther.end(), all.begin(), all.end());
  std::vector<RawItem> items = {
      {.name = "no field"},
      {.name = "all three", .localExtra = all},
      {.name = "modification only", .localExtra = TimeField(1, {1000000001}, 5)},
      {.name = "access and creation", .localExtra = TimeField(6, {1000000002, 1000000003}, 9)},
      {.name = "after another entry", .localExtra = afterOther},
      // Flags promise three times, the field holds one: the others are not read.
      {.name = "cut short", .localExtra = TimeField(7, {1000000001}, 5)},
  };
  ArchiveHandle archive = Open(BuildRawZip(items));
  ASSERT_NE(archive, nullptr);
  struct Expected {
    int64_t modification, access, creation;
  };
  // A time the field does not give falls back to the DOS time by itself, not all three together.
  // With flags 6 the first stored time is the access time, because absent ones take no room, and
  // modification keeps the DOS value.
  const Expected expected[] = {
      {dosUtc, dosUtc, dosUtc},
      {1000000001, 1000000002, 1000000003},
      {1000000001, dosUtc, dosUtc},
      {dosUtc, 1000000002, 1000000003},
      {1000000001, 1000000002, 1000000003},
      {1000000001, dosUtc, dosUtc},
  };
  for (size_t i = 0; i < items.size(); ++i) {
    ArchiveItemInfo info;
    ASSERT_EQ(GetArchiveItemInfo(archive, static_cast<int32_t>(i), &info), ArchiveSuccess);
    EXPECT_EQ(UnixSecondsOf(info.modificationTime), expected[i].modification) << items[i].name;
    EXPECT_EQ(UnixSecondsOf(info.accessTime), expected[i].access) << items[i].name;
    EXPECT_EQ(UnixSecondsOf(info.creationTime), expected[i].creation) << items[i].name;
  }
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, WrittenItemsCarryTheirTimesBack) {
  WriteHostFile("\\in.txt", ToBytes("x"));
  // The times as the writer finds them: reading the file for the archive may move its
  // access time on.
  HANDLE file = CreateFileW(u"\\in.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME creation, access, modification;
  ASSERT_TRUE(GetFileTime(file, &creation, &access, &modification));
  CloseHandle(file);
  Bytes archiveBytes;
  {
    ArchiveHandle writer = CreateArchiveInMemory(nullptr, 4096, nullptr);
    // The item is added from a file on disk, so its times come from that file and not from the
    // test.
    ASSERT_EQ(AddFileToArchive(writer, u"in.txt", u"\\in.txt"), ArchiveSuccess);
    void* memory = nullptr;
    DWORD length = 0;
    GetArchiveMemory(writer, &memory, &length);
    // The bytes are copied out before the writer is closed, so that they no longer depend on its
    // memory.
    archiveBytes.assign(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
    CloseArchiveWriter(writer);
  }
  ArchiveHandle archive = Open(archiveBytes);
  ArchiveItemInfo info;
  ASSERT_EQ(GetArchiveItemInfo(archive, 0, &info), ArchiveSuccess);
  // The times are compared in whole seconds, because the "UT" field holds no fractions while a
  // file's own times may have them.
  EXPECT_EQ(UnixSecondsOf(info.modificationTime), UnixSecondsOf(modification));
  EXPECT_EQ(UnixSecondsOf(info.accessTime), UnixSecondsOf(access));
  EXPECT_EQ(UnixSecondsOf(info.creationTime), UnixSecondsOf(creation));
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, InvalidDosDateGivesNoTimes) {
  // Month 0 and day 0 name no day.
  ArchiveHandle archive = Open(BuildRawZip({{.name = "bad", .data = ToBytes("x"), .dosDateTime = 0x3A005A00}}));
  // The archive opens and the item can be queried: a date that makes no sense costs the item its
  // times and nothing else. In 0x3A005A00 the year and the time of day are still valid, 2009 and
  // 11:16:00.
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo info;
  ASSERT_EQ(GetArchiveItemInfo(archive, 0, &info), ArchiveSuccess);
  // Joining the halves with OR gives 0 only if both are 0, so one check covers the whole FILETIME.
  EXPECT_EQ(info.modificationTime.dwLowDateTime | info.modificationTime.dwHighDateTime, 0u);
  EXPECT_EQ(info.accessTime.dwLowDateTime | info.accessTime.dwHighDateTime, 0u);
  // Extracted, the file keeps the time of its writing.
  ASSERT_EQ(ExtractItemToFile(archive, 0, u"bad.txt"), ArchiveSuccess);
  HANDLE file = CreateFileW(u"\\bad.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME creation, access, modification;
  ASSERT_TRUE(GetFileTime(file, &creation, &access, &modification));
  CloseHandle(file);
  // 1500000000 lies in July 2017. The zero times of the item would come out far below it, as would
  // the 2009 of its DOS date.
  EXPECT_GT(UnixSecondsOf(modification), 1500000000);
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, CachedInformationNeverOutrunsTheCore) {
  // The case of a theme archive: after a look-up moved the core to another item, an
  // extraction by the cached index must still deliver that index's bytes.
  ArchiveHandle archive = Open(BuildRawZip({{.name = "a.txt", .data = ToBytes("AAAA")},
                                            {.name = "theme.reg", .data = ToBytes("REGREG"), .deflate = true},
                                            {.name = "c.txt", .data = ToBytes("CC")}}));
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo info;
  // This fills the cached information for item 1 while the core also stands there; the look-up
  // that follows moves the core alone.
  ASSERT_EQ(GetArchiveItemInfo(archive, 1, &info), ArchiveSuccess);
  ASSERT_EQ(LocateArchiveItem(archive, u"c.txt", true, nullptr, nullptr), ArchiveSuccess);
  ArchiveResult result;
  // An extraction that trusted the cached index and read from wherever the core stood would return
  // "CC", the data of "c.txt".
  EXPECT_EQ(ExtractWhole(archive, 1, &result), ToBytes("REGREG"));
  EXPECT_EQ(result, ArchiveSuccess);

  ASSERT_EQ(GetArchiveItemInfo(archive, 1, &info), ArchiveSuccess);
  ASSERT_EQ(LocateArchiveItem(archive, u"a.txt", true, nullptr, nullptr), ArchiveSuccess);
  // The information is asked for again after the core has moved, and must still describe item 1.
  // The next look-up then moves the core once more before the extraction into a file.
  ASSERT_EQ(GetArchiveItemInfo(archive, 1, &info), ArchiveSuccess);
  EXPECT_EQ(Narrow(info.name), "theme.reg");
  ASSERT_EQ(LocateArchiveItem(archive, u"c.txt", true, nullptr, nullptr), ArchiveSuccess);
  ASSERT_EQ(ExtractItemToFile(archive, 1, u"out\\theme.reg"), ArchiveSuccess);
  EXPECT_EQ(ReadHostFile("\\out\\theme.reg"), ToBytes("REGREG"));
  CloseArchiveReader(archive);
}

// Every field of an item's information, for comparing two readings of it.
std::string InfoText(ArchiveResult result, const ArchiveItemInfo& info) {
  // After a failure just the result is compared, so the text does not depend on what the call left
  // in info.
  if (result != ArchiveSuccess) return "result " + std::to_string(result);
  // Both halves are written raw, so even a difference of less than a second between two readings
  // shows.
  auto time = [](const FILETIME& t) { return std::to_string(t.dwHighDateTime) + ":" + std::to_string(t.dwLowDateTime); };
  return std::to_string(info.index) + " " + Narrow(info.name) + " attributes " + std::to_string(info.attributes) +
         " times " + time(info.modificationTime) + " " + time(info.accessTime) + " " + time(info.creationTime) +
         " sizes " + std::to_string(info.compressedSize) + " " + std::to_string(info.uncompressedSize);
}

// Once the span check has had the core read every entry, the reader takes the items from
// what it kept: in any order, between look-ups that move the core, they read as a reader
// that never checked gives them, and an item whose local header the core refuses fails as
// it does there, never giving the bytes of the item a look-up left the core at.
TEST_F(ReaderInfo, ItemsKeptByTheSpanCheckReadAsTheCoreGivesThemInAnyOrder) {
  // 304 units, longer than a name in the information can be, so the shortening has to come out the
  // same from both readers.
  const std::string longName = std::string(300, 'n') + ".txt";
  std::vector<RawItem> items = {
      {.name = "a.txt", .data = ToBytes("AAAA")},
      {.name = "folder/", .externalAttributes = 0x41ED0010},
      {.name = "b.bin", .data = TextBytes(5000), .deflate = true, .localExtra = TimeField(7, {1000000001, 2, 3}, 13)},
      {.name = "refused.txt", .data = ToBytes("AAAA")},
      {.name = "dos \x81.txt", .data = ToBytes("OEM"), .versionMadeBy = 0x0014, .externalAttributes = 0x21},
      {.name = longName, .data = ToBytes("LONG"), .deflate = true},
  };
  constexpr int32_t kRefused = 3;
  Bytes bytes = BuildRawZip(items);
  const std::string all(bytes.begin(), bytes.end());
  // The local headers come before the central directory, so the first match is the name in the
  // item's local header.
  const size_t localName = all.find("refused.txt");
  ASSERT_GT(localName, 30u);
  bytes[localName - 30] = 'X';  // its local header's signature: the core refuses the item
  std::vector<std::string> expected;
  Bytes refusedData;
  ArchiveResult refusedResult;
  {
    // This reader supplies the reference. It is opened directly and not through Open, and all its
    // information is read before its first extraction, so the answers come from a reader that has
    // not run the span check yet.
    ArchiveHandle fresh = OpenArchiveMemory(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
    ASSERT_NE(fresh, nullptr);
    for (int32_t i = 0; i < int32_t(items.size()); ++i) {
      ArchiveItemInfo info;
      ArchiveResult result = GetArchiveItemInfo(fresh, i, &info);
      expected.push_back(InfoText(result, info));
    }
    // Result and bytes of the refused item are recorded, not assumed, so the test demands the same
    // failure from both readers and not one particular code.
    refusedData = ExtractWhole(fresh, kRefused, &refusedResult);
    CloseArchiveReader(fresh);
  }
  ASSERT_NE(refusedResult, ArchiveSuccess);
  ArchiveHandle archive = Open(bytes);
  ASSERT_NE(archive, nullptr);
  ArchiveResult result;
  EXPECT_EQ(ExtractWhole(archive, 2, &result), items[2].data);  // the span check runs here
  ASSERT_EQ(result, ArchiveSuccess);
  // "refused.txt" is among the names because a look-up without an information output succeeds for
  // it too: a broken local header does not stop the item from being found.
  const char16_t* lookups[] = {u"b.bin", u"folder/", u"refused.txt", u"a.txt"};
  // The counter runs on across items, so the look-up that comes before a given step changes from
  // item to item.
  int turn = 0;
  for (int32_t i : {5, 3, 0, 4, 2, 1, 0, 5, 3, 2}) {
    ASSERT_EQ(LocateArchiveItem(archive, lookups[turn++ % 4], true, nullptr, nullptr), ArchiveSuccess);
    ArchiveItemInfo info;
    ArchiveResult got = GetArchiveItemInfo(archive, i, &info);
    EXPECT_EQ(InfoText(got, info), expected[size_t(i)]) << "item " << i;
    ASSERT_EQ(LocateArchiveItem(archive, lookups[turn++ % 4], true, nullptr, nullptr), ArchiveSuccess);
    uint16_t method = 99;
    EXPECT_EQ(GetArchiveItemMethod(archive, i, &method), ArchiveSuccess) << "item " << i;
    // 8 is the ZIP number for deflate and 0 for stored. The method is available for the refused
    // item as well, although its information and data are not.
    EXPECT_EQ(method, items[size_t(i)].deflate ? 8 : 0) << "item " << i;
    // The look-up before the refused item leaves the core at the item of the same bytes.
    ASSERT_EQ(LocateArchiveItem(archive, i == kRefused ? u"a.txt" : lookups[turn++ % 4], true, nullptr, nullptr),
              ArchiveSuccess);
    if (i == 1) continue;  // the folder has no data
    Bytes data = ExtractWhole(archive, i, &result);
    // "a.txt" and "refused.txt" hold the same "AAAA", so bytes read from the wrong item would even
    // match the checksum. Comparing the result with the recorded failure is what exposes such a
    // mix-up.
    if (i == kRefused) {
      EXPECT_EQ(result, refusedResult);
      EXPECT_EQ(data, refusedData);
    } else {
      EXPECT_EQ(result, ArchiveSuccess) << "item " << i;
      EXPECT_EQ(data, items[size_t(i)].data) << "item " << i;
    }
  }
  CloseArchiveReader(archive);
}

TEST_F(ReaderInfo, LocalHeaderThatDoesNotMatch) {
  Bytes bytes = BuildRawZip({{.name = "a.txt", .data = ToBytes("x")}, {.name = "b.txt", .data = ToBytes("y")}});
  bytes[0] = 'X';  // the first local header's signature
  ArchiveHandle archive = Open(bytes);
  // Opening succeeds in spite of the damaged local header; the fault shows when the item itself is
  // asked for.
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo info;
  EXPECT_EQ(GetArchiveItemInfo(archive, 0, &info), ArchiveCorrupt);
  // The damage stays with item 0: the next item can still be read from the same reader after the
  // failure.
  EXPECT_EQ(GetArchiveItemInfo(archive, 1, &info), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"a.txt"), ArchiveCorrupt);
  // The item is refused before the target is created, so no empty file is left behind.
  EXPECT_FALSE(HostExists("\\a.txt"));
  CloseArchiveReader(archive);
}

}  // namespace
}  // namespace zip_test
