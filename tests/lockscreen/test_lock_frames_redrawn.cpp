// The lock screen at rest draws a frame again only where it differs from the last one (the
// caption's glint moves every frame), and that frame is the one the layers give drawn whole
// from the same animation state: on phones upright and turned, in both pixel formats.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/display.h"
#include "library/frame_recording.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/notification_panel.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

struct Phone {
  const char* profile;
  int degrees;
};

std::vector<uint16_t> BackBuffer() {
  const Display& d = LockState.LockDisplay;
  return {d.backBuffer, d.backBuffer + d.pixelCount};
}

class LockFramesRedrawn : public ::testing::TestWithParam<Phone> {};

TEST_P(LockFramesRedrawn, AFrameAtRestDrawsOnlyWhatChangedAndIsTheWholeFrame) {
  const Phone& p = GetParam();
  lock_screen_phone::LockScreenPhone phone(p.profile, p.degrees);
  ASSERT_TRUE(phone.ok()) << phone.error();
  lock_frame_scene::LoadLockScene();
  // The fades end first (their frames differ everywhere and pause the recording), and the
  // frames at rest are drawn in part again.
  const Display& d = LockState.LockDisplay;
  const FrameRecording& frames = LockState.LockFrames;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(RedrawScreen(32, 32));
  int frame = 0;
  for (; frame < 2 * int(kPausedFrames) && frames.drewWhole; ++frame) ASSERT_TRUE(RedrawScreen(32, 32));
  ASSERT_FALSE(frames.drewWhole) << "still drawn whole after " << frame << " frames at rest";
  for (int round = 0; round < 4; ++round) {
    // A frame drawn whole, so that the back buffer holds a recorded frame, then the one after.
    ForgetRecordedFrame(&LockState.LockFrames);
    ASSERT_TRUE(RedrawScreen(32, 32));
    EXPECT_TRUE(frames.drewWhole);
    const LockAnimationValues animation = LockAnimation;
    UnreadCounter counters[kUnreadCounterCount];
    std::copy(Kept.UnreadCounters, Kept.UnreadCounters + kUnreadCounterCount, counters);
    ASSERT_TRUE(RedrawScreen(32, 32));
    ASSERT_FALSE(frames.drewWhole) << "round " << round;
    ASSERT_FALSE(frames.redrawn.empty()) << "round " << round;
    uint64_t redrawn = 0;
    for (const LogicalRect& r : frames.redrawn) redrawn += uint64_t(r.width) * uint64_t(r.height);
    EXPECT_LT(redrawn * 4, d.pixelCount) << "round " << round;
    const std::vector<uint16_t> recorded = BackBuffer();

    // The same frame drawn at once over other pixels.
    LockAnimation = animation;
    std::copy(counters, counters + kUnreadCounterCount, Kept.UnreadCounters);
    std::fill(d.backBuffer, d.backBuffer + d.pixelCount, uint16_t{0x1234});
    DrawLockScreenFrame(32, 32);
    DrawNotificationPanel(32);
    EXPECT_TRUE(recorded == BackBuffer()) << "round " << round;
  }
  lock_frame_scene::ClearLockScene();
}

INSTANTIATE_TEST_SUITE_P(Phones, LockFramesRedrawn,
                         ::testing::Values(Phone{"qvga", 0}, Phone{"wvga", 90}, Phone{"wvga-555", 180},
                                           Phone{"vga", 270}, Phone{"wvga-landscape", 0}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           std::string name = info.param.profile;
                           name += "_" + std::to_string(info.param.degrees);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
