// A turn of the phone while a start or a choose request is pending is ignored by the size
// message and taken when the start runs, so the first screen is laid out for the turned
// screen.
#include <gtest/gtest.h>

#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "chooser/window/screen_turn.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"

namespace {

TEST(PendingTurn, TheStartTakesTheAngleTheSizeMessageIgnored) {
  chooser_phone::ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.Parse(u"\\My Documents\\My Pictures");
  ChooserState.StartPending = 1;
  const int32_t portraitRows = GridSizes.visibleRows;
  phone.device().CtlOk({"rotate", "90"});
  OnChooserSize();
  EXPECT_EQ(ChooserState.CurrentAngle, 0);
  EXPECT_EQ(ChooserState.ScreenWidth, 480);
  StartOrShow();
  EXPECT_EQ(ChooserState.StartPending, 0);
  EXPECT_EQ(ChooserState.CurrentAngle, 1);
  EXPECT_EQ(ChooserState.ScreenWidth, 800);
  EXPECT_EQ(ChooserState.ScreenHeight, 480);
  EXPECT_EQ(GridSizes.columns, 800 / S(60));
  EXPECT_EQ(GridSizes.visibleRows, portraitRows);  // max(w, h) / row height - 2 either way
  EXPECT_EQ(GridSizes.leftThird, 800 / 3);
}

}  // namespace
