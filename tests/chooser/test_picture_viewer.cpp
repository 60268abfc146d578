// The picture viewer on an in-process phone: the ring of three slots as the viewer opens,
// paging with the ends of the list, quarter turns (drags at the sides, the G-sensor) with the
// box and the neighbours decoded again, deleting (the file and no other, the neighbour shown,
// the grid's cells closed up with the one after the last cleared, a failure changing
// nothing), and the current picture found again by its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/grid_menu.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/picture/picture_ops.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "platform/files/files.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/picture_folder.h"

namespace {

using chooser_phone::ChooserPhone;

constexpr const char* kFolder = "\\My Documents\\My Pictures";

uint32_t Rgb(uint16_t pixel) {
  uint8_t bgr[3];
  PixelToBgr(&ChooserState.ChooserDisplay, pixel, bgr);
  return uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
  return true;
}

// The colour in the middle of a slot; 0x1000000 for an empty slot.
uint32_t SlotColour(int32_t slot) {
  const Surface& s = ViewerSlot(slot);
  if (s.width <= 0 || !s.pixels) return 0x1000000;
  return Rgb(s.pixels[size_t(s.height / 2) * size_t(s.width) + size_t(s.width / 2)]);
}

class PictureViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone_.ok()) << phone_.error();
    phone_.MakeFolder(kFolder);
    wcscpy(ChooserPaths.CurrentFolder, platform::Utf8ToUtf16(kFolder).c_str());
    ViewerState.RotationCode = 0;
    ViewerState.NeighboursStale = 0;
    ViewerState.GSensorOrientation = 255;
  }
  void TearDown() override {
    EndThumbnailWorker(kThumbnailExitWaitMs);
    ReleaseViewer();
    ReleaseGridPage();
  }
  // n one-colour pictures of 200 x 100, listed and laid out.
  void MakePictures(int n) {
    made_ = picture_folder::WritePictures(phone_.Host(kFolder), n, 200, 100);
    LoadTN(false);
    ASSERT_EQ(ChooserLists.PictureList.size(), size_t(n));
  }
  uint32_t Colour(int k) const { return made_[size_t(k)].colour; }
  bool Exists(int k) { return std::filesystem::exists(phone_.Host(kFolder) + "/" + made_[size_t(k)].name); }

  ChooserPhone phone_;
  std::vector<picture_folder::MadePicture> made_;
};

TEST_F(PictureViewer, OpeningFillsTheRingWithThePictureAndItsNeighbours) {
  MakePictures(3);
  struct Case {
    int n;
    uint32_t previous, current, next;
  } cases[] = {{0, 0x000000, 0, 1}, {1, 0, 1, 2}, {2, 1, 2, 0x000000}};
  for (const Case& c : cases) {
    OpenPictureFromGrid(c.n);
    SCOPED_TRACE("opened on " + std::to_string(c.n));
    EXPECT_EQ(ChooserState.ChooserMode, Viewer);
    EXPECT_EQ(ViewerState.PictureIndex, c.n);
    EXPECT_EQ(ViewerState.CurrentPath, ChooserLists.PictureList[size_t(c.n)].path);
    EXPECT_EQ(ChooserState.StatusBarShown, 0);
    EXPECT_EQ(ChooserState.BottomBarShown, 0);
    const bool firstBlack = c.n == 0, lastBlack = c.n == 2;
    EXPECT_TRUE(Near(SlotColour(ViewerState.PreviousSlot), firstBlack ? 0 : Colour(int(c.previous))));
    EXPECT_TRUE(Near(SlotColour(ViewerState.CurrentSlot), Colour(int(c.current))));
    EXPECT_TRUE(Near(SlotColour(ViewerState.NextSlot), lastBlack ? 0 : Colour(int(c.next))));
    // A picture smaller than the box keeps its size; a black slot has the screen's.
    EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, 200);
    if (firstBlack) {
      EXPECT_EQ(ViewerSlot(ViewerState.PreviousSlot).width, 480);
    }
  }
}

TEST_F(PictureViewer, PagingTurnsTheRingStopsAtBothEndsAndMarksADamagedNeighbour) {
  MakePictures(4);
  OpenPictureFromGrid(0);
  ShowPreviousPicture(false, false);  // the first picture: nothing changes
  EXPECT_EQ(ViewerState.PictureIndex, 0);
  EXPECT_EQ(ViewerState.CurrentSlot, 1);
  for (int k = 1; k < 4; ++k) {
    const int32_t oldNext = ViewerState.NextSlot;
    ShowNextPicture(false, false);
    EXPECT_EQ(ViewerState.PictureIndex, k);
    EXPECT_EQ(ViewerState.CurrentSlot, oldNext) << "the ready next slot is shown, not decoded again";
    EXPECT_TRUE(Near(SlotColour(ViewerState.CurrentSlot), Colour(k))) << k;
    EXPECT_TRUE(Near(SlotColour(ViewerState.PreviousSlot), Colour(k - 1))) << k;
    if (k < 3) {
      EXPECT_TRUE(Near(SlotColour(ViewerState.NextSlot), Colour(k + 1))) << k;
    }
  }
  EXPECT_EQ(SlotColour(ViewerState.NextSlot), 0x1000000u);  // nothing after the last
  const int32_t current = ViewerState.CurrentSlot;
  ShowNextPicture(false, false);  // the last picture: nothing changes
  EXPECT_EQ(ViewerState.PictureIndex, 3);
  EXPECT_EQ(ViewerState.CurrentSlot, current);
  ShowPreviousPicture(false, false);
  EXPECT_EQ(ViewerState.PictureIndex, 2);
  EXPECT_TRUE(Near(SlotColour(ViewerState.CurrentSlot), Colour(2)));
  EXPECT_TRUE(Near(SlotColour(ViewerState.PreviousSlot), Colour(1)));
  // A damaged neighbour shows the "file corrupted." notice.
  std::filesystem::resize_file(phone_.Host(kFolder) + "/" + made_[0].name, 20);
  ShowPreviousPicture(false, false);
  EXPECT_EQ(ViewerSlot(ViewerState.PreviousSlot).width, ChooserTexts.fileCorruptLabel.width);
}

TEST_F(PictureViewer, QuarterTurnsCycleTheCodeSwapTheBoxAndTurnTheSlot) {
  MakePictures(3);
  OpenPictureFromGrid(1);
  const int32_t boxW = ChooserLayout.viewerBoxWidth, boxH = ChooserLayout.viewerBoxHeight;
  const BYTE forward[] = {1, 2, 4, 0};
  for (BYTE want : forward) {
    TurnPictureForward(ViewerState.CurrentSlot);
    EXPECT_EQ(ViewerState.RotationCode, want);
  }
  EXPECT_EQ(ChooserLayout.viewerBoxWidth, boxW);
  EXPECT_EQ(ChooserLayout.viewerBoxHeight, boxH);
  TurnPictureForward(ViewerState.CurrentSlot);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, 100);  // 200 x 100 turned
  EXPECT_EQ(ChooserLayout.viewerBoxWidth, boxH);
  EXPECT_EQ(ViewerState.NeighboursStale, 1);
  TurnPictureBack(ViewerState.CurrentSlot);
  EXPECT_EQ(ViewerState.RotationCode, 0);
  EXPECT_EQ(ChooserLayout.viewerBoxWidth, boxW);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, 200);
}

TEST_F(PictureViewer, ADragTurnsBySideAndTheMiddleThirdOnlyClearsTheDistances) {
  MakePictures(3);
  OpenPictureFromGrid(1);
  struct Case {
    int x;
    bool down;
    BYTE code;  // from 0
  } cases[] = {{470, true, 1}, {10, true, 4}, {470, false, 4}, {10, false, 1}, {240, true, 0}, {240, false, 0}};
  for (const Case& c : cases) {
    ViewerState.RotationCode = 0;
    ChooserLayout.viewerBoxWidth = 480, ChooserLayout.viewerBoxHeight = 800;
    OpenPictureFromGrid(1);
    ChooserState.Drag.touchX = c.x;
    ChooserState.Drag.accumulatedY = 200;
    c.down ? RotateOnDragDown() : RotateOnDragUp();
    EXPECT_EQ(ViewerState.RotationCode, c.code) << c.x << (c.down ? " down" : " up");
    EXPECT_EQ(ChooserState.Drag.accumulatedY, 0) << c.x;
  }
}

TEST_F(PictureViewer, AfterATurnTheNextPictureIsDecodedAgainForTheTurnedBox) {
  MakePictures(3);
  OpenPictureFromGrid(0);
  TurnPictureForward(ViewerState.CurrentSlot);
  // The neighbour still holds the picture decoded unturned; the step decodes the new current.
  EXPECT_EQ(ViewerSlot(ViewerState.NextSlot).width, 200);
  ShowNextPicture(false, false);
  EXPECT_EQ(ViewerState.NeighboursStale, 0);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, 100);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).height, 200);
  EXPECT_EQ(ViewerSlot(ViewerState.NextSlot).width, 100);  // the new neighbour turned too
}

TEST_F(PictureViewer, TheGSensorTurnsOnlyAfterAKnownOrientationAndOnlyInTheViewer) {
  MakePictures(2);
  OpenPictureFromGrid(0);
  struct Case {
    BYTE from, to, code;  // code after the turn, from 0
  } cases[] = {{0, 2, 1}, {0, 3, 4}, {1, 2, 4}, {1, 3, 1}, {2, 0, 4}, {2, 1, 1}, {3, 0, 1}, {3, 1, 4}, {0, 1, 0}, {2, 3, 0}};
  for (const Case& c : cases) {
    ViewerState.RotationCode = 0;
    ViewerState.GSensorOrientation = 255;
    OnGSensorChanged(0x10 | c.from);  // the first value only sets the orientation
    EXPECT_EQ(ViewerState.RotationCode, 0);
    ChooserState.Drag.touchX = 300;
    OnGSensorChanged(0x10 | c.to);
    EXPECT_EQ(ViewerState.RotationCode, c.code) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(ViewerState.GSensorOrientation, c.to);
    EXPECT_EQ(ChooserState.Drag.touchX, 0) << "the viewer's drag functions take the left third";
  }
  ViewerState.RotationCode = 0;
  OnGSensorChanged(0);  // forgets
  EXPECT_EQ(ViewerState.GSensorOrientation, 255);
  OnGSensorChanged(2);
  EXPECT_EQ(ViewerState.RotationCode, 0);
  OnGSensorChanged(5);  // low bits 4 and more: no turn, not remembered
  EXPECT_EQ(ViewerState.GSensorOrientation, 2);
  // In the grid the sensor turns nothing and leaves the touch point alone.
  ChooserState.ChooserMode = ThumbnailGrid;
  ChooserState.Drag.touchX = 300;
  OnGSensorChanged(0);
  OnGSensorChanged(2);
  OnGSensorChanged(0x10);
  EXPECT_EQ(ChooserState.Drag.touchX, 300);
  EXPECT_EQ(ViewerState.RotationCode, 0);
}

TEST_F(PictureViewer, DeletingRemovesThatFileAndNoOtherAndShowsTheNeighbour) {
  struct Case {
    int count, deleted, currentAfter, indexAfter;
    bool nextAfter;
  } cases[] = {{3, 1, 0, 0, true}, {3, 0, 1, 0, true}, {3, 2, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("deleting " + std::to_string(c.deleted) + " of " + std::to_string(c.count));
    std::filesystem::remove_all(phone_.Host(kFolder));
    phone_.MakeFolder(kFolder);
    MakePictures(c.count);
    OpenPictureFromGrid(c.deleted);
    DWORD error = 1;
    ASSERT_TRUE(DeletePicture(&error));
    EXPECT_EQ(error, 0u);
    for (int k = 0; k < c.count; ++k) EXPECT_EQ(Exists(k), k != c.deleted) << made_[size_t(k)].name;
    ASSERT_EQ(ChooserLists.PictureList.size(), size_t(c.count - 1));
    EXPECT_EQ(ViewerState.PictureIndex, c.indexAfter);
    EXPECT_TRUE(Near(SlotColour(ViewerState.CurrentSlot), Colour(c.currentAfter)));
    EXPECT_EQ(ViewerState.CurrentPath, ChooserLists.PictureList[size_t(c.indexAfter)].path);
    if (c.nextAfter) {
      const int following = c.currentAfter + 1 == c.deleted ? c.deleted + 1 : c.currentAfter + 1;
      EXPECT_TRUE(Near(SlotColour(ViewerState.NextSlot), Colour(following)));
    } else {
      const uint32_t next = SlotColour(ViewerState.NextSlot);
      EXPECT_TRUE(next == 0 || next == 0x1000000u) << "black or empty after the last: " << std::hex << next;
    }
    EXPECT_EQ(ChooserState.ChooserMode, Viewer);
  }
}

TEST_F(PictureViewer, DeletingTheOnlyPictureReturnsToAnEmptyGrid) {
  MakePictures(1);
  OpenPictureFromGrid(0);
  DWORD error = 1;
  ASSERT_TRUE(DeletePicture(&error));
  EXPECT_FALSE(Exists(0));
  EXPECT_TRUE(ChooserLists.PictureList.empty());
  EXPECT_EQ(ChooserState.ChooserMode, ThumbnailGrid);
  EXPECT_EQ(GridBackground.height, 1200);  // the empty folder's page
  EXPECT_EQ(ChooserState.BottomBarShown, 1);
}

TEST_F(PictureViewer, AFailedDeletionKeepsTheFileAndTheList) {
  MakePictures(2);
  OpenPictureFromGrid(1);
  const std::u16string path = ViewerState.CurrentPath;
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  DWORD error = 0;
  EXPECT_FALSE(DeletePicture(&error));
  CloseHandle(held);
  EXPECT_EQ(error, DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(Exists(1));
  EXPECT_EQ(ChooserLists.PictureList.size(), 2u);
  EXPECT_EQ(ViewerState.PictureIndex, 1);
  // The slots no longer hold the picture: now it can go.
  ASSERT_TRUE(DeletePicture(&error));
  EXPECT_FALSE(Exists(1));
}

TEST_F(PictureViewer, TheGridClosesUpIsRetitledAndTheCellAfterTheLastIsCleared) {
  MakePictures(5);
  ASSERT_TRUE(StartThumbnailWorker());
  RequestThumbnailPass();
  ASSERT_TRUE(WaitThumbnailIdle(60000));
  const auto cellColour = [](int k) {
    const POINT at = ThumbnailCellCorner(k);
    const int t = GridSizes.thumbnail;
    return Rgb(GridBackground.pixels[size_t(at.y + t / 2) * size_t(GridBackground.width) + size_t(at.x + t / 2)]);
  };
  const POINT last = ThumbnailCellCorner(4);
  const int t = GridSizes.thumbnail;
  const size_t lastMiddle = size_t(last.y + t / 2) * size_t(GridBackground.width) + size_t(last.x + t / 2);
  OpenPictureFromGrid(1);
  DWORD error = 0;
  platform::StartDrawTextRecording();
  ASSERT_TRUE(DeletePicture(&error));
  platform::StopDrawTextRecording();
  bool retitled = false;
  for (const platform::RecordedDrawText& call : platform::RecordedDrawTexts())
    retitled = retitled || platform::Utf16ToUtf8(call.text) == std::string(kFolder) + " (4)";
  EXPECT_TRUE(retitled) << "the page's title counts four pictures";
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Near(cellColour(k), Colour(k < 1 ? k : k + 1))) << "cell " << k;
  EXPECT_EQ(GridBackground.pixels[lastMiddle], GridPage.plain.pixels[lastMiddle]);
}

TEST_F(PictureViewer, TheCurrentPictureIsFoundAgainByItsPathOrTheGridReturns) {
  MakePictures(4);
  OpenPictureFromGrid(2);
  std::filesystem::remove(phone_.Host(kFolder) + "/" + made_[0].name);
  LoadTN(false);
  ASSERT_TRUE(FindCurrentPictureAgain());
  EXPECT_EQ(ViewerState.PictureIndex, 1);
  EXPECT_EQ(ChooserState.ChooserMode, Viewer);
  std::filesystem::remove(phone_.Host(kFolder) + "/" + made_[2].name);
  LoadTN(false);
  EXPECT_FALSE(FindCurrentPictureAgain());
  EXPECT_EQ(ChooserState.ChooserMode, ThumbnailGrid);
}

TEST_F(PictureViewer, AfterTheScreenTurnedAQuarterTurnedPictureIsFittedToTheTurnedBox) {
  // 1000 x 500 in a 480 x 800 box: 480 x 240 unturned; turned by a quarter the box is 800 x 480
  // and the picture 800 x 400 before its turn, 400 x 800 after it.
  picture_folder::WritePictures(phone_.Host(kFolder), 1, 1000, 500);
  LoadTN(false);
  OpenPictureFromGrid(0);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, 480);
  struct Case {
    BYTE code;
    int width, height;
  } cases[] = {{0, 480, 240}, {1, 400, 800}, {2, 480, 240}, {4, 400, 800}};
  for (const Case& c : cases) {
    ViewerState.RotationCode = c.code;
    ComputeChooserLayout();  // the screen's layout sets the box to the screen
    ReStretchScreen(ViewerState.CurrentSlot);
    EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, c.width) << int(c.code);
    EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).height, c.height) << int(c.code);
    EXPECT_EQ(ViewerState.NeighboursStale, 1);
  }
  // The screen's layout made while the grid was shown: the viewer opens with the turned box.
  ViewerState.RotationCode = 1;
  ComputeChooserLayout();
  OpenPictureFromGrid(0);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).width, 400);
  EXPECT_EQ(ViewerSlot(ViewerState.CurrentSlot).height, 800);
}

TEST_F(PictureViewer, TheMenusOpenTheWallpaperChoicesOrTheDeleteQuestionWithTheirTitles) {
  struct Case {
    BYTE menu;         // 5 the viewer's, 6 the grid's
    int item;
    BYTE state;        // the panel shown after the item
    const char* title; // its title
  } cases[] = {{5, 0, 2, "Set as Kelo Wallpaper"}, {5, 1, 1, "Delete"}, {6, 0, 4, "Set as Kelo Wallpaper Folder"}};
  for (const Case& c : cases) {
    ChooserState.MenuState = c.menu;
    ChooserState.MenuOpen = 1;
    // The grid menu as opened on a folder with a .jpg: its first item is the folder's.
    ChooserLists.OffersWallpaperFolder = c.menu == 6 ? 1 : 0;
    platform::StartDrawTextRecording();
    GridMenuAction(c.item);
    platform::StopDrawTextRecording();
    EXPECT_EQ(ChooserState.MenuState, c.state) << c.item;
    EXPECT_EQ(ChooserState.MenuOpen, 0) << c.item;
    // The title is drawn bold (the choice also draws its two button words).
    bool titled = false;
    for (const auto& drawn : platform::RecordedDrawTexts())
      if (platform::Utf16ToUtf8(drawn.text) == c.title && drawn.font.lfWeight == 700) titled = true;
    EXPECT_TRUE(titled) << c.item;
  }
  ChooserState.MenuState = 5;
  GridMenuAction(2);  // no third item
  EXPECT_EQ(ChooserState.MenuState, 5);
}

}  // namespace
