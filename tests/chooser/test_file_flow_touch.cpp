// The file flow's folder list and file list under the finger, in process: a tap on a folder's
// name opens the file list of its tree, a tap on its arrow (which highlights nothing) the list
// of its sub-folders, a tap on the caption row the file list of the folder shown; a tap
// shorter than 80 ms or a drag opens nothing; Back goes up in the folder list and back to it
// from the file list; the top-right corner minimises the chooser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "library/display.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/chooser/chooser_phone.h"

namespace {

using chooser_phone::ChooserPhone;

class FolderListTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.MakeFile("\\Data\\Other\\c.wav");
    phone.MakeFile("\\Data\\Tones\\a.wav");
    phone.MakeFile("\\Data\\Tones\\Deep\\b.wav");
    phone.Parse(u"\\Data\\*.wav");
    ChooserState.FileFlow = 1;
    ChooserState.ChooserMode = FolderList;
    wcscpy(ChooserPaths.ListFolder, u"\\Data");
    LoadFolderList();
  }
  // Pressed, held `heldMs` of the phone's time, released `moved` pixels lower.
  void Tap(int32_t x, int32_t y, int heldMs = 200, int32_t moved = 0) {
    OnChooserButtonDown(x, y);
    pressedRow = ChooserState.Pressed.folderRow;
    phone.device().CtlOk({"time", "advance", std::to_string(heldMs)});
    if (moved) OnChooserMouseMove(x, y + moved);
    OnChooserButtonUp(x, y + moved);
  }
  int32_t FolderRowY(int row) const {
    return TopBarHeight() + ChooserSkin.captionHeight + row * RowHeight() + RowHeight() / 2;
  }
  void TapBack() {
    Tap(ChooserLayout.backX + ChooserSkin.back.width / 2,
        ChooserLayout.bottomStripTop + ChooserSkin.captionHeight / 2);
  }
  std::string Utf8(const WCHAR* text) const { return platform::Utf16ToUtf8(text); }
  ChooserPhone phone;
  BYTE pressedRow = 0;
};

TEST_F(FolderListTouch, AFoldersNameOpensTheFilesOfItsTreeAndBackReturns) {
  ASSERT_EQ(ChooserLists.SubFolderList.size(), 2u);
  Tap(100, FolderRowY(1));  // Tones
  EXPECT_TRUE(pressedRow);
  EXPECT_EQ(ChooserState.ChooserMode, FileList);
  EXPECT_EQ(Utf8(ChooserPaths.CurrentFolder), "\\Data\\Tones");
  EXPECT_EQ(Utf8(ChooserPaths.HomeFolder), "\\Data");
  EXPECT_EQ(ChooserLists.FileCount, 2);
  TapBack();
  EXPECT_EQ(ChooserState.ChooserMode, FolderList);
  EXPECT_EQ(Utf8(ChooserPaths.ListFolder), "\\Data");
  EXPECT_EQ(ChooserLists.SubFolderList.size(), 2u);
}

TEST_F(FolderListTouch, AnArrowHighlightsNothingAndOpensTheSubFolders) {
  Tap(ChooserState.ScreenWidth - S(10), FolderRowY(1));
  EXPECT_FALSE(pressedRow);
  EXPECT_EQ(ChooserState.ChooserMode, FolderList);
  EXPECT_EQ(Utf8(ChooserPaths.ListFolder), "\\Data\\Tones");
  ASSERT_EQ(ChooserLists.SubFolderList.size(), 1u);
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserLists.SubFolderList[0].path), "\\Deep");
  TapBack();  // up to the parent
  EXPECT_EQ(Utf8(ChooserPaths.ListFolder), "\\Data");
  TapBack();
  EXPECT_EQ(Utf8(ChooserPaths.ListFolder), "\\");
}

TEST_F(FolderListTouch, TheCaptionRowOpensTheFilesOfTheFolderShown) {
  Tap(100, TopBarHeight() + S(14));
  EXPECT_EQ(ChooserState.ChooserMode, FileList);
  EXPECT_EQ(Utf8(ChooserPaths.CurrentFolder), "\\Data");
  EXPECT_EQ(ChooserLists.FileCount, 3);
}

TEST_F(FolderListTouch, AShortTapOrADragOpensNothing) {
  Tap(100, FolderRowY(1), 20);
  EXPECT_EQ(ChooserState.ChooserMode, FolderList);
  EXPECT_EQ(Utf8(ChooserPaths.ListFolder), "\\Data");
  Tap(100, FolderRowY(1), 200, S(12));
  EXPECT_EQ(ChooserState.ChooserMode, FolderList);
  EXPECT_EQ(Utf8(ChooserPaths.ListFolder), "\\Data");
}

TEST_F(FolderListTouch, TheTopRightCornerMinimisesWithoutAChoice) {
  Tap(100, FolderRowY(1));  // the file list of Tones
  ASSERT_EQ(ChooserState.ChooserMode, FileList);
  ASSERT_TRUE(IsWindowVisible(ChooserState.MainWindow));
  Tap(ChooserState.ScreenWidth - 5, 5);
  EXPECT_FALSE(IsWindowVisible(ChooserState.MainWindow));
  EXPECT_TRUE(IsDisplaySuspended(&ChooserState.ChooserDisplay));
  EXPECT_EQ(ChooserState.MenuState, 0);
  EXPECT_FALSE(phone.device().Ctl({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "LockSound"}).ok);
}

// The file list under the finger: a press picks the row whose text is drawn there, and the
// highlight covers that same row; Done is pressed only where it is drawn, in the exceptions list.
class FileListTouch : public FolderListTouch {
 protected:
  void SetUp() override {
    FolderListTouch::SetUp();
    Tap(100, FolderRowY(1));  // the file list of Tones: a.wav and Deep\b.wav
    ASSERT_EQ(ChooserState.ChooserMode, FileList);
    ASSERT_EQ(ChooserLists.FileCount, 2);
  }
  void Press(int32_t x, int32_t y) {
    ChooserState.Pressed = {};
    ChooserState.RowHighlight = {};
    OnChooserButtonDown(x, y);
  }
  int32_t DrawnRowTop(int row) const { return S(48) + row * RowHeight() + ChooserState.Scroll.position; }
};

TEST_F(FileListTouch, ARowIsPickedAndHighlightedWhereItsTextIsDrawn) {
  struct Case {
    int32_t y;
    int row;  // -1: no row
  };
  const int32_t h = RowHeight();
  const Case cases[] = {
      {DrawnRowTop(0) + h / 2, 0},  {DrawnRowTop(0) + h - 1, 0}, {DrawnRowTop(1), 1},
      {DrawnRowTop(1) + h - 1, 1},  {DrawnRowTop(2), -1},        {DrawnRowTop(2) + h / 2, -1},
  };
  for (const Case& c : cases) {
    Press(100, c.y);
    if (c.row < 0) {
      EXPECT_EQ(ChooserState.Pressed.fileRow, 0) << "y " << c.y;
      continue;
    }
    EXPECT_EQ(ChooserState.Pressed.fileRow, 1) << "y " << c.y;
    EXPECT_EQ(ChooserState.RowHighlight.top, DrawnRowTop(c.row)) << "y " << c.y;
    EXPECT_EQ(ChooserState.RowHighlight.bottom, DrawnRowTop(c.row) + h) << "y " << c.y;
  }
}

TEST_F(FileListTouch, DoneIsPressedOnlyInTheExceptionsList) {
  const int32_t x = ChooserLayout.doneX + 2, y = ChooserLayout.doneY + 2;
  ChooserPaths.ExceptionsFlag = 0;
  Press(x, y);
  EXPECT_EQ(ChooserState.Pressed.done, 0);
  ChooserPaths.ExceptionsFlag = 1;
  Press(x, y);
  EXPECT_EQ(ChooserState.Pressed.done, 1);
  ChooserPaths.ExceptionsFlag = 0;
}

}  // namespace
