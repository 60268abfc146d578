// Wide-character streams: line splitting by fgetws, the byte-order mark, writing modes,
// positions and failures.
#include <cerrno>

#include "platform/files/text_files.h"
#include "platform/kernel/errors.h"
#include "tests/support/file_tree_fixture.h"

namespace {

using TextFileTest = FileTreeTest;

// UTF-16 little-endian bytes of a text.
std::string Utf16Bytes(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// Every piece fgetws gives for buffers of n units, until it returns null.
std::vector<std::u16string> Pieces(KFILE* f, int n) {
  std::vector<std::u16string> pieces;
  std::vector<char16_t> buf(static_cast<size_t>(n) + 1, u'#');
  while (char16_t* p = fgetws(buf.data(), n, f)) {
    EXPECT_EQ(p, buf.data());
    pieces.emplace_back(p);
    if (pieces.size() > 1000) break;  // a stream that never ends would be a defect of its own
  }
  return pieces;
}

TEST_F(TextFileTest, LinesEndAfterTheirLineFeedAndTheByteOrderMarkIsKept) {
  WriteHost("lang.ini", Utf16Bytes(u"\uFEFFs_Save=Save\r\ns_Exit=Exit\r\n\r\nlast"));
  KFILE* f = _wfopen(u"\\LANG.INI", u"rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Pieces(f, 260), (std::vector<std::u16string>{u"\uFEFFs_Save=Save\r\n", u"s_Exit=Exit\r\n", u"\r\n", u"last"}));
  EXPECT_TRUE(feof(f));
  EXPECT_FALSE(ferror(f));
  char16_t buf[8];
  EXPECT_EQ(fgetws(buf, 8, f), nullptr);  // still at the end
  EXPECT_EQ(fclose(f), 0);
}

TEST_F(TextFileTest, LongLinesComeInPiecesOfNMinusOneUnits) {
  WriteHost("t.txt", Utf16Bytes(u"abcdefgh\nij\n"));
  struct Case {
    int n;
    std::vector<std::u16string> pieces;
  } cases[] = {
      {4, {u"abc", u"def", u"gh\n", u"ij\n"}},
      {10, {u"abcdefgh\n", u"ij\n"}},
      {9, {u"abcdefgh", u"\n", u"ij\n"}},
      {2, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"\n", u"i", u"j", u"\n"}},
  };
  for (const Case& c : cases) {
    KFILE* f = _wfopen(u"\\t.txt", u"rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Pieces(f, c.n), c.pieces) << "n = " << c.n;
    fclose(f);
  }
  // A line of 300 units in a 260-unit buffer: 259 units, then the rest.
  std::u16string longLine(300, u'x');
  WriteHost("long.txt", Utf16Bytes(longLine + u"\r\n"));
  KFILE* f = _wfopen(u"\\long.txt", u"rb");
  auto pieces = Pieces(f, 260);
  fclose(f);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], std::u16string(259, u'x'));
  EXPECT_EQ(pieces[1], std::u16string(41, u'x') + u"\r\n");
}

TEST_F(TextFileTest, TinyBuffersAndAnOddLastByte) {
  WriteHost("odd.txt", Utf16Bytes(u"ab") + "\x41");
  KFILE* f = _wfopen(u"\\odd.txt", u"rb");
  ASSERT_NE(f, nullptr);
  char16_t buf[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(fgetws(buf, 0, f), nullptr);
  EXPECT_EQ(fgetws(buf, -1, f), nullptr);
  EXPECT_EQ(fgetws(buf, 1, f), buf);  // room for the terminator only
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(Pieces(f, 4), std::vector<std::u16string>{u"ab"});  // half a unit at the end is no unit
  EXPECT_TRUE(feof(f));
  fclose(f);
}

TEST_F(TextFileTest, WritingModesCreateReplaceAndAppend) {
  KFILE* f = _wfopen(u"\\out.txt", u"wb");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(fputws(u"\uFEFFfirst\r\n", f), 0);
  EXPECT_EQ(fclose(f), 0);
  EXPECT_EQ(ReadHost("out.txt"), Utf16Bytes(u"\uFEFFfirst\r\n"));

  f = _wfopen(u"\\OUT.txt", u"ab");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(fputws(u"second\n", f), 0);
  EXPECT_EQ(fwrite("\x21\x00", 1, 2, f), 2u);
  fclose(f);
  EXPECT_EQ(ReadHost("out.txt"), Utf16Bytes(u"\uFEFFfirst\r\nsecond\n!"));

  // Text modes move the same units: no line-end translation either way.
  f = _wfopen(u"\\out.txt", u"w");
  fputws(u"one\ntwo\r\n", f);
  fclose(f);
  EXPECT_EQ(ReadHost("out.txt"), Utf16Bytes(u"one\ntwo\r\n"));
  f = _wfopen(u"\\out.txt", u"r");
  EXPECT_EQ(Pieces(f, 100), (std::vector<std::u16string>{u"one\n", u"two\r\n"}));
  EXPECT_EQ(fputws(u"x", f), -1);  // read only
  EXPECT_TRUE(ferror(f));
  fclose(f);
  EXPECT_EQ(ReadHost("out.txt"), Utf16Bytes(u"one\ntwo\r\n"));
}

TEST_F(TextFileTest, PositionsFollowReadsWritesAndSeeks) {
  WriteHost("p.txt", Utf16Bytes(u"\uFEFFline1\nline2\n"));
  KFILE* f = _wfopen(u"\\p.txt", u"r+b");
  ASSERT_NE(f, nullptr);
  char16_t buf[64];
  ASSERT_NE(fgetws(buf, 64, f), nullptr);
  EXPECT_EQ(ftell(f), 14);
  // Going back to the start reads the byte-order mark again.
  EXPECT_EQ(fseek(f, 0, SEEK_SET), 0);
  ASSERT_NE(fgetws(buf, 64, f), nullptr);
  EXPECT_EQ(std::u16string(buf), u"\uFEFFline1\n");
  // Writing after a read goes where the reading stopped.
  EXPECT_GE(fputws(u"LINE", f), 0);
  EXPECT_EQ(ftell(f), 22);
  ASSERT_NE(fgetws(buf, 64, f), nullptr);
  EXPECT_EQ(std::u16string(buf), u"2\n");
  EXPECT_EQ(fseek(f, -4, SEEK_END), 0);
  EXPECT_EQ(ftell(f), 22);  // 26 bytes: the mark and two lines of six units
  ASSERT_NE(fgetws(buf, 64, f), nullptr);
  EXPECT_EQ(std::u16string(buf), u"2\n");
  EXPECT_EQ(fseek(f, -100, SEEK_CUR), -1);
  EXPECT_EQ(fseek(f, 0, 9), -1);
  rewind(f);
  char bytes[2];
  EXPECT_EQ(fread(bytes, 1, 2, f), 2u);
  EXPECT_EQ(std::string(bytes, 2), "\xFF\xFE");
  EXPECT_EQ(fclose(f), 0);
  EXPECT_EQ(ReadHost("p.txt"), Utf16Bytes(u"\uFEFFline1\nLINE2\n"));
}

TEST_F(TextFileTest, OpeningFailuresSayWhy) {
  errno = 0;
  EXPECT_EQ(_wfopen(u"\\missing.txt", u"rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(_wfopen(u"\\nofolder\\x.txt", u"wb"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  WriteHost("x.txt", "");
  for (const char16_t* mode : {u"", u"x", u"rq", u"bw"}) {
    errno = 0;
    EXPECT_EQ(_wfopen(u"\\x.txt", mode), nullptr);
    EXPECT_EQ(errno, EINVAL);
  }
  EXPECT_EQ(_wfopen(nullptr, u"rb"), nullptr);
  EXPECT_EQ(_wfopen(u"\\x.txt", nullptr), nullptr);
  EXPECT_EQ(fclose(static_cast<KFILE*>(nullptr)), EOF);
  // An empty file ends at once.
  KFILE* f = _wfopen(u"\\x.txt", u"rb");
  ASSERT_NE(f, nullptr);
  char16_t buf[4];
  EXPECT_EQ(fgetws(buf, 4, f), nullptr);
  EXPECT_TRUE(feof(f));
  fclose(f);
}

}  // namespace
