// The lock screen's layout on the phones of the test matrix (normal and high resolution,
// portrait and landscape) with the default skin: the slider's rest, end and middle as
// computed, every drawn rectangle inside the screen, the slider clear of the about line;
// the turns between orientations; the cases that move rows (no soft keys, the power-off
// screen and the slider's row after it, a tall panel box); the top area's line steps, its curtain and the music bar;
// the caller screen's two layouts.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/image_loading.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

using lock_screen_phone::LockScreenPhone;

int32_t W(const Surface& s) { return GetSurfaceSize(&s).cx; }
int32_t H(const Surface& s) { return GetSurfaceSize(&s).cy; }

bool Load(Surface* s, const std::string& name) {
  std::u16string path = u"\\Program Files\\Kelo\\gfx\\" + platform::Utf8ToUtf16(name);
  return LoadSurface(s, &LockState.LockDisplay, path.c_str(), SCALE_NATURAL, 0, 0, 0);
}

void Text(Surface* s, int32_t units, const char16_t* text) {
  ASSERT_TRUE(
      RenderText(s, &LockState.LockDisplay, ScalePixels(units), 400, 0xFFFFFF, text, DT_SINGLELINE, 0, 0, 0, 0, 0, 0));
}

// A surface of exactly w x h (no alpha plane).
void Sized(Surface* s, int32_t w, int32_t h) {
  ASSERT_TRUE(CreateFilledSurface(s, &LockState.LockDisplay, w, h, 0, 0, 0));
}

// What start-up and the panels would have loaded and rendered: the skin, the digit clock at
// "12:34", the date and next-alarm lines, two appointments (one of them shown), the last
// call (not shown), the music title with its bar open, the charging picture, the panel box,
// the PIN keys, the volume control, a weather icon, the owner line.
void LoadEverything() {
  ASSERT_TRUE(Load(&SkinImages.topbar, "topbar.png"));
  ASSERT_TRUE(Load(&SkinImages.ppressed, "ppressed.png"));
  ASSERT_TRUE(Load(&SkinImages.notice, "notice.png"));
  SkinImages.noticeCellWidth = W(SkinImages.notice) / 9;
  ASSERT_TRUE(Load(&SkinImages.arrows, "arrows.png"));
  SkinImages.knobWidth = W(SkinImages.arrows) / 2;
  ASSERT_TRUE(Load(&SkinImages.sliden, "sliden.png"));

  ClockFace.type = Clock_Digits;
  const char* digits[] = {"1", "2", "C", "3", "4"};
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Load(&ClockFace.cells[i], std::string("clock\\") + digits[i] + ".png"));
  ClockFace.characterCount = 5;
  ClockFace.height = H(ClockFace.cells[0]);

  Text(&Panels.UnlockCaption, 19, u"slide to unlock");
  Text(&Panels.AnswerCaption, 19, u"slide to answer");
  Text(&Panels.DateSurface, 14, u"Saturday, 26 December");
  Text(&Panels.NextAlarmSurface, 14, u"7:00 in 9 hours");
  for (int i = 0; i < 2; ++i) {
    Text(&Panels.AppointmentTimeLines[i], 14, u"10:00-11:00");
    Text(&Panels.AppointmentSubjectLines[i], 14, u"Meeting");
  }
  LockSettings.AppointmentLines = 1;
  Text(&Panels.LastCallCallerSurface, 14, u"Anna");
  Text(&Panels.OwnerLine, 13, u"Owner: Anna (+49 30 1234)");
  LockSettings.ShowOwnerInfo = 1;

  ASSERT_TRUE(Load(&Panels.MusicPlay, "pplay.png"));
  ASSERT_TRUE(Load(&Panels.MusicForward, "pforward.png"));
  ASSERT_TRUE(Load(&Panels.MusicBackward, "pbackward.png"));
  ASSERT_TRUE(Load(&Panels.MusicVolumeOn, "pbaron.png"));
  ASSERT_TRUE(Load(&Panels.MusicVolumeKnob, "pbarbutton.png"));
  Panels.FenuTitleShown = 1;
  Panels.MusicBarOpen = 1;

  ASSERT_TRUE(Load(&Panels.BatteryMain, "battery1.png"));
  ASSERT_TRUE(Load(&Panels.Battery2, "battery2.png"));
  ASSERT_TRUE(Load(&Panels.Battery3, "battery3.png"));
  Panels.ChargingPictureShown = 1;
  ASSERT_TRUE(Load(&Panels.PanelBox, "ptbox.png"));
  ASSERT_TRUE(Load(&Panels.PinKeyPicture, "pwkey.png"));
  ASSERT_TRUE(Load(&Panels.VolumeBarPicture, "vcbar.png"));
  ASSERT_TRUE(Load(&Panels.VolumeButtonPicture, "vcbutton.png"));
  Text(&Panels.VolumeLabels[kVolumeLabelSystem], 14, u"System");
  Panels.VolumeSegmentHeight = H(Panels.VolumeBarPicture) / 4;
  Panels.VolumeHalfButtonWidth = W(Panels.VolumeButtonPicture) / 2;
  LockSettings.VolumeControl = 1;
  ASSERT_TRUE(Load(&WeatherForecast.Icon, "weather\\1.png"));
  ASSERT_TRUE(Load(&Panels.CallerPicture, "nopic.png"));
}

struct Box {
  const char* name;
  int32_t x, y, w, h;
};

// Every rectangle the painters draw from the layout, with the size of what is drawn there.
std::vector<Box> DrawnRectangles() {
  const ScreenLayoutValues& l = ScreenLayout;
  const Surface& track = SkinImages.sliden;
  const int32_t kw = SkinImages.knobWidth, kh = H(SkinImages.arrows);
  int32_t clockWidth = 0;
  for (int i = 0; i < ClockFace.characterCount; ++i) clockWidth += W(ClockFace.cells[i]) + ScalePixels(3);
  clockWidth -= ScalePixels(3);
  return {
      {"slider track", l.trackX, l.sliderRowY, W(track), H(track)},
      {"knob at rest", Slider.SliderRest, l.knobY, kw, kh},
      {"knob at the end", Slider.SliderEnd, l.knobY, kw, kh},
      {"knob in the middle", Slider.SliderMiddle, l.knobY, kw, kh},
      {"caption", l.captionX, l.captionY, W(Panels.UnlockCaption), H(Panels.UnlockCaption)},
      {"caller answer text", l.callerAnswerTextX, l.callerTextY, W(Panels.AnswerCaption), H(Panels.AnswerCaption)},
      {"rightmost counter", l.firstCounterX, l.counterRowY, SkinImages.noticeCellWidth, H(SkinImages.notice)},
      {"clock", l.clockX, l.dateY - ClockFace.height, clockWidth, ClockFace.height},
      {"date", l.dateX, l.dateY, W(Panels.DateSurface), H(Panels.DateSurface)},
      {"next alarm", (l.screenWidth - W(Panels.NextAlarmSurface)) >> 1, l.nextAlarmY, W(Panels.NextAlarmSurface),
       H(Panels.NextAlarmSurface)},
      {"last call", 0, l.lastCallY, W(Panels.LastCallCallerSurface), H(Panels.LastCallCallerSurface)},
      {"top curtain", 0, l.topBarY, 1, l.topAreaHeight},
      {"weather icon", 0, l.weatherIconY, W(WeatherForecast.Icon), H(WeatherForecast.Icon)},
      {"about line", 0, l.aboutLineY, 1, ScalePixels(13)},
      {"music play", l.musicPlayX, l.musicButtonsY, W(Panels.MusicPlay), H(Panels.MusicPlay)},
      {"music backward", l.musicBackwardX, l.musicButtonsY, W(Panels.MusicBackward), H(Panels.MusicBackward)},
      {"music forward", l.musicForwardX, l.musicButtonsY, W(Panels.MusicForward), H(Panels.MusicForward)},
      {"music volume bar", l.musicVolumeBarX, l.musicVolumeBarY, W(Panels.MusicVolumeOn), H(Panels.MusicVolumeOn)},
      {"music volume knob", l.musicVolumeBarX, l.musicVolumeKnobY, W(Panels.MusicVolumeKnob),
       H(Panels.MusicVolumeKnob)},
      {"battery main", l.batteryScreenX1, l.batteryScreenY, W(Panels.BatteryMain), H(Panels.BatteryMain)},
      {"battery 2", l.batteryScreenX2, l.batteryScreenY, W(Panels.Battery2), H(Panels.Battery2)},
      {"battery 3", l.batteryScreenX3, l.batteryScreenY, W(Panels.Battery3), H(Panels.Battery3)},
      {"PIN key row", 0, l.PadBottomRowY, W(Panels.PinKeyPicture), H(Panels.PinKeyPicture)},
      {"owner line", l.ownerX, l.ownerY, W(Panels.OwnerLine), H(Panels.OwnerLine)},
      {"notification panel", l.noticePanelX, l.noticePanelY, W(Panels.PanelBox), H(Panels.PanelBox)},
      {"ring bar left", l.volumeLeftBarX, l.volumeBarTop, W(Panels.VolumeBarPicture), 4 * H(Panels.VolumeBarPicture)},
      {"ring bar right", l.volumeRightBarX, l.volumeBarTop, W(Panels.VolumeBarPicture), 4 * H(Panels.VolumeBarPicture)},
      {"in-call bar", l.inCallBarX, l.volumeBarTop, W(Panels.VolumeBarPicture), 4 * H(Panels.VolumeBarPicture)},
      {"volume buttons", l.volumeButtonX, l.volumeButtonRowY, Panels.VolumeHalfButtonWidth,
       H(Panels.VolumeButtonPicture)},
      {"lower volume buttons", l.volumeButtonX, l.volumeLowerButtonRowY, Panels.VolumeHalfButtonWidth,
       H(Panels.VolumeButtonPicture)},
      {"caller picture", l.callerPictureX, l.callerPictureY, W(Panels.CallerPicture), H(Panels.CallerPicture)},
  };
}

// Whether two rectangles share a pixel (the right and bottom edges belong to neither).
bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct LayoutCase {
  const char* profile;
  int degrees;
  int32_t width, height;     // the layout's W and H
  int32_t bottomAreaTop;
  int32_t sliderRest, sliderEnd;
};

class ScreenLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScreenLayoutTable, SliderPositionsAndEveryRectangleInsideTheScreen) {
  const LayoutCase& c = GetParam();
  LockScreenPhone phone(c.profile, c.degrees);
  ASSERT_TRUE(phone.ok()) << phone.error();
  LoadEverything();
  if (HasFatalFailure()) return;
  ComputeLayout();
  ComputeTopBarHeight();
  const ScreenLayoutValues& l = ScreenLayout;
  EXPECT_EQ(l.screenWidth, c.width);
  EXPECT_EQ(l.screenHeight, c.height);
  EXPECT_EQ(l.bottomAreaTop, c.bottomAreaTop);
  EXPECT_EQ(Slider.SliderRest, c.sliderRest);
  EXPECT_EQ(Slider.SliderEnd, c.sliderEnd);
  EXPECT_EQ(Slider.SliderMiddle, c.width / 2 - SkinImages.knobWidth / 2);
  EXPECT_EQ(Slider.KnobX, Slider.SliderRest);  // no call: the one-way slider rests at its left end
  EXPECT_EQ(Slider.SliderStep, ScalePixels(32));
  EXPECT_EQ(l.topBarY, ScalePixels(16));
  // The knob travels over the track from its rest to its end.
  EXPECT_GE(Slider.SliderRest, l.trackX);
  EXPECT_LE(Slider.SliderEnd + SkinImages.knobWidth, l.trackX + W(SkinImages.sliden));
  EXPECT_EQ(l.sliderRowY, l.bottomAreaTop + (ScalePixels(60) - H(SkinImages.sliden)) / 2);
  for (const Box& b : DrawnRectangles()) {
    SCOPED_TRACE(b.name);
    EXPECT_GT(b.w, 0);
    EXPECT_GT(b.h, 0);
    EXPECT_GE(b.x, 0);
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.x + b.w, l.screenWidth);
    EXPECT_LE(b.y + b.h, l.screenHeight);
  }
  // The about line, at rest at the left edge, stands below the track and the knob wherever
  // the knob is: it only scrolls on to the left, away from them, so no later frame can
  // bring it over them either.
  Surface about{};
  Text(&about, 13, kAboutLine);
  const Box aboutLine{"about line", 0, l.aboutLineY, W(about), H(about)};
  ReleaseSurface(&about, true);
  const std::vector<std::string> slider = {"slider track", "knob at rest", "knob at the end", "knob in the middle"};
  int checked = 0;
  for (const Box& b : DrawnRectangles()) {
    if (std::find(slider.begin(), slider.end(), b.name) == slider.end()) continue;
    SCOPED_TRACE(b.name);
    ++checked;
    EXPECT_FALSE(Overlap(b, aboutLine)) << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h
                                        << ") reaches over the about line at (0, " << aboutLine.y << ", "
                                        << aboutLine.w << " x " << aboutLine.h << ")";
  }
  EXPECT_EQ(checked, 4);
  // The counters stand above the slider row. (In landscape the top area of a screen of 240
  // units can reach over them: the top area's rows and the bottom rows are laid out apart,
  // each from its own edge, and nothing fits the one to the other.)
  EXPECT_LE(l.counterRowY + H(SkinImages.notice), l.bottomAreaTop);
}

// Normal (unit 1) and high (unit 2) resolution, portrait and landscape.
INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenLayoutTable,
    ::testing::Values(LayoutCase{"qvga", 0, 240, 320, 260, 20, 172}, LayoutCase{"qvga", 90, 320, 240, 180, 60, 212},
                      LayoutCase{"qvga", 270, 320, 240, 180, 60, 212}, LayoutCase{"vga", 0, 480, 640, 520, 40, 344},
                      LayoutCase{"vga", 90, 640, 480, 360, 120, 424}, LayoutCase{"wvga", 0, 480, 800, 680, 40, 344},
                      LayoutCase{"wvga", 90, 800, 480, 360, 200, 504}, LayoutCase{"wvga", 180, 480, 800, 680, 40, 344}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      return std::string(info.param.profile) + "_" + std::to_string(info.param.degrees);
    });

class ScreenLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    LoadEverything();
  }
  LockScreenPhone phone{"qvga", 0};
};

TEST_F(ScreenLayoutTest, TurningExchangesTheSidesOnceAndOnlyBetweenPortraitAndLandscape) {
  struct Step {
    int degrees;
    int32_t width, height;
  } steps[] = {{90, 320, 240}, {270, 320, 240}, {180, 240, 320}, {0, 240, 320}, {270, 320, 240}};
  ComputeLayout();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.degrees);
    phone.Turn(s.degrees);
    ComputeLayout();
    EXPECT_EQ(ScreenLayout.screenWidth, s.width);
    EXPECT_EQ(ScreenLayout.screenHeight, s.height);
    EXPECT_EQ(ScreenLayout.orientation, LockState.DrawingAngle);
    EXPECT_EQ(Slider.SliderRest, s.width / 2 - 100);
    // A second layout for the same angle changes nothing.
    ComputeLayout();
    EXPECT_EQ(ScreenLayout.screenWidth, s.width);
  }
}

TEST_F(ScreenLayoutTest, WithoutSoftKeysTheBottomRowsSitAtFixedDistancesFromTheBottom) {
  LockSettings.NoSoftKey = 1;
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.bottomAreaTop, 320 - 11);
  EXPECT_EQ(ScreenLayout.counterRowY, 320 - 35);
  // whatever notice.png's size
  Sized(&SkinImages.notice, 90, 50);
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.counterRowY, 320 - 35);
  LockSettings.NoSoftKey = 0;
}

TEST_F(ScreenLayoutTest, CounterRowFollowsNoticeHeightAndLeavesTheScreenWithoutIt) {
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.counterRowY, 260 - H(SkinImages.notice));
  EXPECT_EQ(ScreenLayout.counterRowBottom, 260);
  ReleaseSurface(&SkinImages.notice, true);
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.counterRowY, 320);  // off the screen
}

TEST_F(ScreenLayoutTest, PowerOffScreenPutsTheSliderUnderTheTopBar) {
  ComputeLayout();
  const int32_t lockRowY = ScreenLayout.sliderRowY, lockKnobY = ScreenLayout.knobY;
  LockState.ScreenState = Screen_PowerOff;
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.sliderRowY, 29);
  // Its close puts the slider back 47 units above the bottom without a new layout: the row
  // the lock screen's layout gives the default track, so the slider does not jump.
  LockState.StateBeforePowerOff = Screen_Locked;
  Kept.PreviousForeground = LockState.LockWindow;
  ShutDown2Normal(1);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(ScreenLayout.sliderRowY, lockRowY);
  EXPECT_EQ(ScreenLayout.knobY, lockKnobY);
  // The top bar's rest, restored by every layout after an animation moved it.
  LockState.ScreenState = Screen_Locked;
  ScreenLayout.topBarY = -100;
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.topBarY, 16);
}

// One row for the pad and the dialer: 60 units higher on the dialer with soft keys, set
// anew (never moved twice) each time it is laid out.
TEST_F(ScreenLayoutTest, ThePadsBottomKeyRowIsHigherOnTheEmergencyDialer) {
  Sized(&Panels.PinKeyPicture, 60, 40);
  struct Case {
    BYTE state, noSoftKey;
    int32_t row;
  } cases[] = {{Screen_PasswordPad, 0, 280}, {Screen_EmergencyDialer, 0, 220}, {Screen_EmergencyDialer, 0, 220},
               {Screen_EmergencyDialer, 1, 280}, {Screen_PasswordPad, 0, 280}};
  for (const Case& c : cases) {
    LockState.ScreenState = c.state;
    LockSettings.NoSoftKey = c.noSoftKey;
    LayoutPadBottomRow();
    EXPECT_EQ(ScreenLayout.PadBottomRowY, c.row) << int{c.state} << " " << int{c.noSoftKey};
    ComputeLayout();
    EXPECT_EQ(ScreenLayout.PadBottomRowY, c.row) << int{c.state} << " " << int{c.noSoftKey};
  }
  LockState.ScreenState = Screen_Locked;
  LockSettings.NoSoftKey = 0;
}

TEST_F(ScreenLayoutTest, APanelBoxTallerThanTheSpaceAboveTheSliderTouchesTheSliderRow) {
  Sized(&Panels.PanelBox, 200, 280);
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.noticePanelY + 280, ScreenLayout.sliderRowY);
  EXPECT_EQ(ScreenLayout.noticePanelX, 20);
  Sized(&Panels.PanelBox, 200, 100);
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.noticePanelY, 110);  // centred when it fits
  EXPECT_EQ(ScreenLayout.noticePanelIconX, 20 + 200 - (2 * SkinImages.noticeCellWidth) / 3);
  EXPECT_EQ(ScreenLayout.noticePanelIconY, 110 - H(SkinImages.notice) / 2);
}

TEST_F(ScreenLayoutTest, TwoWayCallerSliderRestsInTheMiddle) {
  struct Case {
    BYTE slide2Answer, slide2End, callType;
    bool middle;
  } cases[] = {
      {1, 1, kCallIncomingLocked, true},    {1, 1, kCallIncomingUnlocked, false},
      {2, 1, kCallIncomingUnlocked, true},  {2, 1, kCallWaiting, false},
      {2, 1, kCallOutgoing, false},         {2, 0, kCallIncomingLocked, false},
      {0, 1, kCallIncomingLocked, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.slide2Answer) << " " << int(c.slide2End) << " " << int(c.callType));
    LockSettings.Slide2Answer = c.slide2Answer;
    LockSettings.Slide2End = c.slide2End;
    LockState.CallType = c.callType;
    ComputeLayout();
    EXPECT_EQ(Slider.KnobX, c.middle ? Slider.SliderMiddle : Slider.SliderRest);
  }
  LockSettings.Slide2Answer = LockSettings.Slide2End = 0;
}

TEST_F(ScreenLayoutTest, CallerSliderTextsOneWayAndTwoWay) {
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t kw = SkinImages.knobWidth, tw = W(SkinImages.sliden);
  Text(&Panels.IgnoreCaption, 19, u"ignore");
  ComputeLayout();
  EXPECT_EQ(l.callerAnswerTextX, l.trackX + kw + (tw - kw - W(Panels.AnswerCaption)) / 2);
  LockSettings.Slide2End = 1;
  ComputeLayout();
  EXPECT_EQ(l.callerAnswerTextX, l.trackX + ((tw - kw) / 2 - W(Panels.AnswerCaption)) / 2);
  EXPECT_EQ(l.callerIgnoreTextX, (240 + kw) / 2 + ((tw - kw) / 2 - W(Panels.IgnoreCaption)) / 2);
  // The answer text stays left of the knob's middle rest, the ignore text right of it.
  EXPECT_LT(l.callerAnswerTextX + W(Panels.AnswerCaption), Slider.SliderMiddle + kw / 2);
  EXPECT_GT(l.callerIgnoreTextX, Slider.SliderMiddle);
  LockSettings.Slide2End = 0;
}

TEST_F(ScreenLayoutTest, MusicBarButtonsAreOwnedByTheBar) {
  // Backward at 1.5 and forward at 2.5 button widths from the edges, truncated.
  Sized(&Panels.MusicBackward, 41, 40);
  Sized(&Panels.MusicForward, 41, 40);
  Sized(&Panels.MusicPlay, 40, 40);
  ComputeLayout();
  EXPECT_EQ(ScreenLayout.musicBackwardX, 61);
  EXPECT_EQ(ScreenLayout.musicForwardX, 240 - 102);
  EXPECT_EQ(ScreenLayout.musicPlayX, 100);
  // The rows under the top area.
  LayoutMusicBar(100);
  EXPECT_EQ(ScreenLayout.musicButtonsY, 100 + 22 - H(SkinImages.ppressed));
  EXPECT_EQ(ScreenLayout.musicVolumeBarY, ScreenLayout.musicButtonsY + 40 + H(Panels.MusicVolumeOn) + 2);
  EXPECT_EQ(ScreenLayout.musicVolumeKnobY,
            ScreenLayout.musicVolumeBarY + ((H(Panels.MusicVolumeOn) - H(Panels.MusicVolumeKnob)) >> 1));
}

TEST_F(ScreenLayoutTest, CallerScreenLayouts) {
  Text(&ClockFace.cells[0], 14, u"Anna");
  Text(&ClockFace.cells[1], 14, u"+49 30 1234");
  const ScreenLayoutValues& l = ScreenLayout;
  LockSettings.CallerID = 2;  // a thumbnail beside the name
  ComputeLayout();
  EXPECT_EQ(l.callerPictureX, 240 - W(Panels.CallerPicture) - 5);
  EXPECT_EQ(l.callerPictureY, 20);
  EXPECT_EQ(l.callerNameX, 5);
  EXPECT_EQ(l.callerNumberX, 5);
  EXPECT_EQ(l.callerNumberY, 22 + H(ClockFace.cells[0]) + 8);
  LockSettings.CallerID = 1;  // the picture centred
  ComputeLayout();
  EXPECT_EQ(l.callerPictureX, (240 - W(Panels.CallerPicture)) >> 1);
  EXPECT_EQ(l.callerPictureY, (320 - H(Panels.CallerPicture)) >> 1);
  EXPECT_EQ(l.callerNameX, (240 - W(ClockFace.cells[0])) / 2);
  EXPECT_EQ(l.callerNumberX, (240 - W(ClockFace.cells[1])) / 2);
  // Without a name the number moves up by the gap.
  ReleaseSurface(&ClockFace.cells[0], true);
  LayoutCallerId();
  EXPECT_EQ(l.callerNumberY, 22);
  LockSettings.CallerID = 0;
}

TEST_F(ScreenLayoutTest, ClockPositionsForEachFace) {
  const ScreenLayoutValues& l = ScreenLayout;
  ComputeLayout();
  int32_t total = 0;
  for (int i = 0; i < 5; ++i) total += W(ClockFace.cells[i]) + 3;
  EXPECT_EQ(l.clockX, (240 + 3 - total) >> 1);
  EXPECT_EQ(l.dateY, 28 + ClockFace.height);
  EXPECT_EQ(l.dateX, (240 - W(Panels.DateSurface)) >> 1);
  // A picture that did not load takes no room.
  ReleaseSurface(&ClockFace.cells[2], true);
  ComputeLayout();
  EXPECT_EQ(l.clockX, (240 + 3 - (total - 16 - 3)) >> 1);
  // Panel clock: the background picture centred.
  ClockFace.type = Clock_Panel;
  Sized(&ClockFace.cells[kClockPanelCell], 201, 80);
  ComputeLayout();
  EXPECT_EQ(l.clockPanelX, 19);
  // Analogue clock: face and hands centred.
  ClockFace.type = Clock_Analogue;
  Sized(&ClockFace.cells[0], 161, 161);
  Sized(&ClockFace.cells[1], 21, 10);
  Sized(&ClockFace.cells[2], 31, 31);
  Sized(&ClockFace.cells[3], 41, 41);
  ComputeLayout();
  EXPECT_EQ(l.clockX, 39);  // (240 - 161) / 2
  EXPECT_EQ(l.markerX, 109);
  EXPECT_EQ(l.hourHandX, 104);
  EXPECT_EQ(l.minuteHandX, 99);
}

TEST_F(ScreenLayoutTest, WeatherIconRowBySource) {
  struct Case {
    BYTE source;
    int32_t iconX;
    int32_t expected;
  } cases[] = {{0, 5, 260 - 40}, {1, 5, 260 - 40 - 1}, {7, 5, 260 - 40 - 10}, {3, 5, 260 - 40}};
  for (const Case& c : cases) {
    LockSettings.ShowWeather = c.source;
    WeatherForecast.IconX = c.iconX;
    ComputeLayout();
    EXPECT_EQ(ScreenLayout.weatherIconY, c.expected) << int(c.source);
    EXPECT_EQ(ScreenLayout.weatherTextY, 259);
  }
  LockSettings.ShowWeather = 0;
}

// ---- the top area ----

class TopArea : public ScreenLayoutTest {
 protected:
  void SetUp() override {
    ScreenLayoutTest::SetUp();
    LockSettings.AppointmentLines = 2;
    Panels.LastCallLineShown = 1;
  }
  // The last-call line's y over a top area of two appointment lines.
  int32_t LineStepFor(BYTE textShadow) {
    LockSettings.TextShadow = textShadow;
    ComputeLayout();
    ComputeTopBarHeight();
    int32_t lines = 0;
    for (int i = 0; i < 2; ++i) lines += H(Panels.AppointmentTimeLines[i]) + H(Panels.AppointmentSubjectLines[i]);
    int32_t firstGap = textShadow ? 0 : 3;
    return (ScreenLayout.lastCallY - 4 + firstGap - ScreenLayout.appointmentsY - lines) / 2;
  }
};

TEST_F(TopArea, LineStepsBySetting) {
  EXPECT_EQ(LineStepFor(0), 3);
  EXPECT_EQ(LineStepFor(1), -1);   // shadow: -(14 / 4) + 2
  EXPECT_EQ(LineStepFor(2), -3);   // glow: -(14 / 4)
  LockSettings.TextShadow = 0;
}

TEST_F(TopArea, AnOutOfRangeTextShadowIsReadClampedSoTheLineStepIsTheGlows) {
  phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "TextShadow", "binary", "C8"});
  ReadSettings();
  LockSettings.AppointmentLines = 2;
  ASSERT_EQ(LockSettings.TextShadow, 2);
  EXPECT_EQ(LineStepFor(LockSettings.TextShadow), -3);
  LockSettings.TextShadow = 0;
}

TEST_F(TopArea, RowsAndHeight) {
  const ScreenLayoutValues& l = ScreenLayout;
  ComputeLayout();
  ComputeTopBarHeight();
  EXPECT_EQ(l.nextAlarmY, l.dateY + H(Panels.DateSurface) + 3);
  EXPECT_EQ(l.appointmentsY, l.nextAlarmY + H(Panels.NextAlarmSurface) + 3);
  int32_t lines = 0;
  for (int i = 0; i < 2; ++i) lines += H(Panels.AppointmentTimeLines[i]) + H(Panels.AppointmentSubjectLines[i]) + 3;
  EXPECT_EQ(l.lastCallY, l.appointmentsY + lines - 3 + 4);
  // Music title and open bar: the pressed-glow row is added.
  EXPECT_EQ(l.topAreaHeight, l.lastCallY + H(Panels.LastCallCallerSurface) + 2 - 16 + H(SkinImages.ppressed));
  // Without next alarm there is no gap under the date; a line without a time ends the lines.
  ReleaseSurface(&Panels.NextAlarmSurface, true);
  ReleaseSurface(&Panels.AppointmentTimeLines[1], true);
  Panels.LastCallLineShown = 0;
  Panels.FenuTitleShown = 0;
  ComputeTopBarHeight();
  EXPECT_EQ(l.nextAlarmY, l.dateY + H(Panels.DateSurface));
  EXPECT_EQ(l.appointmentsY, l.nextAlarmY + 3);
  EXPECT_EQ(l.lastCallY, l.appointmentsY + H(Panels.AppointmentTimeLines[0]) + H(Panels.AppointmentSubjectLines[0]));
  EXPECT_EQ(l.topAreaHeight, l.lastCallY + 2 - 16);
}

TEST_F(TopArea, CurtainStripIsRebuiltOnlyWhenTheHeightChanges) {
  LockSettings.TopCurtain = 1;
  ComputeLayout();
  ComputeTopBarHeight();
  EXPECT_EQ(W(Panels.TopCurtainSurface), 1);
  EXPECT_EQ(H(Panels.TopCurtainSurface), ScreenLayout.topAreaHeight);
  // The same height again: the strip is left as it is.
  Panels.TopCurtainSurface.pixels[0] = 0x1234;
  ComputeTopBarHeight();
  EXPECT_EQ(Panels.TopCurtainSurface.pixels[0], 0x1234);
  // Another height: built again.
  Panels.LastCallLineShown = 0;
  ComputeTopBarHeight();
  EXPECT_EQ(H(Panels.TopCurtainSurface), ScreenLayout.topAreaHeight);
  EXPECT_NE(Panels.TopCurtainSurface.pixels[0], 0x1234);
  // No curtain: nothing is built.
  LockSettings.TopCurtain = 0;
  ReleaseSurface(&Panels.TopCurtainSurface, true);
  ComputeTopBarHeight();
  EXPECT_EQ(H(Panels.TopCurtainSurface), 0);
  LockSettings.TopCurtain = 1;
}

TEST_F(TopArea, GrownCurtainKeepsTheTopAndBottomAndRepeatsTheMiddleRow) {
  // ftopbar.png of the default skin: taller pictures are copied unchanged, shorter areas grown.
  Surface picture{};
  ASSERT_TRUE(Load(&picture, "ftopbar.png"));
  const int32_t ph = H(picture), pw = W(picture);
  ASSERT_GT(ph, 2);
  ASSERT_TRUE(StretchThreeSlice(&Panels.TopCurtainSurface, ph - 1, u"ftopbar.png"));
  EXPECT_EQ(H(Panels.TopCurtainSurface), ph);  // not shrunk
  EXPECT_EQ(W(Panels.TopCurtainSurface), pw);
  EXPECT_EQ(0, std::memcmp(Panels.TopCurtainSurface.pixels, picture.pixels, static_cast<size_t>(pw * ph * 2)));

  const int32_t height = ph + 37, half = ph / 2;
  ASSERT_TRUE(StretchThreeSlice(&Panels.TopCurtainSurface, height, u"ftopbar.png"));
  ASSERT_EQ(H(Panels.TopCurtainSurface), height);
  ASSERT_EQ(W(Panels.TopCurtainSurface), pw);
  ASSERT_EQ(Panels.TopCurtainSurface.alphaBytes, static_cast<uint32_t>(pw * height));
  auto rowOf = [](const Surface& s, int32_t row) {
    return std::vector<uint16_t>(s.pixels + row * s.width, s.pixels + (row + 1) * s.width);
  };
  auto alphaOf = [](const Surface& s, int32_t row) {
    return std::vector<uint8_t>(s.alpha + row * s.width, s.alpha + (row + 1) * s.width);
  };
  // Where the picture is opaque its pixels are copied; the alpha follows the picture's.
  for (int32_t r = 0; r < half; ++r) EXPECT_EQ(alphaOf(Panels.TopCurtainSurface, r), alphaOf(picture, r)) << r;
  for (int32_t r = half; r < ph; ++r)
    EXPECT_EQ(alphaOf(Panels.TopCurtainSurface, r + height - ph), alphaOf(picture, r)) << r;
  for (int32_t r = half; r < half + height - ph; ++r)
    EXPECT_EQ(alphaOf(Panels.TopCurtainSurface, r), alphaOf(picture, half)) << r;
  if (picture.alphaBytes && picture.alpha[half * pw] == 32) {
    EXPECT_EQ(rowOf(Panels.TopCurtainSurface, half + 5)[0], rowOf(picture, half)[0]);
  }
  DestroySurface(&picture);
  // A picture that is not there leaves the curtain as it was.
  EXPECT_FALSE(StretchThreeSlice(&Panels.TopCurtainSurface, 50, u"missing.png"));
  EXPECT_EQ(H(Panels.TopCurtainSurface), height);

  // Through the layout: `TopCurtain` 2 grows ftopbar.png to the top area.
  LockSettings.TopCurtain = 2;
  ReleaseSurface(&Panels.TopCurtainSurface, true);
  ComputeLayout();
  ComputeTopBarHeight();
  EXPECT_EQ(H(Panels.TopCurtainSurface), std::max(ScreenLayout.topAreaHeight, ph));
  LockSettings.TopCurtain = 1;
}

}  // namespace
