// The finger on the lists: the fling left by a quick drag and its stop, the spring-back from
// beyond an end (also when the list was pulled a whole screen height past it), and the
// scroll's limits.
#include <gtest/gtest.h>

#include <cmath>

#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "platform/time/clock.h"

namespace {

class DragTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::clock::UseManualClock();
    ChooserState = ChooserStateValues{};
    ChooserState.ScreenWidth = 480;
    ChooserState.ScreenHeight = 800;
    ChooserState.ChooserMode = FileList;
    ChooserState.FileFlow = 1;
    ChooserState.Scroll.limit = -1000;
    // The file list's rows reach down to the bottom bar.
    ChooserLayout.bottomBarTop = 750;
    ChooserLayout.bottomStripTop = 760;
  }
  void TearDown() override {
    ChooserState = ChooserStateValues{};
    ChooserLayout = ChooserLayoutValues{};
    platform::clock::UseRealClock();
  }
  // A drag from y0 by `step` pixels a move, every `ms` milliseconds, `moves` times.
  void Drag(int y0, int step, int ms, int moves) {
    OnChooserButtonDown(100, y0);
    int y = y0;
    for (int i = 0; i < moves; ++i) {
      platform::clock::Advance(ms);
      y += step;
      OnChooserMouseMove(100, y);
    }
  }
};

TEST_F(DragTrackingTest, AQuickDragFlingsOnAndTheStepShrinksToAStop) {
  ChooserState.Scroll.limit = -5000;
  Drag(600, -20, 20, 5);  // 1000 px/s upwards: the list scrolls down
  EXPECT_EQ(ChooserState.Scroll.position, -100);
  OnChooserButtonUp(100, 500);
  ASSERT_NE(ChooserState.Drag.accumulatedY, 0);
  int ticks = 0;
  int32_t last = ChooserState.Scroll.position;
  while (ChooserState.Drag.accumulatedY != 0 && ticks < 200) {
    FlingStep();
    EXPECT_LE(ChooserState.Scroll.position, last);
    last = ChooserState.Scroll.position;
    ++ticks;
  }
  EXPECT_LT(ChooserState.Scroll.position, -100);
  EXPECT_LT(ticks, 200);
}

TEST_F(DragTrackingTest, ASlowDragOrARestedFingerStopsAtOnce) {
  Drag(600, -1, 40, 5);  // 25 px/s
  OnChooserButtonUp(100, 595);
  EXPECT_EQ(ChooserState.Drag.accumulatedY, 0);
  Drag(600, -20, 20, 5);
  platform::clock::Advance(200);
  OnChooserMouseMove(100, 500);  // the last move came after a rest of 200 ms
  OnChooserButtonUp(100, 500);
  EXPECT_EQ(ChooserState.Drag.accumulatedY, 0);
}

TEST_F(DragTrackingTest, AListPulledPastItsTopSpringsBackToZero) {
  Drag(200, 20, 20, 5);  // pulled 100 px down past the top
  EXPECT_EQ(ChooserState.Scroll.position, 100);
  EXPECT_EQ(ChooserState.Overscroll, 1);
  OnChooserButtonUp(100, 300);
  EXPECT_EQ(ChooserState.Drag.accumulatedY, 100);
  EXPECT_EQ(ChooserState.Drag.accumulatedTimeY, 700);
  for (int i = 0; i < 200 && ChooserState.Drag.accumulatedY != 0; ++i) FlingStep();
  EXPECT_EQ(ChooserState.Scroll.position, 0);
  EXPECT_EQ(ChooserState.Overscroll, 0);
}

TEST_F(DragTrackingTest, ASpringBackFromAScreenHeightPastTheEndStaysFinite) {
  // Pulled exactly a screen height (and more) past either end: the spring-back's time is at
  // least 1 ms, so the steps stay finite and the list comes back.
  for (int past : {800, 900}) {
    ChooserState.Scroll.position = past;
    ChooserState.Overscroll = 1;
    ChooserState.PenDown = 1;
    OnChooserButtonUp(100, 100);
    EXPECT_GE(ChooserState.Drag.accumulatedTimeY, 1);
    for (int i = 0; i < 50 && ChooserState.Drag.accumulatedY != 0; ++i) FlingStep();
    EXPECT_EQ(ChooserState.Scroll.position, 0) << past;
    ChooserState.Scroll.position = -1000 - past;
    ChooserState.Overscroll = 1;
    ChooserState.PenDown = 1;
    OnChooserButtonUp(100, 100);
    EXPECT_GE(ChooserState.Drag.accumulatedTimeY, 1);
    for (int i = 0; i < 50 && ChooserState.Drag.accumulatedY != 0; ++i) FlingStep();
    EXPECT_EQ(ChooserState.Scroll.position, -1000) << past;
  }
}

TEST_F(DragTrackingTest, AListThatFitsNeverScrolls) {
  ChooserState.Scroll.limit = 0;
  Drag(600, -20, 20, 5);
  EXPECT_EQ(ChooserState.Scroll.position, 0);
}

}  // namespace
