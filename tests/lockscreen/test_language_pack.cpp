// The languages of this build's language pack (and lang.ini, its English item): each is a
// complete texts file of the whole system, every line an entry of its own that no earlier
// line shadows, and every text short enough for the buffer its program reads it into, so
// that no translation is shown cut.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "lockscreen/skin/lang_texts.h"
#include "platform/text/utf.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::u16string& w) { return platform::Utf16ToUtf8(w.c_str()); }

// The capacities (terminator included) of the settings program's and the chooser's texts
// below the 50 units most of their texts get; the lock screen's come from its own table.
const std::map<std::u16string, size_t> kOtherProgramCapacities = {
    {u"s_Save=", 10},          {u"s_Left=", 10},          {u"s_Center=", 10},       {u"s_Right=", 10},
    {u"s_Min=", 10},           {u"s_Mins=", 10},          {u"s_OK=", 10},           {u"s_No=", 10},
    {u"s_Yes=", 10},           {u"s_Option=", 10},        {u"s_Start=", 10},        {u"s_Delete=", 10},
    {u"s_Play=", 10},          {u"s_Stop=", 10},          {u"s_Lock=", 10},         {u"s_Unlock=", 10},
    {u"s_ChangeTo=", 20},      {u"s_SaveTheme=", 20},     {u"s_LoadTheme=", 20},    {u"s_Done=", 20},
    {u"s_Portrait=", 20},      {u"s_Landscape=", 20},     {u"s_DefaultTimeFormat1=", 20},
    {u"s_DefaultTimeFormat2=", 20},                       {u"s_DefaultTimeFormat3=", 20},
    {u"s_DefaultAptTimeFormat1=", 20},                    {u"s_DefaultAptTimeFormat2=", 20},
    {u"s_DefaultAptTimeFormat3=", 20},                    {u"s_KeloWallpaperFolder=", 30},
    {u"s_KeloWallpaper=", 30}, {u"s_KeloSound=", 30},     {u"s_Refresh=", 30},      {u"s_SortByTime=", 30},
    {u"s_SortByName=", 30},    {u"s_LoadThisTheme=", 30}, {u"s_UnlockRunExe=", 30}, {u"s_AddThisExe=", 30},
    {u"s_NoPicture=", 30},     {u"s_FileCorrupt=", 30},   {u"s_AscendSymbol=", 30}, {u"s_DescendSymbol=", 30},
    {u"s_BrowseHints=", 80},   {u"s_ChangeLanguage=", 260},
};
constexpr size_t kDefaultCapacity = 50;
constexpr size_t kLanguageNameCapacity = 260;  // the "l_<language>=" display names

// The smallest buffer a program reads the key into; 50 units for a text no table names.
size_t CapacityOf(const std::u16string& key) {
  size_t capacity = 0;
  auto keep = [&capacity](size_t c) { capacity = capacity ? std::min(capacity, c) : c; };
  if (key.rfind(u"l_", 0) == 0) keep(kLanguageNameCapacity);
  auto other = kOtherProgramCapacities.find(key);
  if (other != kOtherProgramCapacities.end()) keep(other->second);
  for (const LangEntry& e : kLangEntries)
    if (key == e.key) keep(e.capacity);
  return capacity ? capacity : kDefaultCapacity;
}

struct Entry {
  std::u16string key;  // with its "="
  std::u16string value;
};

// Reads a texts file: a byte-order mark, then UTF-16 LE lines each ending in CR LF.
bool ReadEntries(const std::string& file, std::vector<Entry>* entries, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE" || bytes.size() % 2) {
    *error = "not UTF-16 LE with a byte-order mark";
    return false;
  }
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(u"\r\n", at);
    if (end == std::u16string::npos) {
      *error = "a line without CR LF at the end";
      return false;
    }
    std::u16string line = text.substr(at, end - at);
    size_t equals = line.find(u'=');
    if (equals == std::u16string::npos || line.find(u'\n') != std::u16string::npos ||
        line.find(u'\r') != std::u16string::npos) {
      *error = "not an entry: " + Text(line);
      return false;
    }
    entries->push_back({line.substr(0, equals + 1), line.substr(equals + 1)});
    at = end + 2;
  }
  return true;
}

std::vector<std::string> PackLanguages() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(std::string(KELO_BUILD_DIR) + "/language-pack"))
    if (e.path().extension() == ".ini") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(LanguagePack, EveryLanguageIsCompleteAndItsTextsFit) {
  std::vector<std::string> files = PackLanguages();
  ASSERT_GE(files.size(), 2u);  // English and at least one more
  std::vector<Entry> english;
  std::string error;
  ASSERT_TRUE(ReadEntries(std::string(KELO_BUILD_DIR) + "/language-pack/lang.English.ini", &english, &error)) << error;
  for (const std::string& file : files) {
    SCOPED_TRACE(fs::path(file).filename().string());
    std::vector<Entry> entries;
    ASSERT_TRUE(ReadEntries(file, &entries, &error)) << error;
    // The same keys as English, in the same order.
    ASSERT_EQ(entries.size(), english.size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(Text(entries[i].key), Text(english[i].key));
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& entry = entries[i];
      // The reader takes the first line that holds the key anywhere: no earlier line may.
      for (size_t j = 0; j < i; ++j)
        EXPECT_EQ((entries[j].key + entries[j].value).find(entry.key), std::u16string::npos)
            << Text(entry.key) << " is found first in the line of " << Text(entries[j].key);
      EXPECT_LE(entry.value.size(), CapacityOf(entry.key) - 1)
          << Text(entry.key) << Text(entry.value) << " is cut by its buffer of " << CapacityOf(entry.key);
    }
  }
}

TEST(LanguagePack, LangIniIsTheEnglishItemAndHoldsEveryLockScreenText) {
  std::vector<Entry> shipped, english;
  std::string error;
  ASSERT_TRUE(ReadEntries(std::string(KELO_BUILD_DIR) + "/content/lang.ini", &shipped, &error)) << error;
  ASSERT_TRUE(ReadEntries(std::string(KELO_BUILD_DIR) + "/language-pack/lang.English.ini", &english, &error)) << error;
  ASSERT_EQ(shipped.size(), english.size());
  for (size_t i = 0; i < shipped.size(); ++i) {
    EXPECT_EQ(Text(shipped[i].key), Text(english[i].key));
    EXPECT_EQ(Text(shipped[i].value), Text(english[i].value));
  }
  // The lock screen's keys stand in it with their built-in English texts.
  for (const LangEntry& e : kLangEntries) {
    bool found = false;
    for (const Entry& entry : shipped)
      if (entry.key == e.key) {
        found = true;
        EXPECT_EQ(Text(entry.value), Text(e.defaultText)) << Text(e.key);
      }
    EXPECT_TRUE(found) << Text(e.key);
  }
}

}  // namespace
