// The lang.ini reader: a table of files and keys (byte-order mark, line ends, keys inside
// other keys and lines, capacities, long lines), and files that are missing, empty or not
// UTF-16 at all.
#include "library/lang_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/utf.h"
#include "tests/support/file_tree_fixture.h"

namespace {

// UTF-16 LE bytes of a text, optionally after a byte-order mark.
std::string Utf16(const std::u16string& text, bool mark = false) {
  std::string bytes;
  if (mark) bytes += "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

class LangFileTest : public FileTreeTest {
 protected:
  void SetUp() override {
    FileTreeTest::SetUp();
    MakeHostDir("Program Files/Kelo");
  }
  void TearDown() override {
    if (file_) fclose(file_);
    FileTreeTest::TearDown();
  }
  KFILE* Open(const std::string& bytes) {
    WriteHost("Program Files/Kelo/lang.ini", bytes);
    file_ = OpenLangFile(u"\\Program Files\\Kelo");
    return file_;
  }
  std::u16string Read(const char16_t* key, const char16_t* fallback, UINT capacity) {
    std::vector<WCHAR> buffer(capacity + 1, u'#');
    ReadLangValue(file_, key, buffer.data(), fallback, capacity);
    return std::u16string(buffer.data());
  }
  KFILE* file_ = nullptr;
};

struct LangCase {
  const char* name;
  std::u16string text;
  bool mark;
  const char16_t* key;
  UINT capacity;
  std::u16string expected;
};

TEST_F(LangFileTest, TableOfFilesAndKeys) {
  const std::u16string longLine = u"x" + std::u16string(300, u'y') + u"s_Busy=late\r\n";
  const std::u16string keyAcrossPieces = std::u16string(255, u'.') + u"s_Send=Go\r\n";
  const std::u16string longValue = u"s_Volume=" + std::u16string(400, u'v') + u"\r\n";
  const LangCase cases[] = {
      {"mark on the first line", u"s_Cancel=Abbrechen\r\n", true, u"s_Cancel=", 20, u"Abbrechen"},
      {"no mark", u"s_Cancel=Abbrechen\r\n", false, u"s_Cancel=", 20, u"Abbrechen"},
      {"a mark inside a later line is data", u"a=1\r\n\xFEFFs_In=im\r\n", true, u"s_In=", 10, u"im"},
      {"a mark inside a value stays", u"s_In=i\xFEFFm\r\n", true, u"s_In=", 10, u"i\xFEFFm"},
      {"LF lines", u"s_Day=Tag\ns_Days=Tage\n", false, u"s_Days=", 10, u"Tage"},
      {"CR LF gives no CR or LF", u"s_Day=Tag\r\ns_Days=Tage\r\n", false, u"s_Day=", 10, u"Tag"},
      {"a bare CR ends the value", u"s_Day=Tag\rmore\r\n", false, u"s_Day=", 10, u"Tag"},
      {"last line without its end", u"a=1\r\ns_Hour=Stunde", false, u"s_Hour=", 10, u"Stunde"},
      {"key that is the tail of another key", u"s_Days=Tage\r\ns_Day=Tag\r\n", false, u"s_Day=", 10, u"Tag"},
      {"key inside a longer key", u"s_NoService=Kein Netz\r\ns_Service=Dienst\r\n", false, u"s_Service=", 20,
       u"Dienst"},
      {"key after other text on its line", u"; note s_Busy=besetzt\r\n", false, u"s_Busy=", 20, u"besetzt"},
      {"the first line with the key wins", u"s_Send=Eins\r\ns_Send=Zwei\r\n", false, u"s_Send=", 10, u"Eins"},
      {"keys are case-sensitive", u"S_SEND=Gross\r\n", false, u"s_Send=", 10, u"Send"},
      {"missing key gives the default", u"s_Day=Tag\r\n", false, u"s_Minute=", 10, u"minute"},
      {"value at capacity", u"s_Cancel=123456789\r\n", false, u"s_Cancel=", 10, u"123456789"},
      {"value beyond capacity", u"s_Cancel=1234567890123456789012345678901234567890\r\n", false, u"s_Cancel=", 10,
       u"123456789"},
      {"empty value", u"s_Owner=\r\n", false, u"s_Owner=", 30, u""},
      {"a NUL ends the value", std::u16string(u"s_In=ab\0cd\r\n", 12), false, u"s_In=", 10, u"ab"},
      {"key in a later piece of a long line", longLine, false, u"s_Busy=", 20, u"late"},
      {"key split across two pieces", keyAcrossPieces, false, u"s_Send=", 10, u"Send"},
      {"value cut at the end of its piece", longValue, false, u"s_Volume=", 300, std::u16string(250, u'v')},
      {"empty file", u"", false, u"s_In=", 10, u"in"},
      {"only a mark", u"", true, u"s_In=", 10, u"in"},
  };
  for (const LangCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(Utf16(c.text, c.mark)), nullptr);
    const char16_t* fallback = u"";
    std::u16string key = c.key;
    if (key == u"s_Minute=") fallback = u"minute";
    if (key == u"s_Send=") fallback = u"Send";
    if (key == u"s_In=") fallback = u"in";
    EXPECT_EQ(Read(c.key, fallback, c.capacity), c.expected);
    fclose(file_);
    file_ = nullptr;
  }
}

TEST_F(LangFileTest, WithoutAFileEveryKeyGivesItsDefaultCut) {
  EXPECT_EQ(OpenLangFile(u"\\Program Files\\Kelo"), nullptr);
  EXPECT_EQ(Read(u"s_Cancel=", u"Cancel", 10), u"Cancel");
  EXPECT_EQ(Read(u"s_SendSMS=", u"Send a busy SMS?", 10), u"Send a bu");
  EXPECT_EQ(Read(u"s_In=", nullptr, 10), u"");
}

TEST_F(LangFileTest, OddArgumentsNeitherCrashNorWriteOutside) {
  ASSERT_NE(Open(Utf16(u"=x\r\ns_In=im\r\n")), nullptr);
  EXPECT_EQ(Read(u"", u"in", 10), u"in");  // an empty key is never found
  EXPECT_EQ(Read(nullptr, u"in", 10), u"in");
  WCHAR one[2] = {u'#', u'#'};
  ReadLangValue(file_, u"s_In=", one, u"in", 1);
  EXPECT_EQ(one[0], 0);  // capacity 1 holds only the terminator
  EXPECT_EQ(one[1], u'#');
  WCHAR none[1] = {u'#'};
  ReadLangValue(file_, u"s_In=", none, u"in", 0);
  EXPECT_EQ(none[0], u'#');
  ReadLangValue(file_, u"s_In=", nullptr, u"in", 10);
  // The reader goes back to the start for every key.
  EXPECT_EQ(Read(u"s_In=", u"in", 10), u"im");
  EXPECT_EQ(Read(u"s_In=", u"in", 10), u"im");
}

TEST_F(LangFileTest, FilesThatAreNotUtf16FindNothing) {
  // The same entries written as 8-bit text: the units are byte pairs that match no key.
  ASSERT_NE(Open("s_Cancel=Abbrechen\r\ns_In=im\r\n"), nullptr);
  EXPECT_EQ(Read(u"s_Cancel=", u"Cancel", 10), u"Cancel");
  fclose(file_);
  file_ = nullptr;
  // An odd number of bytes: the last byte belongs to no unit.
  ASSERT_NE(Open(Utf16(u"s_In=im") + "\x41"), nullptr);
  EXPECT_EQ(Read(u"s_In=", u"in", 10), u"im");
  fclose(file_);
  file_ = nullptr;
  // Random binary data of several chunks, with NULs, CRs and LFs anywhere.
  std::mt19937 random(8);
  std::string noise(20000, '\0');
  for (char& b : noise) b = static_cast<char>(random());
  ASSERT_NE(Open(noise), nullptr);
  EXPECT_EQ(Read(u"s_QxUText=", u"slide to unlock", 30), u"slide to unlock");
  // A key behind the noise is still found.
  fclose(file_);
  file_ = nullptr;
  std::string clean = noise;
  for (char& b : clean)
    if (b == '\n' || b == 0) b = ' ';
  ASSERT_NE(Open(clean + Utf16(u"\r\ns_Send=Los\r\n")), nullptr);
  EXPECT_EQ(Read(u"s_Send=", u"Send", 10).substr(0, 3), u"Los");
}

// The one-pass form over many keys gives each key what its own lookup gives: the first piece
// that holds it, its capacity, its default when no piece does, nothing for no buffer. The
// file spans several read chunks, and a key is also found in the last piece of the file.
TEST_F(LangFileTest, ManyKeysInOnePassGiveWhatEachKeyGivesAlone) {
  std::u16string text = u"s_Send=Eins\r\n";
  text += u"x" + std::u16string(1500, u'y') + u"s_Busy=late\r\n";  // in a later piece of a long line
  text += std::u16string(1020, u'.') + u"s_Day=Tag\r\n";          // split across two pieces
  for (int i = 0; i < 400; ++i) text += u"; filler line\r\n";      // more than one chunk
  text += u"s_Send=Zwei\r\ns_Days=Tage\r\ns_Cancel=1234567890123\r\ns_Hour=Stunde";
  ASSERT_NE(Open(Utf16(text, true)), nullptr);
  struct Key {
    const char16_t* key;
    const char16_t* fallback;
    UINT capacity;
  };
  const Key keys[] = {
      {u"s_Hour=", u"hour", 20}, {u"s_Send=", u"Send", 20},   {u"s_Busy=", u"busy", 20}, {u"s_Day=", u"day", 20},
      {u"s_Days=", u"days", 20}, {u"s_Cancel=", u"no", 6},    {u"s_Minute=", u"minute", 4},
      {u"", u"empty", 20},       {nullptr, u"none", 20},
  };
  constexpr size_t kCount = sizeof keys / sizeof keys[0];
  std::vector<std::vector<WCHAR>> alone(kCount), together(kCount);
  std::vector<LineLookup> lookups;
  for (size_t i = 0; i < kCount; ++i) {
    alone[i].assign(keys[i].capacity + 1, u'#');
    together[i].assign(keys[i].capacity + 1, u'#');
    ReadLineValue(file_, keys[i].key, alone[i].data(), keys[i].fallback, keys[i].capacity, kMaxPieceUnits);
    lookups.push_back({keys[i].key, together[i].data(), keys[i].fallback, keys[i].capacity});
  }
  WCHAR untouched = u'#';
  lookups.push_back({u"s_Send=", &untouched, u"Send", 0});
  lookups.push_back({u"s_Send=", nullptr, u"Send", 20});
  ReadLineValues(file_, lookups.data(), lookups.size(), kMaxPieceUnits);
  for (size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(keys[i].key ? base::Utf16ToUtf8(keys[i].key) : std::string("(null)"));
    EXPECT_EQ(std::u16string(together[i].data()), std::u16string(alone[i].data()));
    EXPECT_EQ(together[i].back(), u'#');  // nothing beyond the capacity
  }
  EXPECT_EQ(untouched, u'#');
  const std::u16string expected[] = {u"Stunde", u"Eins", u"late", u"day", u"Tage", u"12345", u"min", u"empty",
                                     u"none"};
  for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(std::u16string(together[i].data()), expected[i]);
  // Without a file every key gets its default.
  LineLookup one{u"s_Send=", together[1].data(), u"Send", 20};
  ReadLineValues(nullptr, &one, 1, kMaxPieceUnits);
  EXPECT_EQ(std::u16string(together[1].data()), u"Send");
}

}  // namespace
