// The wallpaper writers of the picture flow: a path written (empty first, then the path), a
// folder written with its trailing backslash, and a write the registry refuses reported as a
// failure with the value left as it was.
#include <gtest/gtest.h>

#include <string>

#include "chooser/paths/chooser_paths.h"
#include "chooser/touch/file_choices.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"

namespace {

using chooser_phone::ChooserPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

TEST(WallpaperWriters, WriteThePathOrTheFolderAndReportARefusedWrite) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  testing_support::TestDevice& device = phone.device();
  EXPECT_TRUE(WriteWallpaperPath(u"Wallpaper", u"\\Data\\a.jpg"));
  EXPECT_EQ(device.CtlOk({"reg", "get", kKey, "Wallpaper"}), "sz0 \\Data\\a.jpg");
  wcscpy(ChooserPaths.CurrentFolder, u"\\Data\\Beach");
  EXPECT_TRUE(WriteWallpaperFolder(u"WallpaperL"));
  EXPECT_EQ(device.CtlOk({"reg", "get", kKey, "WallpaperL"}), "sz0 \\Data\\Beach\\");

  device.CtlOk({"fault", "add", "registry.write", kKey + "\\Wallpaper*"});
  EXPECT_FALSE(WriteWallpaperPath(u"Wallpaper", u"\\Data\\b.jpg"));
  EXPECT_FALSE(WriteWallpaperFolder(u"WallpaperL"));
  EXPECT_FALSE(WriteChoice(u"WallpaperL", u"\\Data\\b.jpg"));
  EXPECT_EQ(device.CtlOk({"reg", "get", kKey, "Wallpaper"}), "sz0 \\Data\\a.jpg");
  EXPECT_EQ(device.CtlOk({"reg", "get", kKey, "WallpaperL"}), "sz0 \\Data\\Beach\\");
}

}  // namespace
