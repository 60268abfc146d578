// The chooser's chrome in process: the battery's level row and charge picture by the percent
// and the power, the operator line's text kept to its limit (a name that is no plain file name
// is shown as text), the clock rendered only when its text changes; and the screen changes:
// the slide's frames and where the entering screen ends, the slide-in's five frames and the
// bounce's return to the centre.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/status_bar.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/png_read.h"

namespace {

using chooser_phone::ChooserPhone;

// Recording covers the call of render alone, so an empty result means that it drew no text. The
// texts come back in the order they were recorded.
std::vector<std::string> TextsRendered(void (*render)()) {
  platform::StartDrawTextRecording();
  render();
  platform::StopDrawTextRecording();
  std::vector<std::string> texts;
  for (const platform::RecordedDrawText& call : platform::RecordedDrawTexts())
    texts.push_back(platform::Utf16ToUtf8(call.text));
  return texts;
}

// How far apart two colours are (the screen keeps 5 or 6 bits a channel).
int Distance(const uint8_t* a, const uint8_t* b) {
  // Sums the differences of the first three bytes, from 0 for equal colours to 765 for black
  // against white. A fourth alpha byte is ignored, so RGB and RGBA pixels can be compared with
  // each other.
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Googletest makes a new fixture for each test, so each one starts with its own phone and freshly
// set globals. SetUp loads a folder list with one folder, which gives the chooser a screen to
// draw.
class ChooserChromeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.MakeFolder("\\Data\\a");
    wcscpy(ChooserPaths.ListFolder, u"\\Data");
    ChooserState.ChooserMode = FolderList;
    LoadFolderList();
  }
  testing_support::RgbImage Shot() {
    const std::string file = phone.device().root() + "/chrome.png";
    phone.device().CtlOk({"screenshot", file});
    testing_support::RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image));
    return image;
  }
  std::string Gfx(const std::string& name) { return phone.Host("\\Program Files\\Kelo\\gfx\\" + name); }
  // The device's count keeps running, so a test takes it before and after a step and compares the
  // difference.
  int Frames() { return std::stoi(phone.device().CtlOk({"frames"})); }
  ChooserPhone phone;
};

struct BatteryCase {
  int percent, power;
  int row;          // the level's source row in stsystem.png: 0 normal, 1 low
  int chargeFrame;  // stcharge.png's frame drawn, -1 none
};

// Colours read from a screenshot are compared with the skin's own pictures. The test asks which of
// two candidates is nearer, not for equality, because the screen stores fewer bits than the PNG
// files.
TEST_F(ChooserChromeTest, TheBatteryLevelRowAndChargePictureFollowThePercentAndPower) {
  testing_support::RgbaImage strip, charge;
  ASSERT_TRUE(testing_support::ReadPngRgba(Gfx("stsystem.png"), &strip));
  ASSERT_TRUE(testing_support::ReadPngRgba(Gfx("stcharge.png"), &charge));
  const int levelX = S(132) + 1, normalY = S(4), lowY = S(8) + S(4);
  // If both rows had nearly the same colour here, the nearer-colour check below would prove
  // nothing.
  ASSERT_GT(Distance(strip.At(levelX, normalY), strip.At(levelX, lowY)), 60) << "the two rows look alike";
  // 20 is the last percent on the low row and 21 the first on the normal one. With power on, 60
  // shows charge frame 0 and 100 shows frame 1; the row is not checked in those two cases.
  const BatteryCase cases[] = {{20, 0, 1, -1}, {21, 0, 0, -1}, {60, 1, 0, 0}, {100, 1, 0, 1}};
  for (const BatteryCase& c : cases) {
    SCOPED_TRACE(c.percent);
    SetBatteryState(static_cast<BYTE>(c.percent), static_cast<BYTE>(c.power));
    RedrawChooser();
    const testing_support::RgbImage image = Shot();
    const int x = ChooserLayout.statusLevelX + 1;
    if (c.chargeFrame < 0) {
      const uint8_t* shown = image.At(x, S(4) + S(4));
      const uint8_t* expected = strip.At(levelX, c.row ? lowY : normalY);
      const uint8_t* other = strip.At(levelX, c.row ? normalY : lowY);
      EXPECT_LT(Distance(shown, expected), Distance(shown, other));
    } else {
      // The charge picture over the level, its frame by the percent; pick a pixel where the
      // two frames differ.
      const int half = charge.width / 2;
      // Takes the first pixel that is opaque in both frames, so the level underneath cannot mix
      // into it, and that differs clearly between them. Setting px ends both loops; -1 means no
      // such pixel was found.
      int px = -1, py = -1;
      for (int y = 0; y < charge.height && px < 0; ++y)
        for (int cx = 0; cx < half && px < 0; ++cx)
          if (charge.At(cx, y)[3] == 255 && charge.At(cx + half, y)[3] == 255 &&
              Distance(charge.At(cx, y), charge.At(cx + half, y)) > 60) {
            px = cx;
            py = y;
          }
      ASSERT_GE(px, 0) << "the charge frames look alike";
      const uint8_t* shown = image.At(ChooserLayout.statusLevelX + S(2) + px, S(4) + py);
      // The frames lie side by side, each half the picture wide. Were half 20 and px 5, frame 1
      // would be read at x 25 and the other frame at x 5.
      EXPECT_LT(Distance(shown, charge.At(px + c.chargeFrame * half, py)),
                Distance(shown, charge.At(px + (1 - c.chargeFrame) * half, py)));
    }
  }
}

TEST_F(ChooserChromeTest, TheOperatorNameIsKeptToItsLimitAndAPathLikeNameShowsAsText) {
  struct Case {
    const char* name;
    bool connections;
    const char* shown;
  };
  // The limit is 12 characters without connections and 9 with them. A longer name is cut to two
  // fewer than the limit plus three dots: 13 characters become 10 and the dots, and with
  // connections 10 become 7 and the dots.
  const Case cases[] = {
      {"TwelveChars!", false, "TwelveChars!"},
      {"ThirteenChars", false, "ThirteenCh..."},
      {"NineChars", true, "NineChars"},
      {"TenCharsXY", true, "TenChar..."},
      {"..\\..\\stbg", false, "..\\..\\stbg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone.device().CtlOk({"set-state", "operator", c.name});
    ChooserState.StatusIcons[4] = c.connections ? 7 : 0;
    ChooserState.DataLevel = 0;
    EXPECT_EQ(TextsRendered(BuildOperatorLine), std::vector<std::string>{c.shown});
    EXPECT_EQ(ChooserChrome.operatorX, S(22));
  }
  // Without an operator the fixed text is drawn instead, and the line starts at S(1), not at
  // S(22).
  phone.device().CtlOk({"set-state", "operator", "none"});
  EXPECT_EQ(TextsRendered(BuildOperatorLine), std::vector<std::string>{"No Service"});
  EXPECT_EQ(ChooserChrome.operatorX, S(1));
}

TEST_F(ChooserChromeTest, TheClockIsRenderedOnlyWhenItsMinuteChanges) {
  phone.device().CtlOk({"time", "set-local", "2026-12-24T18:30:10"});
  // The format has no seconds, so the text stays the same within a minute. The clock goes from
  // 18:30:10 to 18:30:30, where nothing is drawn, and then to 18:31:10, where the new text is.
  wcscpy(ChooserState.TimeFormat, u"H':'mm");
  EXPECT_EQ(TextsRendered(UpdateClockText), std::vector<std::string>{"18:30"});
  phone.device().CtlOk({"time", "advance", "20000"});
  EXPECT_TRUE(TextsRendered(UpdateClockText).empty());
  phone.device().CtlOk({"time", "advance", "40000"});
  EXPECT_EQ(TextsRendered(UpdateClockText), std::vector<std::string>{"18:31"});
}

// A surface of one colour, `width` wide and the screen's height.
Surface Filled(int32_t width, uint8_t value) {
  Surface surface{};
  CreateFilledSurface(&surface, &ChooserState.ChooserDisplay, width, ChooserState.ScreenHeight, value, 0, 0);
  // The caller owns the surface and hands it to DestroySurface while the display still exists,
  // which means before the fixture is torn down.
  return surface;
}

class ChooserSlides : public ChooserChromeTest {};

TEST_F(ChooserSlides, ASlideTakesEightFramesOrFourFastAndEndsWithTheEntererCentred) {
  const int32_t w = ChooserState.ScreenWidth;
  Surface black = Filled(w, 0);
  Surface white = Filled(w - 6, 0xFF);  // not a multiple of the steps: centred at x 3
  ChooserState.StatusBarShown = 0;
  ChooserState.BottomBarShown = 0;
  ChooserChrome.statusFade = ChooserChrome.bottomFade = 0;
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    // Counted afresh in each round, as the slow slide's frames are already in the total when the
    // fast one starts.
    const int before = Frames();
    SlideScreens(&black, &white, 0, 0, 0, 0, kSlideLeft, false, kSlideFrameMs, fast);
    EXPECT_EQ(Frames() - before, fast ? 4 : 8);
    const testing_support::RgbImage image = Shot();
    const int y = ChooserState.ScreenHeight / 2;
    // The white screen is 6 pixels narrower than the display, so 3 black columns stay on each
    // side. On a width of 480 it covers x 3 to 476, and the four samples sit directly inside and
    // outside its two edges. The limits 16 and 240 leave room for the screen's colour rounding.
    EXPECT_LT(image.At(2, y)[1], 16);
    EXPECT_GT(image.At(3, y)[1], 240);
    EXPECT_GT(image.At(w - 4, y)[1], 240);
    EXPECT_LT(image.At(w - 3, y)[1], 16);
  }
  DestroySurface(&black);
  DestroySurface(&white);
}

TEST_F(ChooserSlides, TheSlideInDrawsFiveFramesAndTheBounceEndsCentred) {
  int before = Frames();
  SlideInChooser();
  EXPECT_EQ(Frames() - before, 5);
  ChooserState.StatusBarShown = 0;
  ChooserState.BottomBarShown = 0;
  ChooserChrome.statusFade = ChooserChrome.bottomFade = 0;
  const int32_t w = ChooserState.ScreenWidth;
  Surface picture = Filled(w / 2, 0xFF);
  // Puts the half-width white picture into the viewer's surface, where the bounce finds what it
  // has to move.
  CropSurface(&ChooserSkin.viewer[1], &picture, 0, 0, 0, 0, 0);
  before = Frames();
  BounceAtListEnd(1, kSlideRight);
  EXPECT_EQ(Frames() - before, 8);
  const testing_support::RgbImage image = Shot();
  const int y = ChooserState.ScreenHeight / 2;
  // Centred, the picture covers the middle half: x 120 to 359 on a width of 480. The samples lie 2
  // pixels to either side of each edge, at 118, 122, 358 and 362, so a bounce that ended off
  // centre by more than that would fail.
  EXPECT_LT(image.At(w / 4 - 2, y)[1], 16);
  EXPECT_GT(image.At(w / 4 + 2, y)[1], 240);
  EXPECT_GT(image.At(3 * w / 4 - 2, y)[1], 240);
  EXPECT_LT(image.At(3 * w / 4 + 2, y)[1], 16);
  DestroySurface(&picture);
}

}  // namespace
