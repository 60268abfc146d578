// The kinetic scroll's rules, driven step by step: the fling decision at release, the fling
// ticks and their end, the bounce at either end, the arrow keys' steps and the sleep timer's
// wheels.
#include <gtest/gtest.h>

#include "platform/input/virtual_keys.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/touch/kinetic_scroll.h"
#include "settings/touch/time_wheels.h"
#include "settings/touch/touch_state.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"

namespace {

constexpr int32_t kScreenHeight = 800;
constexpr int32_t kEnd = -615;

class KineticScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    TouchState = TouchStateValues{};
    FrameState = FrameStateValues{};
    SettingsState.ScreenWidth = 480;
    SettingsState.ScreenHeight = kScreenHeight;
    SettingsState.UiState = State_Menu;
    SettingsState.ScrollOffset = 0;
    SettingsState.Leaving = 0;
    SettingsLayout.ScrollMin = kEnd;
    SettingsSkin.RowHeight = 81;
  }
  // Fling ticks until the fling ends (at most `limit`); how many ran.
  int TickUntilStill(int limit = 500) {
    int n = 0;
    while (n < limit && (FrameState.FlingY != 0.0 || TouchState.FlingT != 0)) {
      TouchTick();
      ++n;
    }
    return n;
  }
  void Release() {
    DecideFling();
    FrameState.Dragging = 0;
  }
};

TEST_F(KineticScroll, APullBeyondTheTopFliesBackAndStopsExactlyAtTheTop) {
  StartDrag(300);
  ScrollBy(-100);  // the finger pulled the list down by 100
  EXPECT_EQ(SettingsState.ScrollOffset, 100);
  Release();
  EXPECT_EQ(FrameState.FlingY, 100.0);
  EXPECT_EQ(TouchState.FlingT, kScreenHeight - 100);
  TickUntilStill();
  EXPECT_EQ(SettingsState.ScrollOffset, 0);
  EXPECT_EQ(TouchState.Overscrolled, 0);
}

TEST_F(KineticScroll, AnOvershootOfAWholeScreenStillFliesBackWithATimeBaseOfAtLeastOne) {
  StartDrag(300);
  ScrollBy(-kScreenHeight - 50);
  Release();
  EXPECT_EQ(TouchState.FlingT, 1);
  TickUntilStill();
  EXPECT_EQ(SettingsState.ScrollOffset, 0);
  // And below the end by more than a screen.
  StartDrag(300);
  ScrollBy(-kEnd + kScreenHeight + 10);
  Release();
  EXPECT_EQ(TouchState.FlingT, 1);
  TickUntilStill();
  EXPECT_EQ(SettingsState.ScrollOffset, kEnd);
}

TEST_F(KineticScroll, AFastFlingPastTheEndTurnsBackAndStopsExactlyAtTheEnd) {
  StartDrag(600);
  FrameState.FlingY = 400;  // gathered by a fast drag
  TouchState.FlingT = 100;
  TouchState.Speed = TouchState.PrevSpeed = 4000;
  TouchState.LastMoveInterval = 20;
  Release();
  ASSERT_EQ(FrameState.FlingY, 400.0);
  bool turned = false;
  for (int i = 0; i < 500 && (FrameState.FlingY != 0.0 || TouchState.FlingT != 0); ++i) {
    TouchTick();
    if (FrameState.FlingY < 0) turned = true;
    EXPECT_LE(SettingsState.ScrollOffset, 0);
  }
  EXPECT_TRUE(turned);
  EXPECT_EQ(SettingsState.ScrollOffset, kEnd);
}

TEST_F(KineticScroll, ASlowFingerOrARestBeforeTheLiftLeavesNoFling) {
  struct Case {
    double speed, prevSpeed;
    DWORD interval;
    bool flings;
  } cases[] = {
      {59.0, 59.0, 20, false},   // slow over both moves
      {0.0, 200.0, 0, true},     // the last two moves 0 ms apart: the one before was fast
      {0.0, 59.0, 0, false},
      {500.0, 500.0, 151, false},  // rested more than 150 ms
      {500.0, 10.0, 150, true},
  };
  for (const Case& c : cases) {
    SetUp();
    StartDrag(500);
    FrameState.FlingY = 50;
    TouchState.FlingT = 200;
    TouchState.Speed = c.speed;
    TouchState.PrevSpeed = c.prevSpeed;
    TouchState.LastMoveInterval = c.interval;
    Release();
    EXPECT_EQ(FrameState.FlingY != 0.0, c.flings) << c.speed << " " << c.prevSpeed << " " << c.interval;
  }
}

TEST_F(KineticScroll, AFlingWhoseStepTruncatesToZeroStopsAtOnce) {
  FrameState.FlingY = 1.0;
  TouchState.FlingT = 200;  // 1 x 150 / 200 is below one pixel
  TouchState.Overscrolled = 1;
  TouchTick();
  EXPECT_EQ(FrameState.FlingY, 0.0);
  EXPECT_EQ(TouchState.FlingT, 0);
  EXPECT_EQ(TouchState.Overscrolled, 0);
  EXPECT_EQ(SettingsState.ScrollOffset, 0);
}

TEST_F(KineticScroll, AListThatFitsIgnoresDragsFlingsAndKeys) {
  SettingsLayout.ScrollMin = 0;
  StartDrag(300);
  ScrollBy(100);
  EXPECT_TRUE(OnScrollKeyDown(VK_DOWN));
  OnScrollKeyUp();
  TickUntilStill();
  EXPECT_EQ(SettingsState.ScrollOffset, 0);
}

TEST_F(KineticScroll, TheDownKeyMovesHalfARowAndFlingsOnByAQuarterMorePerTick) {
  EXPECT_TRUE(OnScrollKeyDown(VK_DOWN));
  EXPECT_EQ(SettingsState.ScrollOffset, -40);
  TouchTick();  // held: no fling
  EXPECT_EQ(SettingsState.ScrollOffset, -40);
  OnScrollKeyUp();
  EXPECT_EQ(TouchState.FlingT, 120);
  TouchTick();
  EXPECT_EQ(SettingsState.ScrollOffset, -40 - 50);  // trunc(1.25 x 40)
  TouchTick();
  EXPECT_EQ(SettingsState.ScrollOffset, -90 - 45);  // FlingY 36
  TickUntilStill();
  EXPECT_LE(SettingsState.ScrollOffset, -135);
  EXPECT_GE(SettingsState.ScrollOffset, kEnd);
  // Not on the password pad, nor while leaving, nor for other keys.
  SettingsState.UiState = State_Password;
  EXPECT_FALSE(OnScrollKeyDown(VK_DOWN));
  SettingsState.UiState = State_Menu;
  SettingsState.Leaving = 1;
  EXPECT_FALSE(OnScrollKeyDown(VK_UP));
  SettingsState.Leaving = 0;
  EXPECT_FALSE(OnScrollKeyDown(VK_LEFT));
}

TEST_F(KineticScroll, AKeyStepBeyondOneEndComesBackToThatEndNotTheOther) {
  // Up at the top: half a row beyond it, then back to the top.
  EXPECT_TRUE(OnScrollKeyDown(VK_UP));
  EXPECT_EQ(SettingsState.ScrollOffset, 40);
  OnScrollKeyUp();
  TickUntilStill();
  EXPECT_EQ(SettingsState.ScrollOffset, 0);
  // Down at the end: beyond it, then back to the end.
  SettingsState.ScrollOffset = kEnd;
  EXPECT_TRUE(OnScrollKeyDown(VK_DOWN));
  EXPECT_EQ(SettingsState.ScrollOffset, kEnd - 40);
  OnScrollKeyUp();
  TickUntilStill();
  EXPECT_EQ(SettingsState.ScrollOffset, kEnd);
}

class Wheels : public KineticScroll {
 protected:
  void SetUp() override {
    KineticScroll::SetUp();
    SettingsState.UiState = State_Timer;
    SpecialPages.HourWheelOffset = SpecialPages.MinuteWheelOffset = 0;
    SpecialPages.WheelRowHeight = 40;
    SpecialPages.WheelTop = 200;
    SpecialPages.WheelBottom = 500;
    SpecialPages.GlyphSlots[0].height = 20;  // the digit "0" of the wheels
  }
};

TEST_F(Wheels, AWheelReleasedBetweenRowsSettlesOnAWholeRow) {
  const struct {
    int32_t offset, rests;
  } cases[] = {{-10, 0}, {-30, -40}, {-41, -40}, {-75, -80}, {-2, 0}, {5, 0}, {-925, -920}};
  for (const auto& c : cases) {
    SpecialPages.HourWheelOffset = c.offset;
    for (int i = 0; i < 40; ++i) SnapHourWheel();
    EXPECT_EQ(SpecialPages.HourWheelOffset, c.rests) << c.offset;
    EXPECT_EQ(SpecialPages.HourWheelOffset % 40, 0);
  }
}

TEST_F(Wheels, AFastFlickStopsAtTheLastRowAndBouncesBackFromBeyond) {
  TouchState.PressX = 100;  // the hour wheel
  FrameState.FlingY = 2000;
  TouchState.FlingT = 100;
  bool beyond = false;
  for (int i = 0; i < 500 && (FrameState.FlingY != 0.0 || TouchState.FlingT != 0); ++i) {
    TouchTick();
    if (SpecialPages.HourWheelOffset < -23 * 40) beyond = true;
  }
  for (int i = 0; i < 40; ++i) TouchTick();  // the snap
  EXPECT_TRUE(beyond);
  EXPECT_EQ(SpecialPages.HourWheelOffset, -23 * 40);
  EXPECT_EQ(SelectedHour(), 23);
  EXPECT_EQ(SpecialPages.MinuteWheelOffset, 0);
}

TEST_F(Wheels, TheSelectedRowsStayWithinTheWheelsRowsBeyondTheirEnds) {
  const struct {
    int32_t hourOffset, minuteOffset, hour, minute;
  } cases[] = {
      {0, 0, 0, 0},          {-40, -80, 1, 2},        {-23 * 40, -59 * 40, 23, 59},
      {-25 * 40, -62 * 40, 23, 59},  // beyond the ends: kept at the last rows
      {30, 15, 0, 0},                // pulled above the first row
  };
  for (const auto& c : cases) {
    SpecialPages.HourWheelOffset = c.hourOffset;
    SpecialPages.MinuteWheelOffset = c.minuteOffset;
    EXPECT_EQ(SelectedHour(), c.hour) << c.hourOffset;
    EXPECT_EQ(SelectedMinute(), c.minute) << c.minuteOffset;
  }
}

TEST_F(Wheels, ANudgeKeepsAWheelWithinHalfARowBeyondItsEnds) {
  NudgeWheel(0, -100);
  EXPECT_EQ(SpecialPages.HourWheelOffset, 20);
  NudgeWheel(480, 5000);
  EXPECT_EQ(SpecialPages.MinuteWheelOffset, -59 * 40 - 20);
}

}  // namespace
