// The wallpaper choice in the chooser: a GIF is kept whole whatever the case of its name; a
// cut that fails, or a BMP that cannot be written, shows its message and leaves the value and
// the old picture as they were; a written crop replaces the picture and names it. The grid
// menu offers the folder only when it holds a .jpg; the root folder is written as "\"; a
// point at the grid's right edge lies in the last column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "chooser/chrome/chrome_state.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/grid_menu.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/touch/file_choices.h"
#include "chooser/touch/picture_flow.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/zoom/wallpaper_choice.h"
#include "chooser/zoom/zoom_view.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/picture_files.h"
#include "tests/support/text_count.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::string kBmp = "\\Program Files\\Kelo\\qxvp.bmp";

class WallpaperChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone_.ok()) << phone_.error();
    phone_.device().CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "old"});
    ChooserState.ChooserMode = ZoomView;
  }
  void TearDown() override {
    ReleaseViewer();
    ReleaseZoom();
  }
  std::string Value() { return phone_.device().CtlOk({"reg", "get", kKey, "Wallpaper"}); }
  std::string Boxes() { return phone_.device().CtlOk({"messageboxes"}); }
  // A 200 x 100 picture in the current slot, zoomed to 300 x 150 at (0, 0).
  void ViewZoomed(const std::string& devicePath) {
    picture_files::PngSpec spec;
    spec.width = 200;
    spec.height = 100;
    std::filesystem::create_directories(std::filesystem::path(phone_.Host(devicePath)).parent_path());
    std::ofstream(phone_.Host(devicePath), std::ios::binary)
        << picture_files::MakePng(spec, [](int x, int) { return x < 100 ? 0xFFFF0000u : 0xFF0000FFu; });
    ViewerState.CurrentPath = platform::Utf8ToUtf16(devicePath);
    ASSERT_TRUE(LoadViewerSlot(ViewerState.CurrentSlot, 0, ViewerState.CurrentPath.c_str()));
    ZoomGeometry& z = ZoomState.Geometry;
    BeginZoom(&z, 200, 100, 2);
    z.ZoomWidth = 300;
    z.ZoomHeight = 150;
    z.PanX = z.PanY = 0;
  }
  chooser_phone::ChooserPhone phone_;
};

TEST(KeptWhole, ANameEndingInFInEitherCaseIsAGifKeptWhole) {
  struct Case {
    const char16_t* path;
    bool whole;
  } cases[] = {{u"\\a.gif", true}, {u"\\a.GIF", true}, {u"\\a.Gif", true}, {u"\\a.gIF", true},
               {u"\\a.png", false}, {u"\\a.jpg", false}, {u"\\a.bmp", false}, {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(KeepsPictureWhole(c.path), c.whole) << platform::Utf16ToUtf8(c.path);
}

TEST_F(WallpaperChoice, AGifInEitherCaseIsNamedAsItIsAndNeverCut) {
  for (const char16_t* gif : {u"\\My Documents\\My Pictures\\moving.GIF", u"\\My Documents\\My Pictures\\moving.gif"}) {
    ViewerState.CurrentPath = gif;
    EXPECT_TRUE(SetWallpaper(u"qxvp.bmp", u"Wallpaper"));
    EXPECT_EQ(Value(), "sz0 " + platform::Utf16ToUtf8(gif));
  }
  EXPECT_FALSE(std::filesystem::exists(phone_.Host(kBmp)));
}

TEST_F(WallpaperChoice, InTheViewerThePicturesOwnPathIsNamed) {
  ChooserState.ChooserMode = Viewer;
  ViewerState.CurrentPath = u"\\My Documents\\My Pictures\\plain.png";
  ViewerState.RotationCode = 1;  // the viewer's turn does not change the file
  EXPECT_TRUE(SetWallpaper(u"qxvl.bmp", u"WallpaperL"));
  EXPECT_EQ(phone_.device().CtlOk({"reg", "get", kKey, "WallpaperL"}), "sz0 \\My Documents\\My Pictures\\plain.png");
  ViewerState.RotationCode = 0;
  EXPECT_FALSE(std::filesystem::exists(phone_.Host("\\Program Files\\Kelo\\qxvl.bmp")));
}

TEST_F(WallpaperChoice, ACutThatFailsShowsItsMessageAndLeavesTheValue) {
  // The slot holds no picture (it could not be decoded): nothing to render from.
  ViewerState.CurrentPath = u"\\My Documents\\My Pictures\\broken.png";
  ZoomState.Geometry.ZoomWidth = 100;
  ZoomState.Geometry.MaxZoomWidth = 200;
  EXPECT_FALSE(CropToWallpaper(u"qxvp.bmp", u"Wallpaper"));
  EXPECT_EQ(Value(), "sz old");
  EXPECT_EQ(testing_support::Count(Boxes(), "Image Crop Failed - "), 1) << Boxes();
  EXPECT_EQ(testing_support::Count(Boxes(), "caption=\"Message\""), 1) << Boxes();
  EXPECT_FALSE(std::filesystem::exists(phone_.Host(kBmp)));
}

TEST_F(WallpaperChoice, AFailedWriteKeepsTheOldPictureAndAWrittenOneReplacesIt) {
  ViewZoomed("\\My Documents\\My Pictures\\halves.png");
  std::ofstream(phone_.Host(kBmp), std::ios::binary) << "the old wallpaper";
  // The temporary name taken by a folder: the new picture cannot be written.
  std::filesystem::create_directories(phone_.Host(kBmp + ".new"));
  EXPECT_FALSE(CropToWallpaper(u"qxvp.bmp", u"Wallpaper"));
  EXPECT_EQ(Value(), "sz old");
  EXPECT_EQ(testing_support::Count(Boxes(), "Image Crop Failed - "), 1) << Boxes();
  std::ifstream old(phone_.Host(kBmp), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>()),
            "the old wallpaper");

  std::filesystem::remove(phone_.Host(kBmp + ".new"));
  EXPECT_TRUE(CropToWallpaper(u"qxvp.bmp", u"Wallpaper"));
  EXPECT_EQ(Value(), "sz0 " + kBmp);
  // The whole zoomed picture, smaller than the screen: its own size, not padded.
  std::ifstream bmp(phone_.Host(kBmp), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(bmp)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(uint8_t(bytes[18]) | uint8_t(bytes[19]) << 8, 300);
  EXPECT_EQ(uint8_t(bytes[22]) | uint8_t(bytes[23]) << 8, 150);
  EXPECT_EQ(bytes.size(), 54u + 150u * 900u);
}

TEST_F(WallpaperChoice, ThePortraitButtonHidesTheChooserOnlyOnceTheWallpaperIsWritten) {
  ViewZoomed("\\My Documents\\My Pictures\\halves.png");
  std::filesystem::create_directories(phone_.Host(kBmp + ".new"));  // the picture cannot be written
  const int32_t x = ChooserLayout.leftButtonX + ChooserLayout.buttonWidth / 2;
  const int32_t y = ChooserLayout.buttonRowTop + ChooserLayout.buttonHeight / 2;
  auto tapPortrait = [&] {
    ChooserState.MenuState = kPictureWallpaperChoice;
    OnChooserButtonDown(x, y);
    OnChooserButtonUp(x, y);
  };
  tapPortrait();
  EXPECT_EQ(ChooserState.Hiding, 0);
  EXPECT_EQ(Value(), "sz old");
  EXPECT_EQ(ChooserState.MenuState, 0);

  std::filesystem::remove(phone_.Host(kBmp + ".new"));
  tapPortrait();
  EXPECT_EQ(ChooserState.Hiding, 1);
  EXPECT_EQ(Value(), "sz0 " + kBmp);
  ChooserState.Hiding = 0;
}

TEST_F(WallpaperChoice, TheGridMenuOffersTheFolderOnlyWhenItHoldsAJpg) {
  struct Case {
    const char* picture;
    int items;
    BYTE afterFirstItem;  // the wallpaper-folder choice (4), or the sort by name keeps the menu (6)
  } cases[] = {{"photo.JPG", 4, 4}, {"drawing.png", 3, 6}};
  for (const Case& c : cases) {
    const std::string folder = std::string("\\My Documents\\My Pictures\\") + c.picture + "-folder";
    phone_.MakeFile(folder + "\\" + c.picture);
    wcscpy(ChooserPaths.CurrentFolder, platform::Utf8ToUtf16(folder).c_str());
    OpenGridMenu();
    EXPECT_EQ(ChooserChrome.itemCount, c.items) << c.picture;
    GridMenuAction(0);
    EXPECT_EQ(ChooserState.MenuState, c.afterFirstItem) << c.picture;
    ChooserState.MenuState = 0;
    ChooserState.MenuOpen = 0;
  }
}

TEST_F(WallpaperChoice, TheRootFolderIsWrittenWithItsOneBackslash) {
  struct Case {
    const char16_t* folder;
    const char* value;
  } cases[] = {{u"\\", "sz0 \\"}, {u"\\My Documents", "sz0 \\My Documents\\"}};
  for (const Case& c : cases) {
    wcscpy(ChooserPaths.CurrentFolder, c.folder);
    EXPECT_TRUE(WriteWallpaperFolder(u"Wallpaper"));
    EXPECT_EQ(Value(), c.value);
  }
}

TEST_F(WallpaperChoice, APointAtTheGridsRightEdgeIsInTheLastColumn) {
  // A landscape wvga grid: six cells of 133 leave two pixels at the right edge.
  GridSizes.columns = 6;
  GridSizes.cell = 133;
  ChooserState.Scroll.position = 0;
  const int32_t top = S(50);
  struct Case {
    int32_t x, y, cell;
  } cases[] = {{0, top, 0}, {798, top, 5}, {799, top, 5}, {799, top + 133, 11}, {10, top - 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(GridCellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

}  // namespace
