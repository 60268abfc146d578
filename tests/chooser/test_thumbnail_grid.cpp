// The thumbnail grid: the page laid out for the folder's pictures (rows, scroll limits, the
// caption and the empty folder's notice) and the worker that fills its cells: every kind of
// picture in its cell, a damaged one marked, a sort during a pass redrawn in the new order,
// a request kept while a pass runs, a stop that returns with the worker idle, and the end at
// exit. The worker shares the page and the list with the window thread; these tests also run
// under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/picture/picture_ops.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/picture_folder.h"

namespace {

using chooser_phone::ChooserPhone;

constexpr const char* kFolder = "\\My Documents\\My Pictures";
// Generous for a slow sanitizer build; a pass of the small pictures here takes milliseconds.
constexpr DWORD kPassWaitMs = 60000;

class ThumbnailGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone_.ok()) << phone_.error();
    phone_.MakeFolder(kFolder);
    wcscpy(ChooserPaths.CurrentFolder, platform::Utf8ToUtf16(kFolder).c_str());
    ThumbnailWorker.passesRun = 0;
    ThumbnailWorker.passCells = 0;
    ASSERT_TRUE(StartThumbnailWorker());
  }
  void TearDown() override {
    EXPECT_TRUE(EndThumbnailWorker(kThumbnailExitWaitMs));
    ReleaseGridPage();
  }
  std::string HostFolder() { return phone_.Host(kFolder); }

  // The page pixel at the middle of picture k's cell, as 0xRRGGBB of its 16 bits.
  uint32_t CellMiddle(int k) {
    const POINT at = ThumbnailCellCorner(k);
    const int t = GridSizes.thumbnail;
    uint8_t bgr[3];
    PixelToBgr(&ChooserState.ChooserDisplay,
               GridBackground.pixels[size_t(at.y + t / 2) * size_t(GridBackground.width) + size_t(at.x + t / 2)], bgr);
    return uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
  }
  static bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 24) return false;
    return true;
  }

  ChooserPhone phone_;
};

TEST_F(ThumbnailGrid, ThePageIsLaidOutForTheCount) {
  // wvga: 480 x 800 at 192 dpi: 4 columns of 120, thumbnails of 118, so the grid scrolls
  // from 800 / 118 - 2 = 4 rows on; the indicator's span is the bar top 700 - 32 - 64.
  struct Case {
    int count, rows, limit, pageHeight, indicator;
  } cases[] = {
      {0, 0, 0, 1200, 0},
      {16, 4, 0, 1200, 0},
      {17, 5, 400 - 600, 1800, -(604 * 604 / (-200 - 200))},
      {40, 10, 400 - 1200, 2400, -(604 * 604 / (-800 - 200))},
  };
  for (const Case& c : cases) {
    ComputeGridLimits(c.count);
    EXPECT_EQ(GridPage.rows, c.rows) << c.count;
    EXPECT_EQ(ChooserState.Scroll.limit, c.limit) << c.count;
    EXPECT_EQ(GridPage.pageHeight, c.pageHeight) << c.count;
    EXPECT_EQ(ChooserState.Scroll.indicatorLength, c.indicator) << c.count;
  }
  for (int k : {0, 3, 4, 9}) {
    const POINT at = ThumbnailCellCorner(k);
    EXPECT_EQ(at.x, 2 + (k % 4) * 120) << k;
    EXPECT_EQ(at.y, 400 + 100 + (k / 4) * 120) << k;
  }
}

TEST_F(ThumbnailGrid, AnEmptyFolderHasItsNameWithoutACountAndTheNotice) {
  platform::StartDrawTextRecording();
  LoadTN(false);
  platform::StopDrawTextRecording();
  std::vector<std::string> texts;
  for (const platform::RecordedDrawText& call : platform::RecordedDrawTexts())
    texts.push_back(platform::Utf16ToUtf8(call.text));
  EXPECT_NE(std::find(texts.begin(), texts.end(), kFolder), texts.end()) << ::testing::PrintToString(texts);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), std::string(kFolder) + " (0)"), texts.end());
  ASSERT_EQ(GridBackground.height, 1200);
  // The notice is drawn at (16, 400 + 110): its dark text changes the page there.
  const Surface& notice = ChooserTexts.noPictureLabel;
  ASSERT_GT(notice.width, 0);
  int changed = 0;
  for (int y = 0; y < notice.height; ++y)
    for (int x = 0; x < notice.width; ++x) {
      const size_t i = size_t(510 + y) * 480 + size_t(16 + x);
      changed += GridBackground.pixels[i] != GridPage.plain.pixels[i];
    }
  EXPECT_GT(changed, 0);
}

TEST_F(ThumbnailGrid, EveryKindOfPictureFillsItsCellAndADamagedOneIsMarked) {
  const auto made = picture_folder::WritePictures(HostFolder(), 8, 90, 70);
  std::ofstream(HostFolder() + "/pic004b.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
  platform::StartDrawTextRecording();
  LoadTN(false);
  platform::StopDrawTextRecording();
  bool captioned = false;
  for (const platform::RecordedDrawText& call : platform::RecordedDrawTexts())
    captioned = captioned || platform::Utf16ToUtf8(call.text) == std::string(kFolder) + " (9)";
  EXPECT_TRUE(captioned);
  RequestThumbnailPass();
  ASSERT_TRUE(WaitThumbnailIdle(kPassWaitMs));
  EXPECT_EQ(ThumbnailWorker.passCells.load(), 9);
  // The list in name order: pic001..pic004, pic004b (damaged), pic005..pic008.
  for (int k = 0; k < 9; ++k) {
    if (k == 4) continue;
    const int made_k = k < 4 ? k : k - 1;
    EXPECT_TRUE(Near(CellMiddle(k), made[made_k].colour))
        << made[made_k].name << " in cell " << k << ": " << std::hex << CellMiddle(k);
  }
  // The damaged picture's cell holds the "file corrupted." notice from its top-left corner.
  const Surface& notice = ChooserTexts.fileCorruptLabel;
  const POINT at = ThumbnailCellCorner(4);
  const int w = std::min<int>(notice.width, GridSizes.thumbnail);
  for (int y = 0; y < std::min<int>(notice.height, GridSizes.thumbnail); ++y)
    ASSERT_EQ(0, std::memcmp(GridBackground.pixels + size_t(at.y + y) * 480 + size_t(at.x),
                             notice.pixels + size_t(y) * size_t(notice.width), size_t(w) * 2))
        << "row " << y;
}

TEST_F(ThumbnailGrid, ASortDuringAPassStopsItAndTheNextPassDrawsTheNewOrder) {
  const auto made = picture_folder::WritePictures(HostFolder(), 24, 320, 240, true);
  picture_folder::WritePictures(HostFolder(), 2, 64, 64);  // pic001/pic002 made again, one colour
  LoadTN(false);
  RequestThumbnailPass();
  while (ThumbnailWorker.passCells.load() < 1 && ThumbnailWorker.busy.load()) {
  }
  ChooserLists.SortAscending = false;
  LoadTN(true);  // stops the pass before the list changes
  EXPECT_FALSE(ThumbnailWorker.busy.load());
  RequestThumbnailPass();
  ASSERT_TRUE(WaitThumbnailIdle(kPassWaitMs));
  EXPECT_EQ(ThumbnailWorker.passCells.load(), 24);
  // Descending: pic002 (green) and pic001 (red) are the last two cells.
  EXPECT_TRUE(Near(CellMiddle(22), 0x00FF00)) << std::hex << CellMiddle(22);
  EXPECT_TRUE(Near(CellMiddle(23), 0xFF0000)) << std::hex << CellMiddle(23);
}

TEST_F(ThumbnailGrid, AStopDuringAPassReturnsWithTheWorkerIdleWithinOnePicture) {
  picture_folder::WritePictures(HostFolder(), 40, 640, 480, true);
  LoadTN(false);
  RequestThumbnailPass();
  while (ThumbnailWorker.passCells.load() < 1 && ThumbnailWorker.busy.load()) {
  }
  const int before = ThumbnailWorker.passCells.load();
  ASSERT_TRUE(StopThumbnailPass());
  EXPECT_FALSE(ThumbnailWorker.busy.load());
  // The pass ends within the picture it was decoding.
  EXPECT_LE(ThumbnailWorker.passCells.load(), before + 1);
}

TEST_F(ThumbnailGrid, AStopRightAfterARequestWaitsForThatPassAndTheListMayChange) {
  picture_folder::WritePictures(HostFolder(), 12, 300, 200, true);
  LoadTN(false);
  for (int round = 0; round < 20; ++round) {
    RequestThumbnailPass();
    ASSERT_TRUE(StopThumbnailPass()) << round;
    ASSERT_FALSE(ThumbnailWorker.busy.load()) << round;
    // The window thread's changes of the list and the page, with the worker idle.
    ChooserLists.SortAscending = round % 2 == 0;
    LoadTN(round % 3 != 0);
  }
  RequestThumbnailPass();
  ASSERT_TRUE(WaitThumbnailIdle(kPassWaitMs));
  EXPECT_EQ(ThumbnailWorker.passCells.load(), 12);
}

TEST_F(ThumbnailGrid, ARequestDuringAPassIsKeptAndAnIdleRequestRunsAFullPassAgain) {
  picture_folder::WritePictures(HostFolder(), 16, 320, 240, true);
  LoadTN(false);
  RequestThumbnailPass();
  while (ThumbnailWorker.passCells.load() < 1 && ThumbnailWorker.busy.load()) {
  }
  // The first pass has begun: a request now ends it (a newer request) and is taken after it.
  RequestThumbnailPass();
  ASSERT_TRUE(WaitThumbnailIdle(kPassWaitMs));
  EXPECT_EQ(ThumbnailWorker.passesRun.load(), 2);
  EXPECT_EQ(ThumbnailWorker.passCells.load(), 16);
  const int before = ThumbnailWorker.passesRun.load();
  RequestThumbnailPass();
  ASSERT_TRUE(WaitThumbnailIdle(kPassWaitMs));
  EXPECT_EQ(ThumbnailWorker.passesRun.load(), before + 1);
  EXPECT_EQ(ThumbnailWorker.passCells.load(), 16);
}

TEST_F(ThumbnailGrid, TheWorkerEndsAtExitAlsoDuringAPassAndThenTakesNoRequest) {
  picture_folder::WritePictures(HostFolder(), 20, 400, 300, true);
  LoadTN(false);
  RequestThumbnailPass();
  while (ThumbnailWorker.passCells.load() < 1 && ThumbnailWorker.busy.load()) {
  }
  EXPECT_TRUE(EndThumbnailWorker(kThumbnailStopMs));
  EXPECT_EQ(ThumbnailWorker.thread, nullptr);
  EXPECT_FALSE(ThumbnailWorker.busy.load());
  // An ended worker takes no request, so nothing waits for it.
  RequestThumbnailPass();
  EXPECT_FALSE(ThumbnailWorker.busy.load());
  EXPECT_TRUE(StopThumbnailPass());
  ASSERT_TRUE(StartThumbnailWorker());  // for TearDown
}

}  // namespace
