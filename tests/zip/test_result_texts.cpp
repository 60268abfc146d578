// Result texts of both halves: the table, the last results, short and null buffers.
#include <gtest/gtest.h>

#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

// Checks the texts two functions give for result codes: GetArchiveResultText writes UTF-16 and
// serves the reading half, GetArchiveResultTextAnsi writes bytes and serves the writing half. The
// two helpers turn either form into a std::string, so one table can check both. The remaining
// tests cover a text that only the wide function has, buffers too small for the text, and the code
// that asks for the last result. That last test depends on the order of its calls, because each
// half's last result is state that outlives the archive handle.
std::string WideText(ArchiveResult code) {
  WCHAR buffer[128];
  GetArchiveResultText(code, buffer, 128);
  return Narrow(buffer);
}

std::string AnsiText(ArchiveResult code) {
  char buffer[128];
  GetArchiveResultTextAnsi(code, buffer, sizeof buffer);
  return buffer;
}

TEST(ArchiveResultTexts, EveryCodeHasItsText) {
  // The codes are sparse, so the table also holds values that lie between or beyond the known
  // ones: 0x2, 0x3000000 and 0xFFFFFFFF must fall through to the unknown text. Code 1 is left out
  // because it asks for the last result.
  const std::pair<ArchiveResult, const char*> table[] = {
      {0x0, "Success"},
      {0x100, "Culdn't duplicate handle"},
      {0x200, "Couldn't create/open file"},
      {0x300, "Failed to allocate memory"},
      {0x400, "Error writing to file"},
      {0x500, "File not found in the zipfile"},
      {0x600, "Still more data to unzip"},
      {0x700, "Zipfile is corrupt or not a zipfile"},
      {0x800, "Error reading file"},
      {0x10000, "Caller: faulty arguments"},
      {0x20000, "Caller: can only get memory of a memory zipfile"},
      {0x30000, "Caller: not enough space allocated for memory zipfile"},
      {0x40000, "Caller: there was a previous error"},
      {0x50000, "Caller: additions to the zip have already been ended"},
      {0x60000, "Zip-bug: the anticipated size turned out wrong"},
      {0x70000, "Caller: the file had already been partially unzipped"},
      {0x80000, "Caller: mixing creation and opening of zip"},
      {0x1000000, "Zip-bug: internal initialisation not completed"},
      {0x2000000, "Zip-bug: trying to seek the unseekable"},
      {0x4000000, "Zip-bug: tried to change mind, but not allowed"},
      {0x5000000, "Zip-bug: an internal error during flation"},
      {0x2, "unknown zip result code"},
      {0x3000000, "unknown zip result code"},
      {0xFFFFFFFF, "unknown zip result code"},
  };
  for (const auto& [code, text] : table) {
    EXPECT_EQ(WideText(code), text) << std::hex << code;
    EXPECT_EQ(AnsiText(code), text) << std::hex << code;
  }
}

TEST(ArchiveResultTexts, PasswordTextOnlyInTheWideTable) {
  EXPECT_EQ(WideText(0x1000), "Correct password required");
  EXPECT_EQ(AnsiText(0x1000), "unknown zip result code");
}

// Both functions return the full length of the text without its terminator, whatever fits.
// "Success" gives 7 and "Couldn't create/open file" gives 25.
TEST(ArchiveResultTexts, ShortAndNullBuffers) {
  WCHAR one[1] = {u'x'};
  EXPECT_EQ(GetArchiveResultText(ArchiveSuccess, one, 1), 7u);
  EXPECT_EQ(one[0], 0);
  char four[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(GetArchiveResultTextAnsi(ArchiveSuccess, four, 4), 7u);
  // Four elements hold three characters and the terminator, so the text is cut but still ends
  // properly.
  EXPECT_STREQ(four, "Suc");
  WCHAR untouched[2] = {u'a', u'b'};
  // A length of 0 leaves no room even for a terminator, so nothing may be written.
  EXPECT_EQ(GetArchiveResultText(ArchiveCannotOpen, untouched, 0), 25u);
  EXPECT_EQ(untouched[0], u'a');
  EXPECT_EQ(GetArchiveResultText(ArchiveCannotOpen, nullptr, 50), 25u);
  EXPECT_EQ(GetArchiveResultTextAnsi(ArchiveCannotOpen, nullptr, 50), 25u);
}

class LastResultTexts : public ZipTest {};

TEST_F(LastResultTexts, CodeOneGivesEachHalfsLastResult) {
  WriteHostFile("\\a.zip", WriteMemoryArchive({{"x.txt", ToBytes("x")}}));
  ArchiveHandle archive = OpenArchiveFile(u"\\a.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(WideText(ArchiveLastResult), "Success");
  CloseArchiveReader(archive);
  // A failed open gives no handle to ask, so the reason can only be had through the last result.
  EXPECT_EQ(OpenArchiveFile(u"\\missing.zip", nullptr), nullptr);
  EXPECT_EQ(WideText(ArchiveLastResult), "Couldn't create/open file");

  // The writing half keeps its own last result.
  ArchiveHandle writer = CreateArchiveInMemory(nullptr, 0, nullptr);
  // Neither a buffer nor a size is given, so creation fails and sets the writer's last result. The
  // wide text checked afterwards must still tell of the missing file.
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(AnsiText(ArchiveLastResult), "Caller: not enough space allocated for memory zipfile");
  EXPECT_EQ(WideText(ArchiveLastResult), "Couldn't create/open file");
}

}  // namespace
}  // namespace zip_test
