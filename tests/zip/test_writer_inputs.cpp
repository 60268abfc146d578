// What the writer learns of an input file: attributes, the executable mark, and the
// times (DOS fields in local calendar time, "UT" fields in UTC seconds).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include "platform/files/files.h"
#include "platform/time/clock.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"
#include "zip/archive_writer.h"

namespace zip_test {
namespace {

// Adds one input at a time to an archive in memory and reads the resulting header fields at their
// fixed ZIP offsets. ArchiveOf returns the archive's bytes, and ExternalAttributes finds the
// central entry in them through the end record. Tests that depend on times first set the zone
// bias, since DOS fields follow local time while "UT" fields follow UTC. The last two tests call
// SystemTimeToDosDateTime and IsStoredSuffix directly, without an archive.
class WriterInputs : public ZipTest {
 protected:
  // The single item's local header after adding `file` under `name`.
  Bytes ArchiveOf(const std::u16string& file, const std::u16string& name = u"item") {
    ArchiveHandle archive = CreateArchiveInMemory(nullptr, 1 << 20, nullptr);
    EXPECT_EQ(AddFileToArchive(archive, name.c_str(), file.c_str()), ArchiveSuccess);
    void* memory = nullptr;
    DWORD length = 0;
    GetArchiveMemory(archive, &memory, &length);
    // This copies the whole archive, not just the local header: ExternalAttributes needs the end
    // record. The copy is taken before the writer is closed.
    Bytes bytes(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
    CloseArchiveWriter(archive);
    return bytes;
  }
  uint32_t ExternalAttributes(const Bytes& bytes) {
    // The end record is 22 bytes when the archive has no comment, and its field for the central
    // directory's offset is at byte 16, which is 6 bytes before the end.
    size_t central = Le32(bytes, bytes.size() - 6);
    // Byte 38 of a central entry holds the external attributes. Only the first entry is read, so
    // the archive should have a single item.
    return Le32(bytes, central + 38);
  }
  void SetHostModificationTime(const std::string& devicePath, int64_t unixSeconds) {
    // utimes takes the access time first and the modification time second; both get the same
    // moment.
    timeval times[2] = {{static_cast<time_t>(unixSeconds), 0}, {static_cast<time_t>(unixSeconds), 0}};
    ASSERT_EQ(utimes(Host(devicePath).c_str(), times), 0);
  }
};

TEST_F(WriterInputs, DosFieldsInLocalTimeAndTimeFieldInUtc) {
  // Local time is two hours ahead of UTC.
  platform::clock::SetZoneBiasMinutes(-120);
  WriteHostFile("\\t.txt", ToBytes("times"));
  // 15 Mar 2010 08:11:13 UTC, 10:11:13 local.
  const int64_t lastWrite = 1268640673;
  SetHostModificationTime("\\t.txt", lastWrite);
  Bytes bytes = ArchiveOf(u"\\t.txt");
  // DOS time counts in steps of two seconds, so 13 seconds become 6. The hour is the local 10, not
  // the 8 of UTC.
  EXPECT_EQ(Le16(bytes, 10), (10 << 11) | (11 << 5) | 6);
  // DOS years count from 1980, so 2010 is stored as 30.
  EXPECT_EQ(Le16(bytes, 12), (30 << 9) | (3 << 5) | 15);
  // The extra field follows the 30 fixed bytes and the 4 of the name "item". Its tag, length and
  // flag byte take 5 bytes, so the first time is at field + 5 and the second at field + 9.
  size_t field = 30 + 4;
  EXPECT_EQ(Le32(bytes, field + 5), lastWrite);
  EXPECT_EQ(Le32(bytes, field + 9), lastWrite);  // access: set to the same moment above
}

TEST_F(WriterInputs, MemoryItemsTakeTheMomentOfTheAdd) {
  platform::clock::SetZoneBiasMinutes(-120);
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 4096, nullptr);
  uint8_t data[3] = {1, 2, 3};
  ASSERT_EQ(AddMemoryToArchive(archive, u"m", data, 3), ArchiveSuccess);
  void* memory = nullptr;
  DWORD length = 0;
  GetArchiveMemory(archive, &memory, &length);
  Bytes bytes(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
  CloseArchiveWriter(archive);
  // The manual clock's local 1 Jun 2009 12:00:00 is 10:00:00 UTC.
  EXPECT_EQ(Le16(bytes, 10), 12 << 11);
  EXPECT_EQ(Le16(bytes, 12), (29 << 9) | (6 << 5) | 1);
  // With the one-byte name "m" the three times are at bytes 36, 40 and 44. The constant takes
  // 12:00 as UTC, so the two hours of the zone, 7200 seconds, come off.
  for (size_t time = 0; time < 3; ++time) EXPECT_EQ(Le32(bytes, 30 + 1 + 5 + 4 * time), kManualClockUnixSeconds - 7200);
}

TEST_F(WriterInputs, AttributesOfFiles) {
  WriteHostFile("\\plain.txt", ToBytes("p"));
  EXPECT_EQ(ExternalAttributes(ArchiveOf(u"\\plain.txt")), 0x81800020u);
  WriteHostFile("\\hidden.txt", ToBytes("h"));
  ASSERT_TRUE(SetFileAttributesW(u"\\hidden.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // The low byte is hidden (2) plus system (4). The archive bit 0x20 is gone because
  // SetFileAttributesW replaces the whole set.
  EXPECT_EQ(ExternalAttributes(ArchiveOf(u"\\hidden.txt")), 0x81800006u);
  WriteHostFile("\\locked.txt", ToBytes("r"));
  ASSERT_EQ(chmod(Host("\\locked.txt").c_str(), 0444), 0);
  // Without write permission the owner's write bit 0x0080 leaves the upper half, turning 0x8180
  // into 0x8100, and the DOS read-only bit 1 joins the archive bit.
  EXPECT_EQ(ExternalAttributes(ArchiveOf(u"\\locked.txt")), 0x81000021u);
}

// Builds a zeroed file that starts with "MZ", with the header offset at byte 60 and the signature
// at that offset, both low byte first. Each is written only where it fits, so size must be at
// least 2.
Bytes ProgramFile(uint32_t headerOffset, uint32_t signature, size_t size) {
  Bytes bytes(size, 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  if (size >= 64)
    for (int i = 0; i < 4; ++i) bytes[60 + i] = static_cast<uint8_t>(headerOffset >> (8 * i));
  if (static_cast<uint64_t>(headerOffset) + 4 <= size)
    for (int i = 0; i < 4; ++i) bytes[headerOffset + i] = static_cast<uint8_t>(signature >> (8 * i));
  return bytes;
}

TEST_F(WriterInputs, ProgramFilesAreMarkedExecutable) {
  struct Case {
    const char* what;
    Bytes content;
    bool executable;
  };
  // "header too near the end" does contain its signature, since 470 + 4 fits into 512, but 470 +
  // 52 = 522 does not. "too short" has a signature at byte 8, but its 40 bytes end before the
  // offset field at 60.
  const Case cases[] = {
      {"PE program", ProgramFile(128, 0x4550, 512), true},
      {"NE program", ProgramFile(128, 0x454E, 512), true},
      {"LE program", ProgramFile(128, 0x454C, 512), true},
      {"DOS stub", ProgramFile(128, 0x5A4D, 512), true},
      {"other signature", ProgramFile(128, 0x1234, 512), false},
      {"header too near the end", ProgramFile(470, 0x4550, 512), false},
      // 0xFFFFFFD0 + 52 wraps to 4 in 32 bits; in 64 bits it lies far past the end.
      {"header offset that would wrap", ProgramFile(0xFFFFFFD0u, 0x4550, 512), false},
      {"too short", ProgramFile(8, 0x4550, 40), false},
      {"no MZ", Bytes(512, 'x'), false},
  };
  for (const Case& c : cases) {
    WriteHostFile("\\prog.exe", c.content);
    uint32_t attributes = ExternalAttributes(ArchiveOf(u"\\prog.exe"));
    // 0x00400000 is the owner's execute bit (octal 100) in the upper half, where the Unix mode is
    // kept.
    EXPECT_EQ((attributes & 0x00400000u) != 0, c.executable) << c.what;
    // With that bit masked out, the attributes must equal those of a plain file.
    EXPECT_EQ(attributes & ~0x00400000u, 0x81800020u) << c.what;
  }
}

TEST_F(WriterInputs, DosTimeOfACalendarTime) {
  SYSTEMTIME time{};
  time.wYear = 2009;
  time.wMonth = 6;
  time.wDay = 1;
  time.wHour = 10;
  time.wMinute = 11;
  time.wSecond = 13;
  uint32_t dos = SystemTimeToDosDateTime(time);
  // The time is in the low 16 bits and the date in the high 16, the order in which the two fields
  // follow each other in a header.
  EXPECT_EQ(dos & 0xFFFF, (10u << 11) | (11u << 5) | 6u);
  EXPECT_EQ(dos >> 16, (29u << 9) | (6u << 5) | 1u);
}

TEST_F(WriterInputs, StoredSuffixes) {
  // Case does not matter, and only the end of the name counts: "a.zip.bak" and "a.gz/b" are not
  // stored. The dot is required, so "zip" fails while ".gz" passes.
  const std::pair<const char16_t*, bool> names[] = {
      {u"a.Z", true},     {u"a.z", true},      {u"a.zip", true},  {u"A.ZIP", true},   {u"a.zoo", true},
      {u"a.arc", true},   {u"a.lzh", true},    {u"a.arj", true},  {u"a.gz", true},    {u"a.tgz", true},
      {u"a.zip.bak", false}, {u"zip", false}, {u"a.png", false}, {u"a.gz/b", false}, {u".gz", true},
  };
  for (const auto& [name, stored] : names) EXPECT_EQ(IsStoredSuffix(name), stored) << Narrow(name);
}

}  // namespace
}  // namespace zip_test
