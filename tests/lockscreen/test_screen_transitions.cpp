// The screen transitions seen frame by frame: each slide of the lock screen is recorded by
// the phone (`frames start|stop|save`) and every recorded frame is compared with the lock
// screen drawn at the positions and opacities that frame must have (the top group and the
// bottom group moved by the slide's steps from the layout at rest, the layers and the
// picture at the frame's fade weights); the frames are paced at 50 ms on the clock with no
// wait after the pad slides' last frame; afterwards every moved value is back at rest, the
// slide-in ends on the resting lock screen, the pad's slide-out leaves the slider unlocking;
// a slide started on a suspended display draws all its frames and leaves it suspended; and
// nothing that was posted is handled inside a slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "library/display.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/screen_slides.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/png_read.h"

namespace {

using lock_screen_phone::LockScreenPhone;

enum class Slide { OutScreen, InScreen, InPad, OutPad };

struct SlideCase {
  const char* name;
  Slide slide;
  bool first;   // dim / fade (the one argument of the slides), dim for SlideOutScreen
  bool fast;    // SlideOutScreen only
  std::vector<int> fg;  // the layers' opacity, frame by frame
  std::vector<int> bg;  // the picture's
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

bool Leaves(Slide s) { return s == Slide::OutScreen || s == Slide::InPad; }
bool IsPadSlide(Slide s) { return s == Slide::InPad || s == Slide::OutPad; }

void RunSlide(const SlideCase& c) {
  switch (c.slide) {
    case Slide::OutScreen:
      SlideOutScreen(c.first, c.fast);
      break;
    case Slide::InScreen:
      SlideInScreen(c.first);
      break;
    case Slide::InPad:
      SlideInPad(c.first);
      break;
    case Slide::OutPad:
      SlideOutPad(c.first);
      break;
  }
}

// The values each slide moves.
struct Rows {
  int32_t* curtain[5];  // the top curtain's rows
  int32_t* text[3];     // the text rows under the clock
  int32_t* bottom[7];   // the bottom area
};
Rows RowsOf(ScreenLayoutValues& l) {
  return {{&l.topBarY, &l.appointmentsY, &l.musicButtonsY, &l.musicVolumeBarY, &l.musicVolumeKnobY},
          {&l.lastCallY, &l.dateY, &l.nextAlarmY},
          {&l.bottomAreaTop, &l.sliderRowY, &l.knobY, &l.counterRowY, &l.weatherIconY, &l.weatherTextY, &l.captionY}};
}

// The layout of frame k (from 1) of an n-frame slide, from the layout at rest: leaving, the
// top group goes up by max(curtain height / n, 30 units) a frame and each bottom value y down
// by (H - y) / n + 1; entering, the curtain rows come from -(curtain height) by (curtain
// height + y) / n, the text rows from -30 units by (30 units + y) / n and the bottom values
// from H by (H - y) / n.
ScreenLayoutValues FrameLayout(const ScreenLayoutValues& rest, bool leaves, int n, int k, int32_t curtain) {
  ScreenLayoutValues l = rest;
  ScreenLayoutValues r = rest;
  Rows at = RowsOf(l), from = RowsOf(r);
  const int32_t h = rest.screenHeight;
  const int32_t rise = ScalePixels(30);
  if (leaves) {
    const int32_t top = std::max(curtain / n, rise);
    for (int i = 0; i < 5; ++i) *at.curtain[i] = *from.curtain[i] - k * top;
    for (int i = 0; i < 3; ++i) *at.text[i] = *from.text[i] - k * top;
    for (int i = 0; i < 7; ++i) *at.bottom[i] = *from.bottom[i] + k * ((h - *from.bottom[i]) / n + 1);
  } else {
    for (int i = 0; i < 5; ++i) *at.curtain[i] = -curtain + k * ((curtain + *from.curtain[i]) / n);
    for (int i = 0; i < 3; ++i) *at.text[i] = -rise + k * ((rise + *from.text[i]) / n);
    for (int i = 0; i < 7; ++i) *at.bottom[i] = h - k * ((h - *from.bottom[i]) / n);
  }
  return l;
}

// The slide's table: the fades frame by frame as they must be.
const SlideCase kCases[] = {
    {"OutScreenDimmed", Slide::OutScreen, true, false, {25, 20, 15, 10, 5, 0}, {20, 15, 10, 5, 0, 0}},
    {"OutScreenDimmedFast", Slide::OutScreen, true, true, {24, 16, 8, 0}, {16, 8, 0, 0}},
    {"OutScreenPictureStays", Slide::OutScreen, false, false, {25, 20, 15, 10, 5, 0}, {32, 32, 32, 32, 32, 32}},
    {"OutScreenPictureStaysFast", Slide::OutScreen, false, true, {24, 16, 8, 0}, {32, 32, 32, 32}},
    {"InScreenFaded", Slide::InScreen, true, false, {4, 8, 12, 16, 20, 24, 28}, {4, 8, 12, 16, 20, 24, 28}},
    {"InScreenPictureStands", Slide::InScreen, false, false, {4, 8, 12, 16, 20, 24, 28}, {32, 32, 32, 32, 32, 32, 32}},
    {"InPadDimmed", Slide::InPad, true, false, {28, 24, 20, 16, 12, 8, 4, 0}, {28, 24, 20, 16, 12, 8, 4, 0}},
    {"InPadPictureStays", Slide::InPad, false, false, {28, 24, 20, 16, 12, 8, 4, 0}, {32, 32, 32, 32, 32, 32, 32, 32}},
    {"OutPadFaded", Slide::OutPad, true, false, {4, 8, 12, 16, 20, 24, 28, 32}, {4, 8, 12, 16, 20, 24, 28, 32}},
    {"OutPadPictureStands", Slide::OutPad, false, false, {4, 8, 12, 16, 20, 24, 28, 32}, {32, 32, 32, 32, 32, 32, 32, 32}},
};

// What the lock screen's steps move between frames, to start the reference drawing from the
// same values as the slide.
struct AnimationState {
  LockAnimationValues animation;
  KeptValues kept;
  SliderStateValues slider;
  void Save() {
    animation = LockAnimation;
    kept = Kept;
    slider = Slider;
  }
  void Restore() const {
    LockAnimation = animation;
    Kept = kept;
    Slider = slider;
  }
};

// The layout values the slides move and the ones around them, for "back at rest".
std::vector<int32_t> Resting(const ScreenLayoutValues& l) {
  return {l.topBarY,       l.dateY,       l.nextAlarmY,   l.appointmentsY, l.lastCallY,   l.musicButtonsY,
          l.musicVolumeBarY, l.musicVolumeKnobY, l.topAreaHeight, l.bottomAreaTop, l.counterRowY, l.sliderRowY,
          l.knobY,         l.captionY,    l.weatherIconY, l.weatherTextY,  l.PadBottomRowY, l.noticePanelY};
}

class ScreenTransitions : public ::testing::TestWithParam<SlideCase> {
 protected:
  void SetUp() override {
    phone_ = std::make_unique<LockScreenPhone>("qvga", 0);
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    platform::clock::UseManualClock();
    lock_frame_scene::LoadLockScene();
    LockState.ScreenState = Screen_Locked;
    ComputeLayout();  // the layout at rest as the slides restore it
    ComputeTopBarHeight();
    // The first frames end the scene's fades: what follows is the lock screen at rest.
    for (int i = 0; i < 8; ++i) RedrawScreen(32, 32);
  }
  void TearDown() override {
    lock_frame_scene::ClearLockScene();
    LockState.ScreenState = Screen_Locked;
    LockState.SliderAction = Action_Unlock;
    phone_.reset();
    platform::clock::UseRealClock();
  }
  testing_support::TestDevice& device() { return phone_->device(); }
  std::string Folder(const std::string& name) { return device().root() + "/" + name; }
  // The frames of a recording, saved and read back.
  std::vector<testing_support::RgbImage> Saved(const std::string& name) {
    const std::string folder = Folder(name);
    const int count = std::stoi(device().CtlOk({"frames", "save", folder}));
    std::vector<testing_support::RgbImage> frames(count);
    for (int i = 0; i < count; ++i) {
      char file[32];
      std::snprintf(file, sizeof file, "/frame-%03d.png", i + 1);
      EXPECT_TRUE(testing_support::ReadPng(folder + file, &frames[i])) << folder + file;
    }
    return frames;
  }
  static std::string Difference(const testing_support::RgbImage& seen, const testing_support::RgbImage& want) {
    if (seen.width != want.width || seen.height != want.height) return "the sizes differ";
    for (int y = 0; y < seen.height; ++y)
      for (int x = 0; x < seen.width; ++x)
        if (!std::equal(seen.At(x, y), seen.At(x, y) + 3, want.At(x, y)))
          return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }

  std::unique_ptr<LockScreenPhone> phone_;
};

TEST_P(ScreenTransitions, EachFrameShowsTheSlidesPositionsAndFadesAndTheScreenRestsAfter) {
  const SlideCase& c = GetParam();
  const int n = static_cast<int>(c.fg.size());
  const ScreenLayoutValues rest = ScreenLayout;
  const int32_t curtain = Panels.TopCurtainSurface.height;
  ASSERT_GT(curtain, 0) << "the scene has a top curtain";
  AnimationState before;
  before.Save();

  device().CtlOk({"frames", "start"});
  const DWORD start = GetTickCount();
  RunSlide(c);
  const DWORD took = GetTickCount() - start;
  device().CtlOk({"frames", "stop"});
  const std::vector<testing_support::RgbImage> seen = Saved("slide");

  // Paced at 50 ms a frame by the clock; the pad slides do not wait after their last frame.
  EXPECT_EQ(took, static_cast<DWORD>(50 * (IsPadSlide(c.slide) ? n - 1 : n)));
  // The slide-in draws the resting lock screen once more after its frames.
  const int extra = c.slide == Slide::InScreen ? 1 : 0;
  ASSERT_EQ(static_cast<int>(seen.size()), n + extra);
  // Every moved value is back at rest.
  EXPECT_EQ(Resting(ScreenLayout), Resting(rest));
  // The glint starts again from its first frame (the slide-in's last frame moved it one on).
  EXPECT_EQ(LockAnimation.glintPosition, c.slide == Slide::InScreen ? kGlintStep : 0);

  // The same frames drawn at the positions and opacities they must have, from the same
  // start, and recorded the same way.
  // The pad's slide-out ends by freeing the pad and reloading the clock from the clock
  // folder: the reference is drawn over the scene's own pictures again.
  if (c.slide == Slide::OutPad) lock_frame_scene::LoadLockScene();
  before.Restore();
  if (c.slide == Slide::OutPad) {
    // The pad's slide-out starts with the knob at rest, the caption and the clock hidden,
    // the glint at its first frame; the clock stays hidden until the pad has gone.
    Slider.KnobX = Slider.SliderRest;
    LockAnimation.captionAlpha = 0;
    LockAnimation.glintPosition = 0;
  }
  device().CtlOk({"frames", "start"});
  for (int k = 1; k <= n; ++k) {
    ScreenLayout = FrameLayout(rest, Leaves(c.slide), n, k, curtain);
    if (Leaves(c.slide)) LockAnimation.glintPosition = kGlintHidden;  // the caption hides while it leaves
    if (c.slide == Slide::InScreen) LockAnimation.glintPosition = 0;  // and shows while it comes in
    if (c.slide == Slide::OutPad) LockAnimation.clockAlpha = 0;
    RedrawScreen(static_cast<uint8_t>(c.fg[k - 1]), static_cast<uint8_t>(c.bg[k - 1]));
  }
  if (extra) {
    ScreenLayout = rest;
    LockAnimation.glintPosition = 0;
    RedrawScreen(32, 32);
  }
  device().CtlOk({"frames", "stop"});
  ScreenLayout = rest;
  const std::vector<testing_support::RgbImage> want = Saved("reference");
  ASSERT_EQ(want.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(Difference(seen[i], want[i]), "") << "frame " << i + 1;
  // The first, the middle and the last frame differ: the slide moves.
  EXPECT_NE(Difference(seen.front(), seen[n / 2]), "");
  EXPECT_NE(Difference(seen[n / 2], seen[n - 1]), "");
}

INSTANTIATE_TEST_SUITE_P(Slides, ScreenTransitions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

class ScreenTransitionRules : public ScreenTransitions {};

TEST_F(ScreenTransitionRules, ASlideOnASuspendedDisplayDrawsItsFramesAndLeavesItSuspended) {
  SuspendDisplay(&LockState.LockDisplay);
  device().CtlOk({"frames", "start"});
  SlideOutScreen(true, true);
  SlideOutPad(false);
  EXPECT_EQ(device().CtlOk({"frames", "stop"}), "12");
  EXPECT_NE(IsDisplaySuspended(&LockState.LockDisplay), 0);
  ResumeDisplay(&LockState.LockDisplay);
}

TEST_F(ScreenTransitionRules, ThePadsSlideOutLeavesTheSliderUnlocking) {
  LockState.SliderAction = Action_Reminders;
  Slider.SliderDone = 1;
  Slider.KnobX = Slider.SliderRest + 40;
  Slider.DragSumDx = -12.0;
  Slider.DragSumDt = 80;
  SlideOutPad(true);
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  EXPECT_EQ(Slider.SliderDone, 0);
  EXPECT_EQ(Slider.KnobX, Slider.SliderRest);
  EXPECT_EQ(Slider.DragSumDx, 0.0);
  EXPECT_EQ(Slider.DragSumDt, 0u);
  // The clock was hidden through the slide and fades in from there.
  EXPECT_EQ(LockAnimation.clockAlpha, 0);
}

TEST_F(ScreenTransitionRules, NothingPostedIsHandledInsideASlide) {
  HWND window = LockState.LockWindow;
  ASSERT_TRUE(PostMessageW(window, WM_APP + 7, 1, 2));
  SlideOutScreen(true, false);
  SlideInScreen(true);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, window, WM_APP + 7, WM_APP + 7, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
}

}  // namespace
