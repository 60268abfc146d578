// The configuration key's stored forms: exact sizes for bytes and numbers, texts cut or
// refused at their capacity and always terminated, writers that store the forms readers
// expect, and the clock folder rule.
#include <gtest/gtest.h>

#include <string>

#include "library/clock_folder.h"
#include "library/config_values.h"
#include "library/debug_on.h"
#include "platform/kernel/errors.h"
#include "platform/text/utf.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// Runs the configuration readers and writers against a registry key on a test device, then checks
// the rule for clock folder names. The fixture creates the key with the device's own reg command
// and opens it through the library. Reader tests plant values with that command and read them
// through the library; the writer test goes the other way, so a mistake shared by reader and
// writer still shows. The folder rule works on plain strings and needs no device.
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class ConfigValuesTest : public ::testing::Test {
 protected:
  // OpenConfigurationKey returns null for a key that does not exist, so a placeholder value is
  // stored first to create it. A failed ASSERT here skips the test body.
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    dev.CtlOk({"reg", "set", kKey, "Placeholder", "binary", "00"});
    key = OpenConfigurationKey();
    ASSERT_NE(key, nullptr);
  }
  void TearDown() override {
    // The key is null when SetUp stopped early or when a test has already closed it; the check
    // prevents a second close.
    if (key) RegCloseKey(key);
  }
  void Set(const std::string& name, const std::string& kind, const std::string& data) {
    dev.CtlOk({"reg", "set", kKey, name, kind, data});
  }
  // Constructed before SetUp and destroyed after TearDown, so the key is closed while the device
  // still exists.
  TestDevice dev;
  HKEY key = nullptr;
};

TEST_F(ConfigValuesTest, BytesAndNumbersCountOnlyWithTheirExactSize) {
  Set("One", "binary", "07");
  Set("Two", "binary", "0708");
  Set("Four", "binary", "01020304");
  Set("Dword", "dword", "300");
  BYTE b = 99;
  DWORD d = 99;
  EXPECT_TRUE(ReadConfigByte(key, u"One", &b));
  EXPECT_EQ(b, 7);
  // Back to 99, a value none of the entries hold, so the check after the three refusals proves
  // that none of them wrote to b.
  b = 99;
  EXPECT_FALSE(ReadConfigByte(key, u"Two", &b));
  EXPECT_FALSE(ReadConfigByte(key, u"Dword", &b));
  EXPECT_FALSE(ReadConfigByte(key, u"Missing", &b));
  EXPECT_EQ(b, 99);
  EXPECT_TRUE(ReadConfigDword(key, u"Dword", &d));
  EXPECT_EQ(d, 300u);
  EXPECT_TRUE(ReadConfigDword(key, u"Four", &d));  // the type is not looked at
  // The bytes 01 02 03 04 are read lowest first: 0x01 + 0x0200 + 0x030000 + 0x04000000.
  EXPECT_EQ(d, 0x04030201u);
  d = 99;
  EXPECT_FALSE(ReadConfigDword(key, u"One", &d));
  EXPECT_FALSE(ReadConfigDword(key, u"Two", &d));
  EXPECT_EQ(d, 99u);
}

// Each output starts with a known value and must still hold it afterwards, so callers can set a
// default before reading.
TEST_F(ConfigValuesTest, ANullKeyFailsEveryReadAndWrite) {
  BYTE b = 5;
  DWORD d = 5;
  WCHAR t[4] = u"abc";
  BYTE bytes[4];
  DWORD size = 5;
  EXPECT_FALSE(ReadConfigByte(nullptr, u"One", &b));
  EXPECT_FALSE(ReadConfigDword(nullptr, u"One", &d));
  EXPECT_FALSE(ReadConfigText(nullptr, u"One", t, 3, TextOverflow::Cut));
  EXPECT_FALSE(ReadConfigBytes(nullptr, u"One", bytes, 4, &size));
  EXPECT_FALSE(WriteConfigByte(nullptr, u"One", 1));
  EXPECT_FALSE(WriteConfigDword(nullptr, u"One", 1));
  EXPECT_FALSE(WriteConfigText(nullptr, u"One", u"x"));
  EXPECT_EQ(b, 5);
  EXPECT_EQ(d, 5u);
  EXPECT_EQ(platform::Utf16ToUtf8(t), "abc");
  EXPECT_EQ(size, 5u);
}

// The kind "sz" stores the text without a terminator and "sz0" stores one with it, so "abcdef"
// takes 12 or 14 bytes. On refusal, expected is the buffer's earlier content.
struct TextCase {
  std::string kind, data;
  TextOverflow overflow;
  bool ok;
  std::string expected;
};

// Cut only helps when the stored bytes fit the 12-byte read: 12 bytes without a terminator lose
// their last character, while 14 bytes fail even with Cut.
TEST_F(ConfigValuesTest, TextsAreCutOrRefusedAtCapacityAndAlwaysTerminated) {
  // Capacity 5 characters: read with at most 12 bytes into a buffer of 6 units.
  const TextCase cases[] = {
      {"sz", "abc", TextOverflow::Cut, true, "abc"},
      {"sz0", "abc", TextOverflow::Cut, true, "abc"},
      {"sz", "abcde", TextOverflow::Cut, true, "abcde"},
      {"sz0", "abcde", TextOverflow::Cut, true, "abcde"},
      {"sz", "abcdef", TextOverflow::Cut, true, "abcde"},    // fills all 6 units: cut
      {"sz", "abcdef", TextOverflow::Refuse, false, "keep"},  // fills all 6 units: refused
      {"sz0", "abcdef", TextOverflow::Cut, false, "keep"},    // 14 bytes: larger than the buffer
      {"sz", "abcdefg", TextOverflow::Cut, false, "keep"},
      {"sz", "", TextOverflow::Cut, true, ""},
      {"binary", "610000006200", TextOverflow::Cut, true, "a"},  // ends at the first NUL
      {"binary", "6100620063", TextOverflow::Cut, true, "abc"},  // an odd byte count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.data);
    if (c.kind == "binary")
      Set("Text", c.kind, c.data);
    else
      dev.CtlOk({"reg", "set", kKey, "Text", c.kind, c.data});
    WCHAR text[8] = u"keep";
    // Units 5 and 7 start as zero. A reader that left six characters unterminated would run into
    // the '#', and the text comparison would fail too.
    text[6] = u'#';  // beyond the 6 units the reader may write
    EXPECT_EQ(ReadConfigText(key, u"Text", text, 5, c.overflow), c.ok);
    EXPECT_EQ(platform::Utf16ToUtf8(text), c.expected);
    EXPECT_EQ(text[6], u'#');
  }
}

TEST_F(ConfigValuesTest, BinaryValuesReadWhenTheyFit) {
  Set("Blob", "binary", "0102030405");
  BYTE data[8] = {};
  DWORD size = 0;
  EXPECT_TRUE(ReadConfigBytes(key, u"Blob", data, 8, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(data[4], 5);
  // Cleared so that the refusal shows it does not report the stored size of 5. Binary data is
  // never cut to fit.
  size = 0;
  EXPECT_FALSE(ReadConfigBytes(key, u"Blob", data, 4, &size));
  EXPECT_FALSE(ReadConfigBytes(key, u"Missing", data, 8, &size));
  EXPECT_EQ(size, 0u);
}

// The stored form is checked with the reg command before anything is read back. An empty text
// still creates a value, one with no data.
TEST_F(ConfigValuesTest, WritersStoreTheFormsReadersExpect) {
  EXPECT_TRUE(WriteConfigByte(key, u"Switch", 1));
  EXPECT_TRUE(WriteConfigDword(key, u"Delay", 500));
  EXPECT_TRUE(WriteConfigText(key, u"Format", u"H':'mm"));
  EXPECT_TRUE(WriteConfigText(key, u"Empty", u""));
  EXPECT_EQ(dev.CtlOk({"reg", "get", kKey, "Switch"}), "binary 01");
  EXPECT_EQ(dev.CtlOk({"reg", "get", kKey, "Delay"}), "dword 0x000001F4 500");
  EXPECT_EQ(dev.CtlOk({"reg", "get", kKey, "Format"}), "sz H':'mm");  // no terminator
  EXPECT_EQ(dev.CtlOk({"reg", "get", kKey, "Empty"}), "sz");
  BYTE b = 0;
  WCHAR text[20] = {};
  EXPECT_TRUE(ReadConfigByte(key, u"Switch", &b));
  EXPECT_TRUE(ReadConfigText(key, u"Format", text, 19, TextOverflow::Cut));
  EXPECT_EQ(platform::Utf16ToUtf8(text), "H':'mm");
}

TEST_F(ConfigValuesTest, TheKeyOpensOnlyWhenItExists) {
  RegCloseKey(key);
  // Cleared so that TearDown does not close the handle again.
  key = nullptr;
  dev.CtlOk({"reg", "delete", kKey});
  EXPECT_EQ(OpenConfigurationKey(), nullptr);
  EXPECT_EQ(platform::Utf16ToUtf8(kConfigurationKey), "Software\\Dovra\\Kelo");
}

TEST(ClockFolder, OnlyOnePlainFolderNameWithItsBackslash) {
  // 48 letters and the backslash make 49 characters, the longest accepted value; one letter more
  // is refused.
  const std::u16string f49 = std::u16string(48, u'c') + u"\\";
  const std::u16string f50 = std::u16string(49, u'c') + u"\\";
  struct Case {
    std::u16string value;
    bool valid;        // empty not allowed
    bool validEmpty;   // empty allowed
  };
  // The two result columns differ only for the empty string. Names of one or two dots are refused,
  // but three dots pass as an ordinary name.
  const Case cases[] = {
      {u"clock\\", true, true},   {u"", false, true},         {u"clock", false, false},
      {u"\\", false, false},      {u".\\", false, false},     {u"..\\", false, false},
      {u"...\\", true, true},     {u"a\\b\\", false, false},  {u"a/b\\", false, false},
      {u"c:\\", false, false},    {u"my clock\\", true, true}, {f49, true, true},
      {f50, false, false},        {u"\\clock\\", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidClockFolder(c.value.c_str(), false), c.valid) << platform::Utf16ToUtf8(c.value);
    EXPECT_EQ(IsValidClockFolder(c.value.c_str(), true), c.validEmpty) << platform::Utf16ToUtf8(c.value);
  }
  EXPECT_FALSE(IsValidClockFolder(nullptr, true));
}

}  // namespace
