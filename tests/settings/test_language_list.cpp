// The language list and the change of language, in process: the list holds the 39
// languages under their key names, each shown by its l_ text of lang.ini or, without one, by
// its own name; the chosen language's item of the pack becomes lang.ini whatever its place in
// the pack and the case of its name; a pack without the item, a damaged or missing pack and a
// read-only lang.ini leave lang.ini as it was, with nothing left beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/text/utf.h"
#include "settings/language/language_pack.h"
#include "settings/lists/text_list.h"
#include "settings/layout/special_pages.h"
#include "tests/support/settings/settings_screen_phone.h"
#include "zip/archive.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

constexpr int kGermanRow = 13;
const WCHAR* kPackPath = u"\\Program Files\\Kelo\\KeloLanguagePack.zip";

// A texts file as the programs read it: UTF-16 LE with a byte-order mark.
std::string TextsFile(const std::string& utf8) {
  const std::u16string wide = platform::Utf8ToUtf16(utf8);
  std::string bytes = "\xFF\xFE";
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

class LanguageList : public ::testing::Test {
 protected:
  LanguageList() : phone("wvga", 0) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.StartScreens();
  }
  // The program gives the list's pictures back at its exit.
  void TearDown() override { SettingsTextList.Destroy(); }
  std::string Host(const std::string& name) { return phone.device().fs() + "/Program Files/Kelo/" + name; }
  void WriteHost(const std::string& name, const std::string& bytes) {
    std::ofstream(Host(name), std::ios::binary) << bytes;
  }
  std::string ReadHost(const std::string& name) {
    std::ifstream in(Host(name), std::ios::binary);
    if (!in) return "(none)";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A pack of these items, in this order, each holding its own texts file.
  void WritePack(const std::vector<std::pair<std::u16string, std::string>>& items) {
    ArchiveHandle pack = CreateArchiveFile(kPackPath, nullptr);
    ASSERT_NE(pack, nullptr);
    for (const auto& [name, bytes] : items)
      ASSERT_EQ(AddMemoryToArchive(pack, name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size())),
                ArchiveSuccess);
    ASSERT_EQ(CloseArchiveWriter(pack), ArchiveSuccess);
  }
  void Choose(int row) {
    BuildLanguageList();
    SettingsTextList.selectedRow = row;
    ChangeLanguage();
  }

  SettingsScreenPhone phone;
};

TEST_F(LanguageList, HoldsTheLanguagesShownByTheirLangIniTextsOrTheirOwnNames) {
  struct ListCase {
    const char* what;
    const char* langIni;  // null: no lang.ini
    const char* germanRow;
  };
  const ListCase cases[] = {
      {"no lang.ini", nullptr, "Deutsch"},
      {"lang.ini without the language's text", "s_Save=Save\r\n", "Deutsch"},
      {"lang.ini naming it otherwise", "l_German=Allemand\r\n", "Allemand"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.langIni) WriteHost("lang.ini", TextsFile(c.langIni));
    else DeleteFileW(u"\\Program Files\\Kelo\\lang.ini");
    BuildLanguageList();
    const TextList& list = SettingsTextList;
    ASSERT_EQ(list.items.size(), static_cast<size_t>(kLanguageCount));
    EXPECT_EQ(list.itemCount, kLanguageCount);
    EXPECT_EQ(platform::Utf16ToUtf8(list.items[kGermanRow].name.c_str()), "German");
    EXPECT_EQ(platform::Utf16ToUtf8(list.items[kGermanRow].value.c_str()), c.germanRow);
    EXPECT_EQ(platform::Utf16ToUtf8(list.items[0].name.c_str()), "Afrikaans");
    EXPECT_EQ(platform::Utf16ToUtf8(list.items[30].name.c_str()), "Serbian Cyrilic");
    // Ukrainian's own name carries a combining accent after its ї.
    EXPECT_EQ(list.items[37].value, u"Украї\u0301нська");
    EXPECT_GT(SpecialPages.PromptSlot.width, 0);  // the title
  }
}

TEST_F(LanguageList, TheChosenLanguagesItemBecomesLangIniUnlessThePackCannotServeIt) {
  const std::string old = TextsFile("s_Save=Save\r\n");
  const std::string german = TextsFile("s_Save=Sichern\r\nl_German=Deutsch\r\n");
  const std::string english = TextsFile("s_Save=Save\r\n");
  enum class Pack { Items, Damaged, NotAZip, Absent };
  struct PackCase {
    const char* what;
    Pack pack;
    std::vector<std::pair<std::u16string, std::string>> items;
    bool installed;
  };
  const PackCase cases[] = {
      {"among other languages", Pack::Items, {{u"lang.English.ini", english}, {u"lang.German.ini", german}}, true},
      {"as the pack's first item", Pack::Items, {{u"lang.German.ini", german}, {u"lang.English.ini", english}}, true},
      {"named in capitals", Pack::Items, {{u"LANG.GERMAN.INI", german}}, true},
      {"missing from the pack", Pack::Items, {{u"lang.English.ini", english}}, false},
      {"with damaged data", Pack::Damaged, {{u"lang.German.ini", german}}, false},
      {"in a file that is no zip archive", Pack::NotAZip, {}, false},
      {"without a pack", Pack::Absent, {}, false},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("lang.ini", old);
    DeleteFileW(kPackPath);
    if (c.pack == Pack::Items || c.pack == Pack::Damaged) WritePack(c.items);
    if (c.pack == Pack::Damaged) {
      // Bytes of the item's data, past its local header, name and extra field, turned around.
      std::string bytes = ReadHost("KeloLanguagePack.zip");
      ASSERT_GT(bytes.size(), 30u);
      auto word = [&](size_t at) { return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8; };
      const size_t data = 30 + word(26) + word(28);
      for (size_t i = data; i < data + 8 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(~bytes[i]);
      WriteHost("KeloLanguagePack.zip", bytes);
    }
    if (c.pack == Pack::NotAZip) WriteHost("KeloLanguagePack.zip", "this is not an archive");
    Choose(kGermanRow);
    EXPECT_EQ(ReadHost("lang.ini"), c.installed ? german : old);
    EXPECT_EQ(ReadHost("lang.ini.new"), "(none)");
    EXPECT_EQ(ReadHost("lang.ini.old"), "(none)");
    EXPECT_EQ(SettingsTextList.selectedRow, -1);
  }
}

TEST_F(LanguageList, AReadOnlyLangIniOrNoSelectionLeavesLangIniAsItWas) {
  const std::string old = TextsFile("s_Save=Save\r\n");
  WritePack({{u"lang.German.ini", TextsFile("s_Save=Sichern\r\n")}});
  WriteHost("lang.ini", old);
  Choose(-1);
  EXPECT_EQ(ReadHost("lang.ini"), old);
  SetFileAttributesW(u"\\Program Files\\Kelo\\lang.ini", FILE_ATTRIBUTE_READONLY);
  Choose(kGermanRow);
  EXPECT_EQ(ReadHost("lang.ini"), old);
  EXPECT_EQ(ReadHost("lang.ini.new"), "(none)");
  SetFileAttributesW(u"\\Program Files\\Kelo\\lang.ini", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
