// The power-off screen on an in-process 240 x 320 phone with a stand-in watcher: opening it
// tells the watcher, keeps the screen it came over, moves the slider to the top (row y 29
// once its top bar rests at 16) with the knob at rest (20) and its own knob picture, puts the
// cancel button 47 units above the bottom, and leaves the slider free in both directions of
// its animation; a press on Cancel holds the button; closing it gives the lock screen's
// slider back at the bottom.
#include <gtest/gtest.h>

#include <string>

#include "library/display.h"
#include "library/image_loading.h"
#include "lockscreen/input/press_touch.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/screens/power_off_screen.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/text_count.h"

namespace {

bool LoadGfx(Surface* s, const char16_t* name) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, name);
  return LoadSurface(s, &LockState.LockDisplay, path, SCALE_NATURAL, 0, 0, 0);
}

class PowerOffScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.device().CtlOk({"stub-window", "Pexo2", "Pexo2"});
    ASSERT_TRUE(LoadGfx(&SkinImages.arrows, u"arrows.png"));
    SkinImages.knobWidth = SkinImages.arrows.width / 2;
    ASSERT_TRUE(LoadGfx(&SkinImages.sliden, u"sliden.png"));
    ComputeLayout();
    ShowWindow(LockState.LockWindow, SW_SHOW);
    SetForegroundWindow(LockState.LockWindow);
    ResumeDisplay(&LockState.LockDisplay);
    LockState.ScreenState = Screen_Locked;
    LockState.LockActive = 1;
  }
  std::string Received() { return phone.device().CtlOk({"received", "Pexo2"}); }

  lock_screen_phone::LockScreenPhone phone{"qvga", 0};
};

TEST_F(PowerOffScreenTest, ItOpensWithTheSliderAtTheTopAndCancelAtTheBottom) {
  const int32_t lockKnobY = ScreenLayout.knobY;
  StartLoadShutDown();
  EXPECT_EQ(LockState.ScreenState, Screen_PowerOff);
  EXPECT_EQ(LockState.StateBeforePowerOff, Screen_Locked);
  EXPECT_EQ(Kept.PreviousForeground, LockState.LockWindow);
  EXPECT_EQ(testing_support::Count(Received(), "post 0x805F 0x0 0x0 from kelo.exe"), 1) << Received();
  EXPECT_EQ(ScreenLayout.sliderRowY, 29);
  EXPECT_EQ(ScreenLayout.topBarY, 16);
  EXPECT_EQ(PowerOffScreen.CancelButtonY, 273);
  EXPECT_EQ(Slider.KnobX, 20);
  EXPECT_EQ(Slider.SliderDone, 0);  // free again once the frames are over
  EXPECT_GT(PowerOffScreen.CancelHalfWidth, 0);
  EXPECT_EQ(SkinImages.knobWidth, SkinImages.arrows.width);  // arrowR.png is one cell
  EXPECT_LT(ScreenLayout.knobY, lockKnobY);

  // A press on Cancel holds it; the knob is not grabbed.
  Touch.TouchX = ScreenLayout.trackX + PowerOffScreen.CancelHalfWidth / 2;
  Touch.TouchY = PowerOffScreen.CancelButtonY + PowerOffScreen.CancelButton.height / 2;
  PressTouch();
  EXPECT_EQ(Touch.EndHeld, 1);
  EXPECT_EQ(Slider.KnobGrabbed, 0);
  EXPECT_TRUE(IsInPowerOffCancel(Touch.TouchX, Touch.TouchY));
  EXPECT_FALSE(IsInPowerOffCancel(ScreenLayout.trackX + PowerOffScreen.CancelHalfWidth, Touch.TouchY));

  ShutDown2Normal(0);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Slider.SliderDone, 0);
  EXPECT_EQ(ScreenLayout.sliderRowY, 320 - 47);
  EXPECT_EQ(SkinImages.knobWidth, SkinImages.arrows.width / 2);
  EXPECT_EQ(PowerOffScreen.CancelButton.width, 0);
  EXPECT_EQ(testing_support::Count(Received(), "post 0x805F 0x1 0x0 from kelo.exe"), 1) << Received();
}

}  // namespace
