// The lock screen's frame on the in-process phone: golden screenshots on the phones of the
// test matrix with each halo and curtain setting; a redraw request drawing nothing until the
// next tick of the 66 ms timer, and the timer stopping once nothing moves; the caption glint
// sweeping over its frames on that timer, stopping while the knob is held or away from its
// rest and after its five passes; the caption fading with the knob; the glint frames' bands,
// the unlock and view captions and an empty caption; the counters fading out and giving their
// room back; the charging gauge; the last-call line's fade and release; the about and owner
// lines; the weather text's halo; the clock's fade.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/display.h"
#include "library/pixel_format.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/battery_screen.h"
#include "lockscreen/paint/last_call_line.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/paint/weather_text.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/battery_images.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/lock_window.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/screen_golden.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

using lock_screen_phone::LockScreenPhone;
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

// ---- golden screenshots ----

struct GoldenCase {
  const char* profile;
  int degrees;
  int textShadow;    // -1: not written (the default, off)
  int curtainAlpha;  // -1: not written (the default, 15)
};

std::string GoldenName(const GoldenCase& c) {
  return std::string("lock_") + c.profile + "_" + std::to_string(c.degrees) + "_shadow" +
         (c.textShadow < 0 ? "default" : std::to_string(c.textShadow)) + "_curtain" +
         (c.curtainAlpha < 0 ? "default" : std::to_string(c.curtainAlpha)) + ".png";
}

class LockScreenGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LockScreenGolden, FrameMatchesTheGoldenScreenshot) {
  const GoldenCase& c = GetParam();
  LockScreenPhone phone(c.profile, c.degrees);
  ASSERT_TRUE(phone.ok()) << phone.error();
  auto setByte = [&](const char* name, int value) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", value);
    phone.device().CtlOk({"reg", "set", kKey, name, "binary", hex});
  };
  if (c.textShadow >= 0) setByte("TextShadow", c.textShadow);
  if (c.curtainAlpha >= 0) setByte("CurtainAlpha", c.curtainAlpha);
  ReadSettings();
  lock_frame_scene::LoadLockScene();
  ASSERT_TRUE(RedrawScreen(32, 32));
  const std::string shot = phone.device().root() + "/frame.png";
  phone.device().CtlOk({"screenshot", shot});
  EXPECT_EQ(screen_golden::CompareScreenshot(shot, screen_golden::kLockScreenGolden, GoldenName(c)), "");
  lock_frame_scene::ClearLockScene();
}

// Each phone with each halo and each curtain opacity.
INSTANTIATE_TEST_SUITE_P(Phones, LockScreenGolden,
                         ::testing::Values(GoldenCase{"wvga", 0, 0, -1}, GoldenCase{"wvga", 0, 1, 0},
                                           GoldenCase{"wvga", 0, 2, 32}, GoldenCase{"wvga", 90, -1, -1},
                                           GoldenCase{"wvga", 90, 1, 32}, GoldenCase{"wvga", 90, 2, 0},
                                           GoldenCase{"qvga", 0, -1, 32}, GoldenCase{"qvga", 0, 1, -1},
                                           GoldenCase{"qvga", 0, 2, 0}, GoldenCase{"qvga", 90, 0, 0},
                                           GoldenCase{"qvga", 90, 1, -1}, GoldenCase{"qvga", 90, 2, 32}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string name = GoldenName(info.param);
                           name = name.substr(0, name.size() - 4);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// ---- the frame on the redraw timer ----

// The lock screen on a qvga phone, with the lock window's procedure behind its window so
// that the window timers reach their rows, on the manual clock.
class LockFrame : public ::testing::Test {
 protected:
  // One phone and one window for the suite: each test loads the scene anew.
  static void SetUpTestSuite() {
    phone_ = new LockScreenPhone("qvga", 0);
    if (!phone_->ok()) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = LockWndProc;
    wc.lpszClassName = u"LockFrameTest";
    RegisterClassW(&wc);
    phoneWindow_ = LockState.LockWindow;
    window_ = CreateWindowExW(0, u"LockFrameTest", u"Kelo", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  static void TearDownTestSuite() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    LockState.LockWindow = phoneWindow_;
    delete phone_;
    phone_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    ASSERT_NE(window_, nullptr);
    LockState.LockWindow = window_;
    platform::clock::UseManualClock();
    settings_ = LockSettings;
    lock_frame_scene::LoadLockScene();
  }
  void TearDown() override {
    KillAllTimer(0);
    lock_frame_scene::ClearLockScene();
    LockState.ScreenState = Screen_Locked;
    LockState.RelockAfterCall = 0;
    LockState.LockActive = 0;
    LockSettings = settings_;
    FreeBatteryImages();
    Panels.ChargingPictureShown = 0;
    Panels.BatteryPowerState = 0;
    Kept.BatteryPercent = 0;
    Panels.LastCallLineShown = 0;
  }

  uint16_t Pixel(int32_t x, int32_t y) const {
    return *reinterpret_cast<const uint16_t*>(LockState.LockDisplay.origin + x * LockState.LockDisplay.logicalXStep +
                                              y * LockState.LockDisplay.logicalYStep);
  }
  std::vector<uint16_t> Region(int32_t x, int32_t y, int32_t w, int32_t h) const {
    std::vector<uint16_t> out;
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i) out.push_back(Pixel(i, j));
    return out;
  }
  std::vector<uint16_t> BackBuffer() const {
    return std::vector<uint16_t>(LockState.LockDisplay.backBuffer,
                                 LockState.LockDisplay.backBuffer + LockState.LockDisplay.pixelCount);
  }
  // The green level (0 to 63) of a pixel: how bright the white glint makes it.
  static int Green(uint16_t p) { return (p >> 5) & 0x3F; }
  // The caption's brightest column and its green level, or -1 when no pixel is brighter than
  // the grey caption can be.
  std::pair<int, int> BrightestCaptionColumn() const {
    const ScreenLayoutValues& l = ScreenLayout;
    int best = -1, level = 0;
    for (int32_t x = 0; x < Panels.UnlockCaption.width; ++x)
      for (int32_t y = 0; y < Panels.UnlockCaption.height; ++y) {
        int g = Green(Pixel(l.captionX + x, l.captionY + y));
        if (g > level) level = g, best = x;
      }
    // The grey caption at opacity 20 over the track stays far below the white glint.
    return level > 44 ? std::make_pair(best, level) : std::make_pair(-1, level);
  }
  void Tick() { platform::RunFor(kScreenTimerMs); }

  static inline LockScreenPhone* phone_ = nullptr;
  static inline HWND phoneWindow_ = nullptr;
  static inline HWND window_ = nullptr;
  LockSettingsValues settings_{};
};

TEST_F(LockFrame, ARedrawRequestDrawsNothingUntilTheNextTickOfTheRedrawTimer) {
  FillBackBuffer(&LockState.LockDisplay, 0x55);
  const std::vector<uint16_t> marked = BackBuffer();
  RequestRedraw(1);  // no repaint asked: nothing is marked
  EXPECT_EQ(LockState.RedrawPending, 0);
  platform::RunFor(200);
  EXPECT_EQ(BackBuffer(), marked);

  RequestRedraw(0);
  EXPECT_EQ(LockState.RedrawPending, 1);
  platform::RunFor(kScreenTimerMs - 1);
  EXPECT_EQ(BackBuffer(), marked) << "drawn before the timer's tick";
  RequestRedraw(0);  // pending already: the timer is not restarted
  platform::RunFor(1);
  EXPECT_NE(BackBuffer(), marked);
  // The lock screen always has something moving (the battery fade counts): the timer goes
  // on with the redraw marked.
  EXPECT_EQ(LockState.RedrawPending, 1);
  const int32_t before = LockAnimation.glintPosition;
  Tick();
  EXPECT_EQ(LockAnimation.glintPosition, before + kGlintStep);
}

TEST_F(LockFrame, NothingIsDrawnWhileTheLockWaitsForTheEndOfACallAndUnknownStatesPresentAsTheyAre) {
  FillBackBuffer(&LockState.LockDisplay, 0x55);
  const std::vector<uint16_t> marked = BackBuffer();
  LockState.RelockAfterCall = 1;
  EXPECT_FALSE(RedrawScreen(32, 32));
  EXPECT_EQ(BackBuffer(), marked);
  LockState.RelockAfterCall = 0;
  LockState.ScreenState = 5;
  EXPECT_TRUE(RedrawScreen(32, 32));  // begun, ended and presented unchanged
  EXPECT_EQ(BackBuffer(), marked);
  LockState.ScreenState = Screen_Locked;
  EXPECT_TRUE(RedrawScreen(32, 32));
  EXPECT_NE(BackBuffer(), marked);
}

TEST_F(LockFrame, TheGlintSweepsTheCaptionFrameByFrameAndStopsWhileTheKnobIsHeld) {
  RequestRedraw(0);
  // Frame k of the glint is drawn on tick k + 1; the band moves to the right.
  std::vector<int> columns;
  for (int k = 0; k < kGlintFrameCount; ++k) {
    Tick();
    EXPECT_EQ(LockAnimation.glintPosition, ((k + 1) % kGlintFrameCount) * kGlintStep) << "tick " << k;
    columns.push_back(BrightestCaptionColumn().first);
  }
  EXPECT_EQ(columns[0], -1) << "frame 0 has no alpha plane and never shows";
  EXPECT_EQ(columns[1], -1) << "frame 1's band starts left of the caption";
  int seen = 0;
  for (size_t k = 2; k < columns.size(); ++k) {
    if (columns[k] < 0) continue;
    ++seen;
    for (size_t j = 2; j < k; ++j) {
      if (columns[j] >= 0) {
        EXPECT_GE(columns[k], columns[j]) << "frame " << k;
      }
    }
  }
  EXPECT_GE(seen, 15);
  // Frames whose band would start right of the caption's end stay empty.
  for (size_t k = 2; k < columns.size(); ++k) {
    const int32_t w = Panels.UnlockCaption.width;
    const int32_t band = std::min(ScalePixels(48), w);
    if ((static_cast<int32_t>(k - 1) * w) / 15 - band >= w) {
      EXPECT_EQ(columns[k], -1) << "frame " << k;
    }
  }
  EXPECT_EQ(LockAnimation.glintPassCounter, 2);

  // Held: the glint neither moves nor shows.
  for (int k = 0; k < 4; ++k) Tick();
  ASSERT_GT(BrightestCaptionColumn().first, -1);
  Slider.KnobGrabbed = 1;
  const int32_t held = LockAnimation.glintPosition;
  for (int k = 0; k < 5; ++k) {
    Tick();
    EXPECT_EQ(LockAnimation.glintPosition, held);
    EXPECT_EQ(BrightestCaptionColumn().first, -1);
  }
  // Released at rest it goes on from where it stood.
  Slider.KnobGrabbed = 0;
  Tick();
  EXPECT_EQ(LockAnimation.glintPosition, held + kGlintStep);
}

TEST_F(LockFrame, TheGlintRestsAwayFromTheRestAndEndsAfterFivePasses) {
  RequestRedraw(0);
  // The knob stays away from its rest: the slider is done, so it does not spring back.
  Slider.SliderDone = 1;
  Slider.KnobX = Slider.SliderRest + 2 * LayoutConstants.unit;
  for (int k = 0; k < 3; ++k) Tick();
  EXPECT_EQ(LockAnimation.glintPosition, 0);
  Slider.SliderDone = 0;
  Slider.KnobX = Slider.SliderRest;
  for (int k = 0; k < 5 * kGlintFrameCount; ++k) Tick();
  EXPECT_EQ(LockAnimation.glintPassCounter, 6);
  EXPECT_EQ(LockAnimation.glintPosition, 0);
  for (int k = 0; k < 3; ++k) Tick();
  EXPECT_EQ(LockAnimation.glintPosition, 0);
  // The lock screen still redraws: the timer only stops when nothing moves.
  EXPECT_EQ(LockState.RedrawPending, 1);
  // Activation lets it sweep again.
  LockAnimation.glintPassCounter = 1;
  Tick();
  EXPECT_EQ(LockAnimation.glintPosition, kGlintStep);
}

TEST_F(LockFrame, WithNothingMovingTheAnimationTickStopsTheRedrawTimer) {
  // Everything at rest: the glint's passes are over and every fade has ended. The battery
  // fade counts as moving whenever it is below 32, and it only stays at 32 while the
  // battery screen shows for good (ShowBattery 2) on battery power.
  LockAnimation.glintPassCounter = kGlintPasses + 1;
  LockSettings.ShowBattery = 2;
  LockAnimation.batteryAlpha = 32;
  LockAnimation.appointmentAlpha = 32;
  LockAnimation.aboutScrollOffset = -1e9;
  RequestRedraw(0);
  Tick();
  EXPECT_EQ(LockState.RedrawPending, 0);
  FillBackBuffer(&LockState.LockDisplay, 0x55);
  const std::vector<uint16_t> marked = BackBuffer();
  platform::RunFor(500);
  EXPECT_EQ(BackBuffer(), marked) << "the timer went on after it was stopped";
  // Anything moving again keeps it going: the knob away from its rest (held there: the
  // slider is done, so it does not spring back).
  Slider.SliderDone = 1;
  Slider.KnobX = Slider.SliderRest + LayoutConstants.unit;
  RequestRedraw(0);
  for (int k = 0; k < 3; ++k) Tick();
  EXPECT_EQ(LockState.RedrawPending, 1);
  Slider.SliderDone = 0;
}

TEST_F(LockFrame, TheCaptionFadesOverTheFirstSixteenUnitsOfTheKnobsTravel) {
  const int32_t unit = LayoutConstants.unit;
  struct Case {
    int32_t travel;  // in units
    int alpha;
  } cases[] = {{0, 32}, {1, 30}, {4, 24}, {15, 2}, {16, 0}, {17, 0}, {100, 0}};
  for (const Case& c : cases) {
    LockAnimation.glintPosition = 5 * kGlintStep;
    Slider.KnobX = Slider.SliderRest + c.travel * unit;
    CaptionAlphaFromKnob();
    EXPECT_EQ(LockAnimation.captionAlpha, c.alpha) << c.travel;
    // Past the fade the glint starts again from its first frame.
    EXPECT_EQ(LockAnimation.glintPosition, c.travel > 16 ? 0 : 5 * kGlintStep) << c.travel;
  }
}

TEST_F(LockFrame, ACounterDroppingToZeroFadesOutInFourFramesAndGivesItsRoomBack) {
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t cell = SkinImages.noticeCellWidth;
  const int32_t rows = SkinImages.notice.height;
  // The e-mail counter stands rightmost, the SMS counter 1.2 cells to its left; alone, the
  // SMS counter takes the rightmost place.
  RedrawScreen(32, 32);
  const std::vector<uint16_t> withEmail = Region(l.firstCounterX, l.counterRowY, cell, rows);
  Kept.UnreadCounters[kCounterEmail] = UnreadCounter{};
  RedrawScreen(32, 32);
  const std::vector<uint16_t> smsAlone = Region(l.firstCounterX, l.counterRowY, cell, rows);
  EXPECT_NE(withEmail, smsAlone);

  LockState.LockActive = 1;  // while the lock is held a counter of 0 fades out
  Kept.UnreadCounters[kCounterEmail].count = 0;
  Kept.UnreadCounters[kCounterEmail].highlight = 32;
  for (int frame = 1; frame <= 4; ++frame) {
    RedrawScreen(32, 32);
    EXPECT_EQ(Kept.UnreadCounters[kCounterEmail].highlight, 32 - 8 * frame);
  }
  RedrawScreen(32, 32);
  EXPECT_EQ(Region(l.firstCounterX, l.counterRowY, cell, rows), smsAlone) << "the SMS icon did not move right";
  LockState.LockActive = 0;
}

}  // namespace

namespace {

// ---- the slider caption and its glint frames ----

// The frames that carry a band, and the column at which frame 29's band starts to show.
TEST_F(LockFrame, CaptionGlintFramesCarryTheBandUntilItWouldStartPastTheCaption) {
  ASSERT_EQ(ScalePixels(48), 48);  // a normal screen: the band is 48 pixels, or the caption
  struct Case {
    int32_t width;
    int lastFrameWithBand;
  } cases[] = {{60, 27}, {40, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_TRUE(CreateFilledSurface(&Panels.CaptionGlint[0], &LockState.LockDisplay, c.width, 10, 0xFF, 0, 0));
    LockAnimation.glintPosition = 7 * kGlintStep;
    BuildCaptionGlint();
    EXPECT_EQ(LockAnimation.glintPosition, 0);
    EXPECT_EQ(Panels.CaptionGlint[0].alphaBytes, 0u) << "frame 0 stays without an alpha plane";
    for (int i = 1; i < kGlintFrameCount; ++i) {
      const Surface& f = Panels.CaptionGlint[i];
      if (i <= c.lastFrameWithBand) {
        EXPECT_EQ(f.width, c.width) << "frame " << i;
        EXPECT_GT(f.alphaBytes, 0u) << "frame " << i;
      } else {
        EXPECT_EQ(f.width, 0) << "frame " << i;
      }
    }
    // Frame 1's band starts a whole band left of the caption: nothing of it shows.
    const Surface& first = Panels.CaptionGlint[1];
    EXPECT_TRUE(std::all_of(first.alpha, first.alpha + first.alphaBytes, [](uint8_t a) { return a == 0; }));
  }
  // 40 pixels: frame 29's band starts at (28 x 40) / 15 - 40 = 34.
  const Surface& last = Panels.CaptionGlint[29];
  EXPECT_EQ(last.alpha[33], 0);
  EXPECT_GT(last.alpha[34], 0);
}

TEST_F(LockFrame, UnlockAndViewCaptionsSetTheSliderActionAndAnEmptyCaptionLeavesNothing) {
  SetViewCaption(Action_Tasks);
  EXPECT_EQ(LockState.SliderAction, Action_Tasks);
  EXPECT_EQ(LockAnimation.glintPassCounter, 1);
  const int32_t viewWidth = Panels.UnlockCaption.width;
  LockAnimation.glintPassCounter = 6;
  SetUnlockCaption();
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  EXPECT_EQ(LockAnimation.glintPassCounter, 1);
  EXPECT_GT(Panels.UnlockCaption.width, viewWidth);  // "slide to unlock" against "slide to view"
  // The caption stands centred on the track right of the knob.
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t kw = SkinImages.knobWidth;
  EXPECT_EQ(l.captionX, l.trackX + kw + (SkinImages.sliden.width - kw - Panels.UnlockCaption.width) / 2);

  // Without a caption the track is drawn bare.
  LockAnimation.glintPassCounter = 6;  // no glint sweep: the frames stay the same
  RenderSliderCaption(u"");
  EXPECT_EQ(Panels.UnlockCaption.width, 0);
  for (const Surface& f : Panels.CaptionGlint) EXPECT_EQ(f.width, 0);
  RedrawScreen(32, 32);
  const std::vector<uint16_t> bare = Region(l.trackX, l.sliderRowY, SkinImages.sliden.width, SkinImages.sliden.height);
  LockAnimation.glintPosition = kGlintHidden;  // what an animation does to hide the caption
  RedrawScreen(32, 32);
  EXPECT_EQ(Region(l.trackX, l.sliderRowY, SkinImages.sliden.width, SkinImages.sliden.height), bare);
}

// ---- the battery screen and the last-call line ----

// One frame of a layer: it is painted, then stepped.
void BatteryScreenFrame() {
  DrawBatteryScreen(32);
  StepBatteryScreen();
}
void LastCallLineFrame() {
  DrawLastCallLine(32);
  StepLastCallLine();
}

TEST_F(LockFrame, WhileChargingAtFifteenPercentTheGaugeFillsToFifteenPercentAgainAndAgain) {
  LoadBatteryImages();
  Panels.ChargingPictureShown = 1;
  Panels.BatteryPowerState = 1;
  Kept.BatteryPercent = 15;
  const int32_t piece = Panels.Battery2.width;
  ASSERT_GT(piece, 0);
  const double top = (15 * piece) / 100;
  double previous = LockAnimation.batteryFill;
  int restarts = 0;
  for (int frame = 0; frame < 200; ++frame) {
    BatteryScreenFrame();
    const double fill = LockAnimation.batteryFill;
    EXPECT_LE(fill, top);
    if (fill < previous) {
      EXPECT_EQ(fill, 0.0);
      ++restarts;
    } else {
      EXPECT_DOUBLE_EQ(fill, previous + 15 * LayoutConstants.unit / 50.0);
    }
    previous = fill;
  }
  EXPECT_GE(restarts, 2);
  EXPECT_EQ(LockAnimation.batteryAlpha, 32);
  // Unplugged: the picture fades out and, with ShowBattery 1, is freed once gone.
  Panels.ChargingPictureShown = 0;
  Panels.BatteryPowerState = 0;
  for (int frame = 0; frame < 4; ++frame) BatteryScreenFrame();
  EXPECT_EQ(LockAnimation.batteryAlpha, 0);
  EXPECT_FALSE(IsBatteryScreenShown());
  EXPECT_EQ(Panels.Battery2.width, 0);
}

TEST_F(LockFrame, TheLastCallLineStandsUntilItsTimerAndThenFadesOutAndIsReleased) {
  ASSERT_TRUE(CreateFilledSurface(&Panels.LastCallCallerSurface, &LockState.LockDisplay, 40, 10, 0x7F, 0, 0));
  ASSERT_TRUE(CreateFilledSurface(&Panels.LastCallTimeSurface, &LockState.LockDisplay, 20, 10, 0x7F, 0, 0));
  Panels.LastCallLineShown = 1;
  LockAnimation.lastCallAlpha = 32;
  LockAnimation.lastCallFadeStep = 0;
  for (int frame = 0; frame < 50; ++frame) LastCallLineFrame();
  EXPECT_EQ(LockAnimation.lastCallAlpha, 32);
  EXPECT_EQ(Panels.LastCallLineShown, 1);
  LockAnimation.lastCallFadeStep = 1;
  for (int frame = 0; frame < 32; ++frame) LastCallLineFrame();
  EXPECT_EQ(Panels.LastCallLineShown, 1);
  LastCallLineFrame();
  EXPECT_EQ(Panels.LastCallLineShown, 0);
  EXPECT_EQ(Panels.LastCallCallerSurface.width, 0);
  EXPECT_EQ(Panels.LastCallTimeSurface.width, 0);
  EXPECT_EQ(Panels.LastCallCallerSurface.pixels, nullptr) << "released with its buffers";
}

}  // namespace

namespace {

// ---- the about line and the owner line ----

TEST_F(LockFrame, TheAboutLineStandsThenScrollsOffOnceAndTheOwnerLineKeepsRightOfIt) {
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t aboutWidth = Panels.AboutLine.width;
  ASSERT_GT(aboutWidth, 0);
  // An owner line of white with a black key pixel at the right edge, its rows just above the
  // about line's so that the two can be told apart.
  LockSettings.ShowOwnerInfo = 1;
  ASSERT_TRUE(CreateFilledSurface(&Panels.OwnerLine, &LockState.LockDisplay, 120, 6, 0xFF, 0, 0));
  Panels.OwnerLine.pixels[0] = 0;
  ScreenLayout.ownerX = l.screenWidth - Panels.OwnerLine.width;
  ScreenLayout.ownerY = l.aboutLineY - 8;
  // The owner line's left edge as drawn: the first bright column of its middle row.
  auto ownerLeft = [&]() {
    const int32_t y = l.ownerY + 3;
    for (int32_t x = Slider.SliderRest + SkinImages.knobWidth; x < l.screenWidth; ++x)  // right of the knob
      if (Green(Pixel(x, y)) > 48) return x;
    return -1;
  };
  const int32_t afterAbout = aboutWidth + ScalePixels(10);
  ASSERT_GT(afterAbout, l.ownerX) << "the owner line must start left of the about line's end";
  int frames = 0, pushed = 0;
  double previous = LockAnimation.aboutScrollOffset;
  EXPECT_EQ(previous, 100.0);
  while (LockAnimation.aboutScrollOffset > -aboutWidth && frames < 2000) {
    platform::clock::Advance(kScreenTimerMs);
    RedrawScreen(32, 32);
    ++frames;
    // One unit a frame: frames come later than 60 ms apart.
    EXPECT_DOUBLE_EQ(LockAnimation.aboutScrollOffset, previous - LayoutConstants.unit);
    previous = LockAnimation.aboutScrollOffset;
    // The owner line is placed by the offset before this frame's scroll step.
    const double before = previous + LayoutConstants.unit;
    const int32_t expected = std::max(l.ownerX, static_cast<int32_t>(std::min(before, 0.0)) + afterAbout);
    if (frames % 25 == 0) {
      EXPECT_EQ(ownerLeft(), expected) << "frame " << frames;
      if (expected > l.ownerX) ++pushed;
    }
  }
  EXPECT_EQ(frames, 100 + aboutWidth);
  EXPECT_GE(pushed, 4) << "the owner line was not seen kept right of the about line";
  // Gone for good: the offset stays, and the owner line stands at the corner.
  platform::clock::Advance(kScreenTimerMs);
  RedrawScreen(32, 32);
  EXPECT_EQ(LockAnimation.aboutScrollOffset, previous);
  EXPECT_EQ(ownerLeft(), l.ownerX);
}

}  // namespace

namespace {

// ---- the weather text ----

TEST_F(LockFrame, TheWeatherTextTakesTheHaloOfTheTextShadowSetting) {
  const char16_t* text = u"21\u00B0/12\u00B0";
  LockSettings.TextShadow = 0;
  ASSERT_TRUE(DrawWeatherText(text));
  const int32_t w = WeatherStaging.Text.width, h = WeatherStaging.Text.height;
  ASSERT_GT(w, 0);
  EXPECT_EQ(WeatherStaging.Text.alphaBytes, 0u) << "plain text is drawn keyed on its black background";
  EXPECT_EQ(WeatherStaging.Text.pixels[0], 0);
  // The small font is 12 units: the normal halo's unit is 12 / 6 = 2, the glow's 12 / 12 = 1.
  struct Case {
    BYTE shadow;
    int32_t extraWidth, extraHeight;
  } cases[] = {{1, 3, 2}, {2, 4, 4}};
  for (const Case& c : cases) {
    LockSettings.TextShadow = c.shadow;
    ASSERT_TRUE(DrawWeatherText(text));
    EXPECT_EQ(WeatherStaging.Text.width, w + c.extraWidth) << int{c.shadow};
    EXPECT_EQ(WeatherStaging.Text.height, h + c.extraHeight) << int{c.shadow};
    EXPECT_GT(WeatherStaging.Text.alphaBytes, 0u) << int{c.shadow};
  }
}

}  // namespace

namespace {

// ---- the clock's fade ----

// A character picture that did not load takes no room: the clock draws as if the position
// were not there, its row centred over the pictures that are.
TEST_F(LockFrame, AMissingDigitPictureTakesNoRoomInTheClock) {
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t y = l.topBarY + ScalePixels(7);
  const int32_t h = ClockFace.height;
  ASSERT_GT(h, 0);
  // 12:34 with its colon's picture missing ...
  ReleaseSurface(&ClockFace.cells[2], true);
  ComputeLayout();
  RedrawScreen(32, 32);
  const std::vector<uint16_t> withGap = Region(0, y, l.screenWidth, h);
  // ... against 1234, the same pictures without the empty position.
  Surface three = ClockFace.cells[3], four = ClockFace.cells[4];
  ClockFace.cells[2] = three;
  ClockFace.cells[3] = four;
  ClockFace.cells[4] = Surface{};
  ClockFace.characterCount = 4;
  ComputeLayout();
  RedrawScreen(32, 32);
  EXPECT_EQ(Region(0, y, l.screenWidth, h), withGap);
}

TEST_F(LockFrame, TheClockFadesInByEightAFrame) {
  const ScreenLayoutValues& l = ScreenLayout;
  const Surface& first = ClockFace.cells[0];
  ASSERT_GT(first.width, 0);
  // The brightest green of the clock's first character cell as drawn.
  auto brightest = [&]() {
    int level = 0;
    const int32_t y = l.topBarY + ScalePixels(7);
    for (int32_t j = 0; j < first.height; ++j)
      for (int32_t i = 0; i < first.width; ++i) level = std::max(level, Green(Pixel(l.clockX + i, y + j)));
    return level;
  };
  RedrawScreen(32, 32);
  const int full = brightest();
  LockAnimation.clockAlpha = 0;  // as while the PIN pad slides out
  RedrawScreen(32, 32);
  EXPECT_LT(brightest(), full / 4) << "drawn at opacity 0";
  EXPECT_EQ(LockAnimation.clockAlpha, 8);
  int previous = brightest();
  for (int alpha = 16; alpha <= 32; alpha += 8) {
    RedrawScreen(32, 32);
    EXPECT_EQ(LockAnimation.clockAlpha, alpha);
    EXPECT_GT(brightest(), previous);
    previous = brightest();
  }
  RedrawScreen(32, 32);
  EXPECT_EQ(LockAnimation.clockAlpha, 32);
  EXPECT_EQ(brightest(), full);
  // A lower foreground opacity dims the clock with everything else.
  RedrawScreen(8, 32);
  EXPECT_LT(brightest(), full);
}

}  // namespace
