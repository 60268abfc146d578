// The theme tests' phone: the settings tests' phone with the build's skin in the install
// folder, the theme jobs' shared values fresh, and helpers that write archives, read the
// phone's files back and take a picture of a folder tree.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/settings/store_phone.h"

namespace settings_tests {

// One item of an archive written by a test: its stored name and its bytes.
using ArchiveItem = std::pair<std::u16string, std::string>;

class ThemeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The install folder as a host path.
  std::string Kelo() const { return phone.device().fs() + "/Program Files/Kelo"; }
  // Every file under a host folder, relative path to contents (the attribute tables left out).
  static std::map<std::string, std::string> Tree(const std::string& folder);
  // The phone's whole file tree without the install folder's gfx.
  std::map<std::string, std::string> TreeOutsideSkin() const;
  // Writes a zip archive of the items at a device path through the archive library.
  static void WriteArchive(const std::u16string& devicePath, const std::vector<ArchiveItem>& items);
  // The stored names of an archive's items, in order.
  static std::vector<std::u16string> ArchiveNames(const std::u16string& devicePath);
  // The default theme's items: every file of gfx and gfx/clock, and a theme.reg.
  std::vector<ArchiveItem> DefaultThemeItems(const std::string& themeReg) const;
  // A theme.reg of these lines after the head, as UTF-16 with its mark.
  static std::string ThemeRegText(const std::vector<std::string>& valueLines);
  // The load of the archive at a device path, run as the load worker runs it.
  void Load(const std::u16string& devicePath) const;
  // True when each of the lock screen's 44 images is in the install folder's gfx.
  bool LockScreenSkinWhole() const;

  StorePhone phone;
};

inline constexpr const char16_t* kThemeArchivePath = u"\\Program Files\\Kelo\\theme.kelo";
inline constexpr const char16_t* kPickedThemePath = u"\\My Documents\\picked.kelo";

}  // namespace settings_tests
