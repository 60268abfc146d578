// The touch rules and the knob's motion on an in-process high-resolution phone (one unit is
// two pixels): taps against drags and long presses, the edges of the hit areas, the drag's
// speeds, the release test, the spring back, the key slide and the inertia's arithmetic.
#include <gtest/gtest.h>

#include "library/display.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/hit_areas.h"
#include "lockscreen/input/press_touch.h"
#include "lockscreen/input/slider_motion.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

// The wvga slider: rest 40, end 344, a 32-unit step of 64 pixels.
constexpr int32_t kRest = 40;
constexpr int32_t kEnd = 344;
constexpr int32_t kKnobWidth = 60;
constexpr int32_t kKnobHeight = 50;
constexpr int32_t kKnobY = 700;

class SliderMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(50000);
    ASSERT_TRUE(CreateFilledSurface(&SkinImages.arrows, &LockState.LockDisplay, 2 * kKnobWidth, kKnobHeight, 0, 1, 32));
    SkinImages.knobWidth = kKnobWidth;
    Slider.SliderRest = kRest;
    Slider.SliderEnd = kEnd;
    Slider.KnobX = kRest;
    ScreenLayout.knobY = kKnobY;
    ScreenLayout.sliderRowY = kKnobY;
    ScreenLayout.bottomAreaTop = kKnobY - kKnobHeight / 2;  // the tap area ends where the knob's begins
    LockState.ScreenState = Screen_Locked;
    Slider.KnobGrabbed = Slider.KeySlide = Slider.SliderDone = 0;
    Slider.DragSumDx = 0.0;
    Slider.DragSumDt = 0;
    LockSettings.SliderInertia = 1;
    for (UnreadCounter& c : Kept.UnreadCounters) c = UnreadCounter{};
  }
  void TearDown() override { platform::clock::UseRealClock(); }

  lock_screen_phone::LockScreenPhone phone{"wvga", 0};
};

TEST_F(SliderMotion, TapsDragsAndLongPresses) {
  struct Case {
    int32_t dx, dy;  // release point minus press point, pixels
    uint32_t ms;     // since the press
    bool tap, longPress;
  };
  // 20 units are 40 pixels here; a tap needs more than 50 ms, a long press more than 200.
  const Case cases[] = {
      {0, 0, 51, true, false},    {39, 0, 51, true, false},  {-39, 39, 120, true, false},
      {40, 0, 120, false, false}, {0, -40, 120, false, false}, {0, 0, 50, false, false},
      {0, 0, 200, true, false},   {0, 0, 201, true, true},   {45, 0, 500, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " after " << c.ms << " ms");
    Touch.TouchX = 200;
    Touch.TouchY = 300;
    WritePressRecord();
    platform::clock::Advance(c.ms);
    Touch.TouchX += c.dx;
    Touch.TouchY += c.dy;
    EXPECT_EQ(IsTap(), c.tap);
    EXPECT_EQ(IsLongPress(), c.longPress);
  }
}

TEST_F(SliderMotion, HitAreasHoldTheirLeftAndTopEdgesOnly) {
  EXPECT_TRUE(IsInArea(10, 20, 10, 20, 5, 5));
  EXPECT_TRUE(IsInArea(14, 24, 10, 20, 5, 5));
  EXPECT_FALSE(IsInArea(15, 22, 10, 20, 5, 5));
  EXPECT_FALSE(IsInArea(12, 25, 10, 20, 5, 5));
  EXPECT_FALSE(IsInArea(9, 22, 10, 20, 5, 5));
  EXPECT_FALSE(IsInArea(-2147483647 - 1, 0, 2147483600, 0, 100, 100));  // no wrap round

  // The knob's area: half a knob beside it on each side and half a knob above it.
  struct Case {
    int32_t x, y;
    bool grabs;
  };
  const int32_t left = kRest - kKnobWidth / 2, right = kRest + kKnobWidth + kKnobWidth / 2;
  const int32_t top = kKnobY - kKnobHeight / 2, bottom = kKnobY + kKnobHeight;
  const Case cases[] = {{left, top, true},          {right - 1, bottom - 1, true}, {left - 1, kKnobY, false},
                        {right, kKnobY, false},      {kRest, top - 1, false},       {kRest, bottom, false},
                        {kRest + 10, kKnobY + 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Slider.KnobGrabbed = 0;
    Touch.TouchX = c.x;
    Touch.TouchY = c.y;
    PressTouch();
    EXPECT_EQ(Slider.KnobGrabbed != 0, c.grabs);
  }
  // With the soft keys off there is no knob to hold.
  LockSettings.NoSoftKey = 1;
  Touch.TouchX = kRest + 10;
  Touch.TouchY = kKnobY + 10;
  PressTouch();
  EXPECT_EQ(Slider.KnobGrabbed, 0);
  LockSettings.NoSoftKey = 0;
}

TEST_F(SliderMotion, ThePadGridIsThreeByFourKeysWithoutItsRightAndBottomBorders) {
  ASSERT_TRUE(CreateFilledSurface(&Panels.PinKeyPicture, &LockState.LockDisplay, 60, 40, 0, 0, 0));
  ScreenLayout.PadBottomRowY = 700;  // the bottom row; the grid spans 150..329 x 580..739
  struct Case {
    int32_t x, y;
    int key;
  };
  const Case cases[] = {{150, 580, 9}, {209, 619, 9}, {210, 620, 7}, {329, 739, 2}, {150, 700, 0},
                        {149, 600, -1}, {330, 600, -1}, {200, 740, -1}, {200, 579, -1}, {270, 660, 5}};
  for (const Case& c : cases) EXPECT_EQ(PadKeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
  ReleaseSurface(&Panels.PinKeyPicture, true);
  Panels.PinKeyPicture = Surface{};
  EXPECT_EQ(PadKeyAt(200, 600), -1);  // no key picture, no grid
}

TEST_F(SliderMotion, CountersOfZeroTakeNoRoom) {
  ScreenLayout.firstCounterX = 450;
  ScreenLayout.counterRowY = 600;
  ScreenLayout.counterRowBottom = 640;
  SkinImages.noticeCellWidth = 30;
  LockSettings.LastIconIndex = 8;
  Kept.UnreadCounters[kCounterMissedCalls].count = 1;
  Kept.UnreadCounters[kCounterEmail].count = 3;
  int32_t l = 0, t = 0, w = 0, h = 0;
  ASSERT_TRUE(CounterIconArea(kCounterEmail, &l, &t, &w, &h));
  EXPECT_EQ(l, 450);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
  ASSERT_TRUE(CounterIconArea(kCounterMissedCalls, &l, &t, &w, &h));
  EXPECT_EQ(l, 450 - 36);  // the next shown one, 1.2 icons to the left
  EXPECT_FALSE(CounterIconArea(kCounterSms, &l, &t, &w, &h));
  // A touch-down on the icon holds it, and only it.
  Touch.TouchX = 414;
  Touch.TouchY = 600;
  PressTouch();
  EXPECT_EQ(Kept.UnreadCounters[kCounterMissedCalls].pressed, 1);
  EXPECT_EQ(Kept.UnreadCounters[kCounterEmail].pressed, 0);
}

TEST_F(SliderMotion, TheReleaseKeepsMomentumOnlyAfterAFastEnd) {
  struct Case {
    double speed, previousSpeed;
    uint32_t lastDt;
    uint32_t restBeforeLift;  // from the last move to the touch-up
    bool kept;
  };
  const Case cases[] = {{100, 100, 20, 0, true},    {59.9, 59.9, 20, 0, false}, {59.9, 60, 20, 0, true},
                        {60, 0, 20, 0, true},       {100, 100, 150, 0, true},   {100, 100, 151, 0, false},
                        {0, 0, 0, 0, false},        {100, 100, 20, 150, true},  {100, 100, 20, 151, false},
                        {100, 100, 20, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.previousSpeed << " " << c.lastDt << " "
                                    << c.restBeforeLift);
    Slider.MoveSpeed = c.speed;
    Slider.PrevMoveSpeed = c.previousSpeed;
    Slider.LastMoveDt = c.lastDt;
    Slider.LastMoveTick = static_cast<uint32_t>(GetMessageTime()) - c.restBeforeLift;
    Slider.DragSumDx = -100.0;
    Slider.DragSumDt = 80;
    TestSliderRelease();
    EXPECT_EQ(Slider.DragSumDx != 0.0 || Slider.DragSumDt != 0, c.kept);
  }
}

TEST_F(SliderMotion, InertiaSteps) {
  struct Case {
    BYTE inertia;
    double dx;
    uint32_t dt;
    int32_t knobBefore, knobAfter;
    double dxAfter;  // 0 with dtAfter 0: the fling is over
    uint32_t dtAfter;
  };
  const Case cases[] = {
      {1, -120.0, 100, 100, 220, -72.0, 100},   // 100 * -120 / 100 = -120: 120 pixels on to the right
      {10, -1.0, 1000, 100, 101, -0.6, 1000},   // 10 * 100 * -1 / 1000 = -1
      {1, -0.9, 100, 100, 100, 0.0, 0},         // truncated to 0: over
      {0, -300.0, 100, 100, 100, 0.0, 0},       // no inertia at all
      {1, 50.0, 100, 60, kRest, 30.0, 100},     // leftward: stops at the rest
      {3, -7.0, 30, 100, 170, -4.2, 30},        // 3 * 100 * -7 / 30 = -70
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.inertia) << " " << c.dx << "/" << c.dt);
    LockSettings.SliderInertia = c.inertia;
    Slider.KnobX = c.knobBefore;
    Slider.DragSumDx = c.dx;
    Slider.DragSumDt = c.dt;
    StepSliderInertia();
    EXPECT_EQ(Slider.KnobX, c.knobAfter);
    EXPECT_DOUBLE_EQ(Slider.DragSumDx, c.dxAfter);
    EXPECT_EQ(Slider.DragSumDt, c.dtAfter);
  }
  // A held knob does not run on.
  LockSettings.SliderInertia = 1;
  Slider.KnobGrabbed = 1;
  Slider.KnobX = 100;
  Slider.DragSumDx = -120.0;
  Slider.DragSumDt = 100;
  StepSliderInertia();
  EXPECT_EQ(Slider.KnobX, 100);
}

TEST_F(SliderMotion, MomentumLeftOverASecondScreenStopsWithoutUnlocking) {
  // The power-off screen closed over the PIN pad: the knob runs into the end there.
  LockState.ScreenState = Screen_PasswordPad;
  Slider.KnobX = 300;
  Slider.DragSumDx = -200.0;
  Slider.DragSumDt = 50;
  StepSliderInertia();
  EXPECT_EQ(Slider.SliderDone, 0);
  EXPECT_EQ(Slider.KnobX, 300);
  EXPECT_EQ(Slider.DragSumDx, 0.0);
  EXPECT_EQ(Slider.DragSumDt, 0u);
  // The key slide as well.
  Slider.KeySlide = 1;
  Slider.KnobX = kEnd - 10;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KeySlide, 0);
  EXPECT_EQ(Slider.SliderDone, 0);
}

TEST_F(SliderMotion, TheKnobSpringsBackAndTheKeySlideSteps) {
  ASSERT_EQ(Slider.SliderStep, 64);
  Slider.KnobX = kRest + 70;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, kRest + 6);
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, kRest);
  Slider.KnobX = kRest - 5;  // never left of the rest
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, kRest);
  // Momentum or a finger on the knob keep it where it is.
  Slider.KnobX = 200;
  Slider.DragSumDx = -3.0;
  Slider.DragSumDt = 20;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, 200);
  Slider.DragSumDx = 0.0;
  Slider.DragSumDt = 0;
  Slider.KnobGrabbed = 1;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, 200);
  Slider.KnobGrabbed = 0;
  // The key slide: one step a tick.
  Slider.KeySlide = 1;
  Slider.KnobX = kRest;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, kRest + 64);
  // A done slider does not move.
  Slider.SliderDone = 1;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, kRest + 64);
  SetSliderPosition(200);
  EXPECT_EQ(Slider.KnobX, kRest + 64);
}

TEST_F(SliderMotion, SetSliderPositionKeepsTheKnobOnItsTrack) {
  SetSliderPosition(kRest - 30);
  EXPECT_EQ(Slider.KnobX, kRest);
  SetSliderPosition(kEnd - 1);
  EXPECT_EQ(Slider.KnobX, kEnd - 1);
  EXPECT_EQ(Slider.SliderDone, 0);
}

// A window that turns its touch moves into knob drags, so that the moves carry their
// message times as the lock window's do.
LRESULT DragProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE) {
    Touch.TouchX = LOWORD(l);
    Touch.TouchY = HIWORD(l);
    if (msg == WM_LBUTTONDOWN) GrabKnob();
    else DragSliderKnob();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

TEST_F(SliderMotion, TheDragMeasuresEachMoveFromTheMessagesTimes) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DragProc;
  wc.lpszClassName = u"DragTest";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, u"DragTest", u"DragTest", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  const LPARAM y = static_cast<LPARAM>(kKnobY + 10) << 16;
  // Down on the knob, then two moves 20 ms apart, the second handled only after a long frame.
  PostMessageW(w, WM_LBUTTONDOWN, 1, y | (kRest + 30));
  platform::clock::Advance(20);
  PostMessageW(w, WM_MOUSEMOVE, 1, y | (kRest + 54));
  platform::clock::Advance(20);
  PostMessageW(w, WM_MOUSEMOVE, 1, y | (kRest + 78));
  platform::clock::Advance(300);
  platform::PumpPendingMessages();
  EXPECT_EQ(Slider.LastMoveDt, 20u);
  EXPECT_DOUBLE_EQ(Slider.MoveSpeed, 1200.0);
  EXPECT_DOUBLE_EQ(Slider.PrevMoveSpeed, 1200.0);
  EXPECT_DOUBLE_EQ(Slider.DragSumDx, -48.0);
  EXPECT_EQ(Slider.DragSumDt, 40u);
  EXPECT_EQ(Slider.KnobX, kRest + 78 - kKnobWidth / 2);
  // A move above the knob row does not move the knob.
  PostMessageW(w, WM_MOUSEMOVE, 1, (static_cast<LPARAM>(kKnobY - kKnobHeight - 1) << 16) | (kRest + 120));
  platform::PumpPendingMessages();
  EXPECT_EQ(Slider.KnobX, kRest + 78 - kKnobWidth / 2);
  // A new grab stops a knob that still runs on.
  PostMessageW(w, WM_LBUTTONDOWN, 1, y | (kRest + 60));
  platform::PumpPendingMessages();
  EXPECT_EQ(Slider.DragSumDx, 0.0);
  EXPECT_EQ(Slider.MoveSpeed, 0.0);
  DestroyWindow(w);
}

TEST_F(SliderMotion, WithoutAWatcherThePowerOffSliderClosesItsScreenAtOnce) {
  // Nobody can switch the phone off: the screen must not stay black.
  LockState.ScreenState = Screen_PowerOff;
  LockState.StateBeforePowerOff = Screen_Locked;
  Kept.PreviousForeground = LockState.LockWindow;
  Slider.KnobX = 300;
  Slider.DragSumDx = -80.0;
  Slider.DragSumDt = 40;
  SetSliderPosition(kEnd);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Slider.SliderDone, 0);
  EXPECT_EQ(Slider.KnobX, Slider.SliderRest);
  EXPECT_EQ(Slider.DragSumDx, 0.0);
  EXPECT_EQ(Slider.DragSumDt, 0u);
}

TEST_F(SliderMotion, TheCallersSliderAnswersAndIgnoresAtItsEnds) {
  LockState.ScreenState = Screen_IncomingCall;
  LockState.CallType = kCallIncomingLocked;
  LockSettings.Slide2Answer = 2;
  LockSettings.Slide2End = 1;
  Slider.SliderMiddle = 177;
  Touch.AnswerHeld = 0;
  ASSERT_TRUE(IsTwoWaySlider());
  // Released between the ends it returns to the middle, from either side.
  Slider.KnobX = 300;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, 236);
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, 177);
  Slider.KnobX = 150;
  StepSliderByTimer();
  EXPECT_EQ(Slider.KnobX, 177);
  // The left end (the rest or further left) answers.
  SetSliderPosition(kRest + 1);
  EXPECT_EQ(Slider.KnobX, kRest + 1);
  SetSliderPosition(kRest);
  EXPECT_EQ(Slider.SliderDone, 1);
  EXPECT_EQ(Slider.KnobX, kRest);
  EXPECT_EQ(Touch.AnswerHeld, 1);
  EXPECT_TRUE(KillTimer(LockState.LockWindow, kTimerAnswer));
  // The right end ignores.
  Slider.SliderDone = 0;
  Touch.AnswerHeld = 0;
  SetSliderPosition(kEnd + 20);
  EXPECT_EQ(Slider.SliderDone, 1);
  EXPECT_EQ(Slider.KnobX, kEnd);
  EXPECT_TRUE(KillTimer(LockState.LockWindow, kTimerIgnore));
  EXPECT_FALSE(KillTimer(LockState.LockWindow, kTimerAnswer));
  // The one-way slider answers at its end.
  LockSettings.Slide2End = 0;
  Slider.SliderDone = 0;
  SetSliderPosition(kEnd);
  EXPECT_EQ(Slider.SliderDone, 1);
  EXPECT_TRUE(KillTimer(LockState.LockWindow, kTimerAnswer));
  LockState.CallType = 0;
  LockSettings.Slide2Answer = 0;
  Touch.AnswerHeld = 0;
}

}  // namespace
