// The theme tests' phone.
#include "tests/settings/theme_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/utf.h"
#include "library/file_helpers.h"
#include "library/required_skin_images.h"
#include "platform/text/format.h"
#include "settings/theme/theme_workers.h"
#include "settings/theme/theme_panel.h"
#include "settings/window/settings_state.h"
#include "tests/support/build_skin.h"
#include "zip/archive.h"

namespace settings_tests {

namespace fs = std::filesystem;

namespace {

// Gives each theme test a phone with a skin on it and puts the shared ThemePanel back to idle
// before and after, so a job, a cancel flag or a missing item's name from one test can't reach the
// next. A test typically builds items with DefaultThemeItems and ThemeRegText, writes them with
// WriteArchive and calls Load. It can then compare Tree or TreeOutsideSkin results taken before
// and after to see which files changed.
void FreshThemeValues() {
  ThemePanel.ThemeJob = ThemeJob_None;
  ThemePanel.ThemeProgress = 0.0;
  ThemePanel.CancelSave = 0;
  ThemePanel.CancelLoad = 0;
  ThemePanel.PanelAlpha = 0;
  ThemePanel.PanelStage = PanelStage_Checking;
  ThemePanel.MissingItem[0] = 0;
}

// A file that can't be opened gives an empty string, the same as an empty file, so Tree shows both
// alike.
std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

void ThemeFixture::SetUp() {
  ASSERT_TRUE(phone.ok()) << phone.error();
  _snwprintf(SettingsState.ProgramFolder, MAX_PATH, u"\\Program Files\\Kelo");
  // InstallBuildSkin returns its error text, so comparing with "" makes a failed copy print the
  // reason.
  ASSERT_EQ(testing_support::InstallBuildSkin(Kelo() + "/gfx", false), "");
  fs::create_directories(phone.device().fs() + "/My Documents");
  FreshThemeValues();
}

void ThemeFixture::TearDown() { FreshThemeValues(); }

std::map<std::string, std::string> ThemeFixture::Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  // The error_code forms keep a missing folder from throwing: the iterator starts at the end and
  // the map comes back empty.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().filename() == ".kelo-attrs") continue;
    // Keys are relative to the folder and use "/", so trees under different roots compare equal
    // when their contents do.
    files[fs::relative(it->path(), folder).generic_string()] = ReadHostFile(it->path());
  }
  return files;
}

std::map<std::string, std::string> ThemeFixture::TreeOutsideSkin() const {
  std::map<std::string, std::string> files = Tree(phone.device().fs());
  // The prefix must stand at position 0: "Program Files/Kelo/gfx/a.png" is dropped, "Program
  // Files/Kelo/theme.kelo" stays. erase returns the next iterator, so the loop has no step of its
  // own.
  for (auto it = files.begin(); it != files.end();)
    it = it->first.rfind("Program Files/Kelo/gfx/", 0) == 0 ? files.erase(it) : std::next(it);
  return files;
}

// A failed ASSERT returns from this helper only; the calling test runs on unless it checks for the
// fatal failure itself.
void ThemeFixture::WriteArchive(const std::u16string& devicePath, const std::vector<ArchiveItem>& items) {
  ArchiveHandle archive = CreateArchiveFile(devicePath.c_str(), nullptr);
  ASSERT_NE(archive, nullptr);
  for (const ArchiveItem& item : items)
    ASSERT_EQ(AddMemoryToArchive(archive, item.first.c_str(), item.second.data(),
                                 static_cast<DWORD>(item.second.size())),
              ArchiveSuccess);
  ASSERT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
}

std::vector<std::u16string> ThemeFixture::ArchiveNames(const std::u16string& devicePath) {
  std::vector<std::u16string> names;
  ArchiveHandle archive = OpenArchiveFile(devicePath.c_str(), nullptr);
  if (!archive) return names;
  ArchiveItemInfo info{};
  // Index -1 asks about the archive as a whole, and info.index then holds the item count.
  GetArchiveItemInfo(archive, -1, &info);
  const int32_t count = info.index;
  for (int32_t i = 0; i < count; ++i)
    if (GetArchiveItemInfo(archive, i, &info) == ArchiveSuccess) names.emplace_back(info.name);
  CloseArchiveReader(archive);
  return names;
}

std::vector<ArchiveItem> ThemeFixture::DefaultThemeItems(const std::string& themeReg) const {
  std::vector<ArchiveItem> items;
  // The listing isn't recursive, so gfx/clock has to be named itself. Items come in the host's
  // directory order, with theme.reg last.
  for (const char* folder : {"gfx", "gfx/clock"})
    for (const auto& entry : fs::directory_iterator(Kelo() + "/" + folder))
      if (entry.is_regular_file() && entry.path().filename() != ".kelo-attrs")
        items.emplace_back(base::Utf8ToUtf16(std::string(folder) + "/" + entry.path().filename().string()),
                           ReadHostFile(entry.path()));
  items.emplace_back(u"theme.reg", themeReg);
  return items;
}

std::string ThemeFixture::ThemeRegText(const std::vector<std::string>& valueLines) {
  std::u16string text = u"\xFEFF" u"Windows Registry Editor Version 5.00\r\n\r\n"
                        u"[HKEY_CURRENT_USER\\Software\\Dovra\\Kelo]\r\n";
  for (const std::string& line : valueLines) text += base::Utf8ToUtf16(line) + u"\r\n";
  // Two bytes per UTF-16 unit, in the host's byte order; a one-letter line with its line end adds
  // six bytes.
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

void ThemeFixture::Load(const std::u16string& devicePath) const {
  ThemeLoadJobValues job{};
  _snwprintf(job.archivePath, MAX_PATH, u"%s", devicePath.c_str());
  _snwprintf(job.clockPath, kLongFormatUnits, u"clock\\");
  ThemePanel.ThemeJob = ThemeJob_Loading;
  RunThemeLoad(job);
}

bool ThemeFixture::LockScreenSkinWhole() const {
  // Through the phone's files, whose names match in either case as the lock screen's test does.
  for (int i = 0; i < kRequiredSkinImageCount; ++i)
    if (!FileExists(platform::Format(u"\\Program Files\\Kelo\\gfx\\%s", kRequiredSkinImages[i]).c_str())) return false;
  return true;
}

}  // namespace settings_tests
