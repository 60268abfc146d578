// The caller screen's and the notification panels' painters on the in-process phone: golden
// screenshots of the caller screen (ringing and dialling out with a contact's picture, the
// thumbnail with the slider, the framed picture of a waiting call) and of each panel's frame
// on wvga, qvga and in landscape; the caller's background (black under a full-screen picture,
// the wallpaper at 20 without one); the top curtain under the thumbnail and over the
// full-screen picture; no curtain, button or slider at the bottom with NoSoftKey; the
// two-way knob's ignore look coming in towards the right end; the panel's fade in, its fade
// out and unload once the lock screen is back, and the offer over the desktop keeping its
// opacity.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "library/blit.h"
#include "library/display.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/call_screen.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/paint/wallpaper_layer.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/time/clock.h"
#include "tests/support/screen_golden.h"
#include "tests/support/lockscreen/call_panel_scene.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

using call_panel_scene::CallerScene;
using call_panel_scene::PanelKind;
using lock_screen_phone::LockScreenPhone;

const std::u16string kPictureFile = u"\\Program Files\\Kelo\\contacts\\ada.png";

struct Phone {
  const char* profile;
  int degrees;
};

// A phone with the lock screen's scene and a contact's picture (narrow and tall, so that the
// full-screen layout leaves black beside it).
class PainterTest : public ::testing::Test {
 protected:
  void Start(const Phone& p) {
    phone_ = std::make_unique<LockScreenPhone>(p.profile, p.degrees);
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    platform::clock::UseManualClock();
    picture_files::PngSpec spec;
    spec.width = 90;
    spec.height = 240;
    phone_->WriteInstallFile("contacts/ada.png", picture_files::MakePng(spec, [](int x, int y) {
                               return picture_files::Gradient(x, y, 90, 240);
                             }));
    lock_frame_scene::LoadLockScene();
    settings_ = LockSettings;
  }
  void TearDown() override {
    if (!phone_) return;
    call_panel_scene::ClearCallerScene();
    call_panel_scene::ClearPanelScene();
    lock_frame_scene::ClearLockScene();
    LockSettings = settings_;
    phone_.reset();
    platform::clock::UseRealClock();
  }
  std::string Shot(const std::string& name) {
    const std::string file = phone_->device().root() + "/" + name + ".png";
    phone_->device().CtlOk({"screenshot", file});
    return file;
  }
  testing_support::RgbImage Frame(const std::string& name) {
    testing_support::RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(Shot(name), &image));
    return image;
  }
  // The background layer alone at that opacity, as a frame.
  testing_support::RgbImage BackgroundFrame(uint8_t opacity) {
    BeginFrame(&LockState.LockDisplay);
    DrawWallpaperLayer(opacity);
    EndFrame(&LockState.LockDisplay);
    PresentFrame(&LockState.LockDisplay);
    return Frame("background");
  }

  std::unique_ptr<LockScreenPhone> phone_;
  LockSettingsValues settings_;
};

// A 16-bit pixel of a surface in 8-bit channels, as the screenshots widen them.
void Rgb565(uint16_t p, int rgb[3]) {
  rgb[0] = ((p >> 11) & 0x1F) << 3 | ((p >> 11) & 0x1F) >> 2;
  rgb[1] = ((p >> 5) & 0x3F) << 2 | ((p >> 5) & 0x3F) >> 4;
  rgb[2] = (p & 0x1F) << 3 | (p & 0x1F) >> 2;
}

bool Near(const uint8_t* seen, const int want[3], int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int{seen[c]} - want[c]) > tolerance) return false;
  return true;
}

bool Same(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// ---- golden screenshots ----

struct CallerGolden {
  Phone phone;
  const char* name;
  CallerScene scene;
};

std::string GoldenName(const Phone& p, const char* name) {
  return std::string(name) + "_" + p.profile + "_" + std::to_string(p.degrees) + ".png";
}
void PrintTo(const CallerGolden& c, std::ostream* os) { *os << GoldenName(c.phone, c.name); }

class CallScreenGolden : public PainterTest, public ::testing::WithParamInterface<CallerGolden> {};

TEST_P(CallScreenGolden, FrameMatchesTheGoldenScreenshot) {
  const CallerGolden& c = GetParam();
  Start(c.phone);
  call_panel_scene::LoadCallerScene(c.scene, kPictureFile);
  ASSERT_EQ(LockState.CallerHasPicture, 1);
  ASSERT_TRUE(RedrawScreen(32, 32));
  EXPECT_EQ(screen_golden::CompareScreenshot(Shot("caller"), screen_golden::kLockScreenGolden, GoldenName(c.phone, c.name)), "");
}

constexpr Phone kWvga{"wvga", 0}, kQvga{"qvga", 0}, kLandscape{"wvga", 90};
// CallType, CallerID, picture, Slide2Answer, Slide2End.
constexpr CallerScene kRinging{1, 1, true, 0, 0};
constexpr CallerScene kDialling{4, 1, true, 0, 0};
constexpr CallerScene kThumbnailSlider{1, 2, true, 2, 0};
constexpr CallerScene kFramedWaiting{3, 3, true, 0, 0};

INSTANTIATE_TEST_SUITE_P(Calls, CallScreenGolden,
                         ::testing::Values(CallerGolden{kWvga, "call_incoming", kRinging},
                                           CallerGolden{kQvga, "call_incoming", kRinging},
                                           CallerGolden{kLandscape, "call_incoming", kRinging},
                                           CallerGolden{kWvga, "call_outgoing", kDialling},
                                           CallerGolden{kQvga, "call_outgoing", kDialling},
                                           CallerGolden{kLandscape, "call_outgoing", kDialling},
                                           CallerGolden{kWvga, "call_thumbnail_slider", kThumbnailSlider},
                                           CallerGolden{kQvga, "call_framed_waiting", kFramedWaiting}),
                         [](const ::testing::TestParamInfo<CallerGolden>& info) {
                           const std::string n = GoldenName(info.param.phone, info.param.name);
                           return n.substr(0, n.size() - 4);
                         });

struct PanelGolden {
  Phone phone;
  const char* name;
  PanelKind kind;
};

void PrintTo(const PanelGolden& c, std::ostream* os) { *os << GoldenName(c.phone, c.name); }

class PanelGoldenTest : public PainterTest, public ::testing::WithParamInterface<PanelGolden> {};

TEST_P(PanelGoldenTest, FrameMatchesTheGoldenScreenshot) {
  const PanelGolden& c = GetParam();
  Start(c.phone);
  call_panel_scene::LoadPanelScene(c.kind);
  ASSERT_GT(Panels.PanelBox.width, 0);
  ASSERT_TRUE(RedrawScreen(32, 32));
  EXPECT_EQ(screen_golden::CompareScreenshot(Shot("panel"), screen_golden::kLockScreenGolden, GoldenName(c.phone, c.name)), "");
}

std::vector<PanelGolden> PanelCases() {
  const std::pair<const char*, PanelKind> kinds[] = {{"panel_reminder", PanelKind::Reminder},
                                                    {"panel_message", PanelKind::Message},
                                                    {"panel_tasks", PanelKind::Tasks},
                                                    {"panel_missed_calls", PanelKind::MissedCalls},
                                                    {"panel_busy_sms", PanelKind::BusySmsLocked}};
  std::vector<PanelGolden> cases;
  for (const Phone& p : {kWvga, kQvga, kLandscape})
    for (const auto& k : kinds) cases.push_back({p, k.first, k.second});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelGoldenTest, ::testing::ValuesIn(PanelCases()),
                         [](const ::testing::TestParamInfo<PanelGolden>& info) {
                           const std::string n = GoldenName(info.param.phone, info.param.name);
                           return n.substr(0, n.size() - 4);
                         });

// ---- the caller screen's rules ----

class CallScreenRules : public PainterTest {
 protected:
  void SetUp() override { Start(kQvga); }
  // A point beside the narrow picture, under the top curtain and above the bottom one.
  static int BesideX() { return 2; }
  static int BesideY() { return ScreenLayout.screenHeight / 2; }
};

TEST_F(CallScreenRules, AFullScreenPictureStandsOnBlackAndWithoutOneTheWallpaperIsDimmedTo20) {
  call_panel_scene::LoadCallerScene(kRinging, kPictureFile);
  ASSERT_GT(ScreenLayout.callerPictureX, BesideX());
  RedrawScreen(32, 32);
  const testing_support::RgbImage withPicture = Frame("with");
  const uint8_t black[3] = {0, 0, 0};
  EXPECT_TRUE(Same(withPicture.At(BesideX(), BesideY()), black));

  call_panel_scene::ClearCallerScene();
  call_panel_scene::LoadCallerScene({1, 1, false, 0, 0}, kPictureFile);
  RedrawScreen(32, 32);
  const testing_support::RgbImage without = Frame("without");
  const testing_support::RgbImage dimmed = BackgroundFrame(20);
  EXPECT_TRUE(Same(without.At(BesideX(), BesideY()), dimmed.At(BesideX(), BesideY())));
  EXPECT_FALSE(Same(without.At(BesideX(), BesideY()), black)) << "the scene's wallpaper is not black there";
}

// The picture's own pixel at a point of the top curtain's span: the thumbnail lies over the
// curtain, the full-screen picture under it.
TEST_F(CallScreenRules, TheTopCurtainLiesUnderTheThumbnailAndOverTheFullScreenPicture) {
  ASSERT_NE(LockSettings.TopCurtain, 0);
  ASSERT_GT(LockSettings.CurtainAlpha, 0);
  for (const CallerScene& scene : {kThumbnailSlider, kRinging}) {
    call_panel_scene::LoadCallerScene(scene, kPictureFile);
    const int x = ScreenLayout.callerPictureX + Panels.CallerPicture.width / 2;
    const int y = ScreenLayout.topBarY + Panels.CallerTopCurtain.height / 2;
    const int px = x - ScreenLayout.callerPictureX, py = y - ScreenLayout.callerPictureY;
    ASSERT_GE(py, 0);
    ASSERT_LT(py, Panels.CallerPicture.height);
    int own[3];
    Rgb565(Panels.CallerPicture.pixels[py * Panels.CallerPicture.width + px], own);
    RedrawScreen(32, 32);
    const testing_support::RgbImage shot = Frame("curtain");
    if (scene.callerId == 2)
      EXPECT_TRUE(Near(shot.At(x, y), own, 0)) << "the thumbnail is drawn over the curtain";
    else
      EXPECT_FALSE(Near(shot.At(x, y), own, 4)) << "the curtain is drawn over the picture";
    call_panel_scene::ClearCallerScene();
  }
}

TEST_F(CallScreenRules, WithNoSoftKeyNothingIsDrawnAtTheBottom) {
  LockSettings.NoSoftKey = 1;
  for (const CallerScene& scene : {CallerScene{1, 1, false, 0, 0}, CallerScene{4, 1, false, 0, 0},
                                   CallerScene{3, 1, false, 0, 0}}) {
    call_panel_scene::LoadCallerScene(scene, kPictureFile);
    RedrawScreen(32, 32);
    const testing_support::RgbImage shot = Frame("nosoftkey");
    const testing_support::RgbImage dimmed = BackgroundFrame(20);
    // From the raised curtain of a waiting call down to the screen's bottom: the wallpaper only.
    const int top = ScreenLayout.bottomAreaTop - ScalePixels(100);
    int differing = 0;
    for (int y = top; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) differing += Same(shot.At(x, y), dimmed.At(x, y)) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "call type " << int{scene.callType};
    call_panel_scene::ClearCallerScene();
  }
}

// The two-way knob is its answer look (the knob picture's right half) with its ignore look
// (the left half) over it at ((KnobX - SliderMiddle) x 32) / (SliderEnd - SliderMiddle): the
// frame equals the one-way knob's with the left half drawn over it at that weight.
TEST_F(CallScreenRules, TheTwoWayKnobTakesOnItsIgnoreLookTowardsTheRightEnd) {
  call_panel_scene::LoadCallerScene({1, 2, true, 2, 1}, kPictureFile);
  ASSERT_EQ(Slider.KnobX, Slider.SliderMiddle);
  const int32_t middle = Slider.SliderMiddle, travel = Slider.SliderEnd - Slider.SliderMiddle;
  const struct {
    int32_t knobX;
    int weight;  // 0: the answer look alone
  } cases[] = {{middle, 0}, {middle - 10, 0}, {middle + travel * 3 / 4, 24}, {middle + travel / 2, 16},
               {Slider.SliderEnd, 32}};
  Display* screen = &LockState.LockDisplay;
  for (const auto& c : cases) {
    Slider.KnobX = c.knobX;
    LockSettings.Slide2End = 1;
    LockAnimation.glintPosition = kGlintHidden;  // the slider's texts hidden in both frames
    RedrawScreen(32, 32);
    const testing_support::RgbImage twoWay = Frame("twoway");
    LockSettings.Slide2End = 0;
    LockAnimation.glintPosition = kGlintHidden;
    BeginFrame(screen);
    DrawCallScreen(32);
    if (c.weight > 0)
      BlitSurface(&SkinImages.arrows, screen, c.knobX, ScreenLayout.knobY, SourceRect{0, 0, SkinImages.knobWidth, 0},
                  BLEND_KEYED, static_cast<uint8_t>(c.weight));
    EndFrame(screen);
    PresentFrame(screen);
    const testing_support::RgbImage want = Frame("want");
    EXPECT_EQ(twoWay.rgb, want.rgb) << "knob at " << c.knobX << ", weight " << c.weight;
  }
  LockSettings.Slide2End = 1;
}

// ---- the panel's fade ----

class PanelFade : public PainterTest {
 protected:
  void SetUp() override { Start(kQvga); }
};

TEST_F(PanelFade, APanelFadesInWhileItsScreenLastsAndOutAndGoesOnceTheLockScreenIsBack) {
  call_panel_scene::LoadPanelScene(PanelKind::Reminder);
  Panels.PanelOpacity = 2;  // as the loaders leave it
  std::vector<int> drawn;
  for (int i = 0; i < 7; ++i) {
    drawn.push_back(Panels.PanelOpacity);
    RedrawScreen(32, 32);
  }
  EXPECT_EQ(drawn, (std::vector<int>{2, 8, 14, 20, 26, 32, 32}));
  EXPECT_EQ(LockState.SliderAction, Action_Reminders);

  // Closed by a time-out: the lock screen is the screen again, the panel fades out in six
  // frames and is unloaded after the sixth, and the slider only unlocks again.
  LockState.ScreenState = Screen_Locked;
  drawn.clear();
  for (int i = 0; i < 6; ++i) {
    drawn.push_back(Panels.PanelOpacity);
    RedrawScreen(32, 32);
  }
  EXPECT_EQ(drawn, (std::vector<int>{32, 26, 20, 14, 8, 2}));
  EXPECT_EQ(Panels.PanelOpacity, 0);
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  // Gone: the next frame is the lock screen alone.
  RedrawScreen(32, 32);
  const testing_support::RgbImage after = Frame("after");
  const int x = ScreenLayout.noticePanelX + Panels.PanelBox.width / 2;
  const int y = ScreenLayout.noticePanelY + Panels.PanelBox.height / 2;
  call_panel_scene::ClearPanelScene();
  RedrawScreen(32, 32);
  EXPECT_TRUE(Same(after.At(x, y), Frame("lock").At(x, y)));
}

TEST_F(PanelFade, TheOfferOverTheDesktopKeepsTheOpacityItsLoaderGaveIt) {
  call_panel_scene::LoadPanelScene(PanelKind::BusySmsLocked);
  LockState.ScreenState = Screen_BusySmsDesktop;
  Panels.PanelOpacity = 20;
  for (int i = 0; i < 3; ++i) RedrawScreen(32, 32);
  EXPECT_EQ(Panels.PanelOpacity, 20);
}

TEST_F(PanelFade, APanelIsDrawnNoStrongerThanTheFramesForeground) {
  call_panel_scene::LoadPanelScene(PanelKind::Tasks);
  const int x = ScreenLayout.noticePanelX + Panels.PanelBox.width / 2;
  const int y = ScreenLayout.noticePanelY + Panels.PanelBox.height - 2;
  RedrawScreen(32, 32);
  const testing_support::RgbImage full = Frame("full");
  // A frame at foreground 0 draws no panel at all, whatever its own opacity.
  Panels.PanelOpacity = 32;
  RedrawScreen(0, 32);
  const testing_support::RgbImage none = Frame("none");
  call_panel_scene::ClearPanelScene();
  RedrawScreen(0, 32);
  EXPECT_TRUE(Same(none.At(x, y), Frame("bare").At(x, y)));
  EXPECT_FALSE(Same(full.At(x, y), none.At(x, y)));
}

}  // namespace
