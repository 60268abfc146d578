// The curtains drawn with the wallpaper in one pass give the frame of the layers drawn one
// after the other: on phones upright and turned, with the top strip clear of the layers
// drawn before it and with the weather moved into its rows (where it is left to its turn),
// without the slider and with the centred top curtain.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/display.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_background.h"
#include "lockscreen/paint/paint_lock_screen.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/top_bar_layers.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

struct CurtainCase {
  const char* profile;
  int degrees;
  const char* change;  // "", "weather in the strip", "no slider", "centred top curtain"
  bool bottomInOnePass, topInOnePass;
};

std::vector<uint16_t> BackBuffer() {
  return {LockState.LockDisplay.backBuffer, LockState.LockDisplay.backBuffer + LockState.LockDisplay.pixelCount};
}

class CurtainsOnePass : public ::testing::TestWithParam<CurtainCase> {};

TEST_P(CurtainsOnePass, FrameIsTheLayersDrawnInTurn) {
  const CurtainCase& c = GetParam();
  lock_screen_phone::LockScreenPhone phone(c.profile, c.degrees);
  ASSERT_TRUE(phone.ok()) << phone.error();
  const LockSettingsValues settings = LockSettings;
  lock_frame_scene::LoadLockScene();
  const std::string change = c.change;
  if (change == "weather in the strip") ScreenLayout.weatherIconY = ScreenLayout.topBarY + 4;
  if (change == "no slider") LockSettings.NoSoftKey = 1;
  if (change == "centred top curtain") LockSettings.TopCurtain = 0;
  // The fades end first; each frame then starts from the same animation state.
  for (int i = 0; i < 8; ++i) DrawLockScreenFrame(32, 32);
  const LockAnimationValues animation = LockAnimation;
  UnreadCounter counters[kUnreadCounterCount];
  std::copy(Kept.UnreadCounters, Kept.UnreadCounters + kUnreadCounterCount, counters);

  const CurtainsDrawn drawn = DrawLockBackgroundUnderCurtains(32);
  EXPECT_EQ(drawn.bottom, c.bottomInOnePass);
  EXPECT_EQ(drawn.top, c.topInOnePass);
  PaintLockScreen(32, drawn);
  DrawTopCurtain(12);
  DrawTopBarCentre();
  const std::vector<uint16_t> onePass = BackBuffer();

  LockAnimation = animation;
  std::copy(counters, counters + kUnreadCounterCount, Kept.UnreadCounters);
  std::fill(LockState.LockDisplay.backBuffer, LockState.LockDisplay.backBuffer + LockState.LockDisplay.pixelCount,
            uint16_t{0x1234});
  DrawLockBackground(32);
  PaintLockScreen(32);
  DrawTopCurtain(12);
  DrawTopBarCentre();
  EXPECT_TRUE(onePass == BackBuffer());
  lock_frame_scene::ClearLockScene();
  LockSettings = settings;
}

INSTANTIATE_TEST_SUITE_P(Phones, CurtainsOnePass,
                         ::testing::Values(CurtainCase{"wvga", 0, "", true, true},
                                           CurtainCase{"wvga", 90, "", true, true},
                                           CurtainCase{"qvga", 0, "", true, true},
                                           CurtainCase{"wvga", 0, "weather in the strip", true, false},
                                           CurtainCase{"qvga", 0, "no slider", false, true},
                                           CurtainCase{"wvga", 0, "centred top curtain", true, false}));

}  // namespace
