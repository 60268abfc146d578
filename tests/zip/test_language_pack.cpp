// The language pack of this build read back through the archive library as the settings
// program reads it: one item "lang.<language>.ini" per language, found with letters in
// either case, holding that language's texts file byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/utf.h"
#include "zip/archive.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LanguagePackArchive, EachLanguageIsAnItemHoldingItsFile) {
  const std::string pack = ReadAll(std::string(KELO_BUILD_DIR) + "/content/KeloLanguagePack.zip");
  ASSERT_FALSE(pack.empty());
  std::vector<fs::path> languages;
  for (const auto& e : fs::directory_iterator(std::string(KELO_BUILD_DIR) + "/language-pack"))
    if (e.path().extension() == ".ini") languages.push_back(e.path());
  ASSERT_GE(languages.size(), 2u);

  ArchiveHandle archive = OpenArchiveMemory(pack.data(), static_cast<DWORD>(pack.size()), nullptr);
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo count{};
  ASSERT_EQ(GetArchiveItemInfo(archive, -1, &count), ArchiveSuccess);
  EXPECT_EQ(count.index, static_cast<int32_t>(languages.size()));
  for (const fs::path& file : languages) {
    SCOPED_TRACE(file.filename().string());
    const std::string expected = ReadAll(file.string());
    // The settings program builds the item name from the language's key name and finds it
    // without regard to case.
    std::string name = file.filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::u16string wide = platform::Utf8ToUtf16(name);
    int32_t index = -1;
    ArchiveItemInfo info{};
    ASSERT_EQ(LocateArchiveItem(archive, wide.c_str(), true, &index, &info), ArchiveSuccess);
    EXPECT_EQ(info.uncompressedSize, expected.size());
    std::string data(expected.size() + 16, '\0');
    ASSERT_EQ(ExtractItemToMemory(archive, index, data.data(), static_cast<DWORD>(data.size())), ArchiveSuccess);
    EXPECT_EQ(data.substr(0, expected.size()), expected);
  }
  EXPECT_EQ(LocateArchiveItem(archive, u"lang.Klingon.ini", true, nullptr, nullptr), ArchiveNameNotFound);
  EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);
}

}  // namespace
