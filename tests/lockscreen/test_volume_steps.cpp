// The volume control's steps: up stops at 0xFFFF, down at 0 (an unsigned step past 0 is 0).
#include <gtest/gtest.h>

#include "lockscreen/volume/volume_levels.h"

namespace {

TEST(VolumeSteps, StayWithinTheLevels) {
  struct Row {
    DWORD current, step;
    bool up;
    DWORD expected;
  } rows[] = {
      {0xFFFF, kVolumeKeyStep, true, 0xFFFF},      // at the top, up does nothing more
      {0xF000, kVolumeKeyStep, true, 0xFFFF},      // a step past the top stops there
      {0x8000, kVolumeKeyStep, true, 0xB333},      // a key's step is a fifth
      {0x8000, kVolumeSegment, true, 0x9111},      // a drag's step is a segment
      {0, kVolumeKeyStep, false, 0},               // at the bottom, down stays 0
      {0x1000, kVolumeKeyStep, false, 0},          // a key step from 0x1000 down gives 0
      {0xFFFF, kVolumeKeyStep, false, 0xCCCC},
      {kVolumeSegment, kVolumeSegment, false, 0},  // exactly to 0
  };
  for (const Row& r : rows) {
    const DWORD got = r.up ? StepUp(r.current, r.step) : StepDown(r.current, r.step);
    EXPECT_EQ(got, r.expected) << std::hex << r.current << (r.up ? " up " : " down ") << r.step;
  }
}

}  // namespace
