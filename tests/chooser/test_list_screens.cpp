// The folder and file list screens: the rows drawn in the list's order, the ring of row
// pictures rendering only the rows that come into view, and the exceptions request's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/list_screens.h"
#include "chooser/window/screen_changes.h"
#include "chooser/paint/row_ring.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/png_read.h"

namespace {

using chooser_phone::ChooserPhone;

// The texts drawn while the current screen was redrawn, in their order.
std::vector<std::string> TextsOfARedraw() {
  // Starting the recorder must also empty it: a second redraw that draws nothing is expected to
  // give an empty list, not the texts of the redraw before. Only texts drawn between start and
  // stop are kept.
  platform::StartDrawTextRecording();
  RedrawChooser();
  platform::StopDrawTextRecording();
  std::vector<std::string> texts;
  for (const platform::RecordedDrawText& call : platform::RecordedDrawTexts())
    texts.push_back(platform::Utf16ToUtf8(call.text));
  return texts;
}

// The folders are made out of order to prove the sorting, which ignores case: a plain byte order
// would put "Beach" before "alps". "dunes" must not appear, since only direct sub-folders of the
// list's folder are rows.
TEST(FolderListScreen, DrawsTheFoldersInOrderUnderTheCaption) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFolder("\\Data\\zoo");
  phone.MakeFolder("\\Data\\Beach\\dunes");
  phone.MakeFolder("\\Data\\alps");
  wcscpy(ChooserPaths.ListFolder, u"\\Data");
  ChooserState.ChooserMode = FolderList;
  LoadFolderList();
  // The first redraw after the load has to render each row's picture, so the names pass through
  // the text recorder here.
  EXPECT_EQ(TextsOfARedraw(), (std::vector<std::string>{"alps", "Beach", "zoo"}));
  // Drawn again at rest, the ring is only copied.
  EXPECT_TRUE(TextsOfARedraw().empty());
  const std::string shot = phone.device().root() + "/folders.png";
  ASSERT_EQ(phone.device().CtlOk({"screenshot", shot}), "480x800");
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  // The list starts below the caption band: white there, dark text in the first row's band.
  const int listTop = S(16) + ChooserSkin.captionHeight;
  // The search starts at the brightest value and keeps the minimum, so an empty white band would
  // stay near 255 and fail the check below 60.
  int darkest = 255;
  for (int y = listTop; y < listTop + S(28); ++y)
    for (int x = S(6); x < 200; ++x) darkest = std::min<int>(darkest, image.At(x, y)[1]);
  EXPECT_LT(darkest, 60);
  // White below the rows, above the bottom strip.
  EXPECT_GT(image.At(400, ChooserLayout.bottomStripTop - 20)[1], 240);
}

class FileRing : public ::testing::Test {
 protected:
  // Forty files are more than the ring holds, so scrolling has to reuse slots. Numbering from 100
  // keeps the names at three digits, so sorting by name gives the order of i.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    for (int i = 0; i < 40; ++i) phone.MakeFile("\\Data\\s" + std::to_string(100 + i) + ".wav");
    phone.Parse(u"\\Data\\*.wav");
    OpenFileList();
    ChooserState.ChooserMode = FileList;
    // The slot count is read after OpenFileList, which sizes the ring for the files just listed.
    n = ChooserLists.Rows.slotsInUse;
  }
  // Rows rendered by one redraw at the scroll position.
  int RendersAt(int32_t scroll) {
    // The position is written directly, without a finger's movement. It is negative when the list
    // is scrolled down: minus one row height puts row 1 at the top.
    ChooserState.Scroll.position = scroll;
    const int before = ChooserRowRing.renderCount;
    RedrawChooser();
    // The counter runs on from redraw to redraw, so the difference gives the renders of this one
    // alone.
    return ChooserRowRing.renderCount - before;
  }
  ChooserPhone phone;
  int n = 0;
};

// The order of the calls matters, because each count depends on the rows the call before left in
// the ring. From 0 to one row down, rows 1 to n-1 are kept and only row n is new.
TEST_F(FileRing, ScrollingRendersOnlyTheRowsThatComeIntoView) {
  ASSERT_EQ(n, GridSizes.visibleRows + 2);
  EXPECT_EQ(RendersAt(0), n);
  EXPECT_EQ(RendersAt(-RowHeight()), 1);      // one row down
  EXPECT_EQ(RendersAt(-RowHeight() - 5), 0);  // within the same row
  EXPECT_EQ(RendersAt(0), 1);                 // one row back up
  EXPECT_EQ(RendersAt(-RowHeight() * 20), n); // a jump longer than the ring
  EXPECT_EQ(ChooserLists.Rows.firstRendered, 20);
  // The ring held rows 20 and up, so moving back to row 19 needs that single row. The return to 0
  // after it shares no row with the ring and renders all n again.
  EXPECT_EQ(RendersAt(-RowHeight() * 19), 1);
  EXPECT_EQ(RendersAt(0), n);
  EXPECT_EQ(RendersAt(40), 0);                // pulled down past the top
  // Scrolled past the last full ring: the ring stands at its last window.
  EXPECT_GT(RendersAt(-RowHeight() * 39), 0);
  // Row 39 at the top would leave slots without a file. The first row is held at 40 - n, so the
  // last slot shows row 39, the last file.
  EXPECT_EQ(ChooserLists.Rows.firstRendered, 40 - n);
}

// With fewer files than the ring could hold, the slots in use equal the number of files and the
// scroll limit is 0.
TEST(ShortFileList, TheRingHoldsEveryRowAndNeverMoves) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) phone.MakeFile(std::string("\\Data\\") + name);
  phone.Parse(u"\\Data\\*.wav");
  OpenFileList();
  ChooserState.ChooserMode = FileList;
  EXPECT_EQ(ChooserLists.Rows.slotsInUse, 3);
  EXPECT_EQ(ChooserState.Scroll.limit, 0);
  EXPECT_EQ(TextsOfARedraw(), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
  // Even a position forced one row down renders nothing, because all three rows are already in the
  // ring and its first row cannot advance.
  ChooserState.Scroll.position = -RowHeight();
  EXPECT_TRUE(TextsOfARedraw().empty());
}

TEST(ExceptionsFileList, AnAddedRowIsDrawnHalfTransparent) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFile("\\Program Files\\A\\alpha.exe");
  phone.MakeFile("\\Program Files\\B\\beta.exe");
  phone.Parse(u"\\Program Files\\*.exec");
  OpenFileList();
  ASSERT_EQ(ChooserLists.RowList.size(), 2u);
  // The mark has the index of its row in RowList. It is set before the first redraw because a
  // row's picture, once rendered, is only copied.
  ChooserLists.AddedMarks[0] = 1;
  ChooserState.ChooserMode = FileList;
  RedrawChooser();
  const std::string shot = phone.device().root() + "/exceptions.png";
  ASSERT_EQ(phone.device().CtlOk({"screenshot", shot}), "480x800");
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  // Gives the darkest value found in the band of one row, with the rows stacked at RowHeight()
  // steps, so the two rows can be compared on the same terms.
  auto darkestOfRow = [&](int row) {
    int darkest = 255;
    const int top = S(48) + row * RowHeight();
    for (int y = top; y < top + RowHeight(); ++y)
      for (int x = S(10); x < 240; ++x) darkest = std::min<int>(darkest, image.At(x, y)[1]);
    return darkest;
  };
  EXPECT_LT(darkestOfRow(1), 60);
  // Dark text at half strength over white lands near the middle of the range, about 127 for pure
  // black. The two bounds exclude both full strength text and a missing row.
  EXPECT_GT(darkestOfRow(0), 100);
  EXPECT_LT(darkestOfRow(0), 200);
}

}  // namespace

namespace {

TEST(FileFlowScreens, AFolderChosenShowsItsFilesAndTheWayBackShowsTheHomeFolders) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFile("\\Data\\Tones\\a.wav");
  phone.MakeFile("\\Data\\Tones\\b.wav");
  phone.MakeFile("\\Data\\Other\\c.wav");
  phone.Parse(u"\\Data\\Tones\\*.wav");
  OpenFileList();
  ChooserState.ChooserMode = FileList;
  ASSERT_EQ(ChooserLists.RowList.size(), 2u);
  ReturnToFolderList();
  EXPECT_EQ(ChooserState.ChooserMode, FolderList);
  ASSERT_EQ(ChooserLists.RowList.size(), 2u);  // the folders of the home folder \Data
  // A folder row stores its path relative to the list's folder, with the leading backslash, while
  // a file row further down holds the full path.
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserLists.RowList[0].path), "\\Other");
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserPaths.ListFolder), "\\Data");
  // ListFolder is the input of BrowseFileList: the folder to open is put there first, and the call
  // carries it over to CurrentFolder and fills RowList anew.
  wcscpy(ChooserPaths.ListFolder, u"\\Data\\Other");
  BrowseFileList();
  EXPECT_EQ(ChooserState.ChooserMode, FileList);
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserPaths.CurrentFolder), "\\Data\\Other");
  ASSERT_EQ(ChooserLists.RowList.size(), 1u);
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserLists.RowList[0].path), "\\Data\\Other\\c.wav");
  EXPECT_EQ(EnteringScreen.width, 480);
}

TEST(PictureFlowScreens, AFolderWithoutPicturesOpensItsSubFoldersAndOneWithNeitherTheEmptyGrid) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFolder("\\Data\\Trips\\2025");
  phone.MakeFolder("\\Data\\Empty");
  phone.MakeFile("\\Data\\Pics\\a.jpg");
  phone.MakeFolder("\\Data\\Pics\\sub");
  // A picture: its grid, although it has a sub-folder too.
  wcscpy(ChooserPaths.ListFolder, u"\\Data\\Pics");
  // SlideToBrowse takes its folder from ListFolder and picks the screen by content: pictures come
  // first, then sub-folders, and with neither it shows the grid with no pictures.
  SlideToBrowse();
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserPaths.CurrentFolder), "\\Data\\Pics");
  EXPECT_EQ(ChooserState.ChooserMode, ThumbnailGrid);
  EXPECT_EQ(ChooserLists.PictureList.size(), 1u);
  wcscpy(ChooserPaths.ListFolder, u"\\Data\\Empty");
  SlideToBrowse();
  EXPECT_EQ(ChooserState.ChooserMode, ThumbnailGrid);
  // The list still held a.jpg from the folder before, so this also proves that the old pictures
  // are dropped.
  EXPECT_TRUE(ChooserLists.PictureList.empty());
  wcscpy(ChooserPaths.ListFolder, u"\\Data\\Trips");
  SlideToBrowse();
  EXPECT_EQ(ChooserState.ChooserMode, FolderList);
  ASSERT_EQ(ChooserLists.RowList.size(), 1u);
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserLists.RowList[0].path), "\\2025");
}

}  // namespace

namespace {

TEST(GridBackground, TheSkinsPictureStretchedOrBlackWithoutIt) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  DrawChooserBackground(1200);
  ASSERT_EQ(GridBackground.width, 480);
  ASSERT_EQ(GridBackground.height, 1200);
  bool anyLit = false;
  // Looking at each 997th pixel keeps the check quick. As 997 is no multiple of the width 480, the
  // samples move across the columns instead of staying in one.
  for (int i = 0; i < 480 * 1200; i += 997) anyLit = anyLit || GridBackground.pixels[i] != 0;
  EXPECT_TRUE(anyLit);
  // The picture is deleted between the two draws, so the second must notice that it is gone and
  // not reuse the first background. The different height shows that the buffer was laid out again.
  std::filesystem::remove(phone.Host("\\Program Files\\Kelo\\gfx\\pbg.png"));
  DrawChooserBackground(900);
  ASSERT_EQ(GridBackground.height, 900);
  for (int i = 0; i < 480 * 900; i += 997) ASSERT_EQ(GridBackground.pixels[i], 0) << i;
}

}  // namespace
