// The lock screen's layout values: the fixed sizes, ComputeLayout over every screen and
// the caller screen's positions.
#include "lockscreen/skin/screen_layout.h"

#include "library/display.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/weather/weather_forecast.h"
#include "lockscreen/window/lock_state.h"

// All zero until InitLayoutConstants has run; ComputeLayout and LayoutCallerId read it, so that
// call has to come first.
LayoutConstantsValues LayoutConstants = {};
// ComputeLayout exchanges the screen width and height but never measures them, so both must be
// filled in before the first layout.
ScreenLayoutValues ScreenLayout = {};

namespace {

int32_t W(const Surface& s) { return GetSurfaceSize(&s).cx; }
int32_t H(const Surface& s) { return GetSurfaceSize(&s).cy; }
int32_t S(int32_t n) { return ScalePixels(n); }
bool IsLandscape(int32_t code) { return code == 1 || code == 4; }

// The clock's horizontal positions for the face in force.
void LayoutClock(ScreenLayoutValues& l) {
  const int32_t w = l.screenWidth;
  if (ClockFace.type == Clock_Digits || ClockFace.type == Clock_Panel) {
    // The same sum as the clock tick's: each character picture in use adds its width and the
    // spacing; a picture that did not load adds nothing.
    const int32_t spacing = S(3);
    // Counts one spacing behind each picture, the last one included. The count is held to the
    // array size, since characterCount is a byte and could be larger.
    int32_t total = 0;
    int count = ClockFace.characterCount < kClockCellCount ? ClockFace.characterCount : kClockCellCount;
    for (int i = 0; i < count; ++i)
      if (W(ClockFace.cells[i]) > 0) total += W(ClockFace.cells[i]) + spacing;
    // Adding one spacing takes back the one behind the last picture. Five pictures of 20 with a
    // spacing of 3 make 115; on a width of 240 the row starts at 64 and ends at 176, leaving 64 on
    // both sides.
    l.clockX = (w + spacing - total) >> 1;
    if (ClockFace.type == Clock_Panel) l.clockPanelX = (w - W(ClockFace.cells[kClockPanelCell])) >> 1;
  } else {
    // The face, the marker and the hands are each centred by their own width, so they share one
    // vertical axis even when the pictures differ in size.
    l.clockX = (w - W(ClockFace.cells[0])) / 2;
    l.markerX = (w - W(ClockFace.cells[1])) >> 1;
    l.hourHandX = (w - W(ClockFace.cells[2])) >> 1;
    l.minuteHandX = (w - W(ClockFace.cells[3])) >> 1;
    l.secondHandX = (w - W(ClockFace.cells[4])) >> 1;
  }
}


}  // namespace

// The ring-volume and in-call volume controls.
void LayoutVolumeControl(ScreenLayoutValues& l) {
  const int32_t w = l.screenWidth, h = l.screenHeight;
  const Surface& bar = Panels.VolumeBarPicture;
  const Surface& button = Panels.VolumeButtonPicture;
  // The 10-pixel shift of the two ring bars is not scaled.
  l.volumeLeftBarX = ((w / 2 - W(bar)) >> 1) + 10;
  // Subtracting 10 takes the left bar's shift out again, so this bar is centred in the right half.
  // With a width of 480 and a bar of 60 the left bar stands at 100 and this one at 330.
  l.volumeRightBarX = w / 2 + l.volumeLeftBarX - 10;
  l.volumeBarTop = (h - 4 * H(bar) - 2 * H(button)) / 2;
  l.inCallBarX = (w - W(bar)) >> 1;
  l.volumeButtonX = (w - Panels.VolumeHalfButtonWidth) >> 1;
  // The button row lies below 15 segments and the height of the System label, counted from the bar
  // top set above.
  l.volumeButtonRowY = 15 * Panels.VolumeSegmentHeight + l.volumeBarTop + H(Panels.VolumeLabels[kVolumeLabelSystem]);
  l.volumeLowerButtonRowY = l.volumeButtonRowY + H(button);
}

void InitLayoutConstants() {
  LayoutConstants.unit = S(1);
  LayoutConstants.topBarHeight = S(16);
  LayoutConstants.smallFont = S(12);
  LayoutConstants.aboutFont = S(13);
  LayoutConstants.textFont = S(14);
  LayoutConstants.buttonFont = S(18);
  LayoutConstants.callerTop = S(22);
  LayoutConstants.alarmIconX = S(140);
  LayoutConstants.alarmIconWidth = S(11);
  LayoutConstants.centreIconX = S(132);
  LayoutConstants.centreIconWidth = S(8);
  // SliderStep is a byte; 32, or 64 on a doubled screen, fits.
  Slider.SliderStep = static_cast<BYTE>(S(32));
}

// The music bar's buttons: the play button centred, backward and forward at the edges.
void LayoutMusicButtons() {
  ScreenLayoutValues& l = ScreenLayout;
  const int32_t w = l.screenWidth;
  l.musicPlayX = (w - W(Panels.MusicPlay)) >> 1;
  // Leaves one and a half button widths free at each side. With a width of 240 and buttons of 20,
  // backward covers 30 to 50 and forward 190 to 210.
  l.musicBackwardX = W(Panels.MusicBackward) * 3 / 2;
  l.musicForwardX = w - W(Panels.MusicForward) * 5 / 2;
  l.musicVolumeBarX = (w - W(Panels.MusicVolumeOn)) >> 1;
}

bool IsFenuTitleShown() { return Panels.FenuTitleShown != 0; }

// Computes the positions in order of dependence: size and orientation first, then the bottom area,
// the slider row and what stands on it, and the separate panels last. It also puts the slider knob
// back to its starting place, so a call during a drag loses the knob's position.
void ComputeLayout() {
  ScreenLayoutValues& l = ScreenLayout;
  const int32_t current = LockState.DrawingAngle;
  if (LockSettings.DebugOn) {
    LogPrintf(u"PA %d CA %d", static_cast<int32_t>(l.orientation), current);
    SIZE size = GetDisplayScreenSize(&LockState.LockDisplay);
    LogPrintf(u"width %d, height %d", size.cx, size.cy);
  }
  if (current != l.orientation) {
    // Only a change between portrait and landscape exchanges the sizes: 0 to 1 does, 1 to 4 merely
    // records the new code. Recording it keeps the next call from exchanging them back.
    if (IsLandscape(current) != IsLandscape(l.orientation)) {
      int32_t t = l.screenWidth;
      l.screenWidth = l.screenHeight;
      l.screenHeight = t;
    }
    l.orientation = static_cast<uint8_t>(current);
  }
  const int32_t w = l.screenWidth, h = l.screenHeight;
  const Surface& track = SkinImages.sliden;
  const Surface& notice = SkinImages.notice;
  const int32_t knobWidth = SkinImages.knobWidth;

  l.topBarY = LayoutConstants.topBarHeight;
  l.centreX = w >> 1;
  l.bottomAreaTop = LockSettings.NoSoftKey ? h - S(11) : h - S(60);
  // With soft keys the row stands directly on the bottom area. Without a notice picture it is set
  // to h, just below the visible screen.
  if (LockSettings.NoSoftKey) l.counterRowY = h - S(35);
  else l.counterRowY = H(notice) > 0 ? l.bottomAreaTop - H(notice) : h;
  l.counterRowBottom = l.counterRowY + H(notice);
  l.firstCounterX = w - S(30);
  // The power-off screen has its slider under the top bar. Elsewhere the track is centred in the
  // 60 units from bottomAreaTop: a track of 44 starts 8 below it, unscaled.
  if (LockState.ScreenState == Screen_PowerOff)
    l.sliderRowY = l.topBarY + S(13);
  else l.sliderRowY = l.bottomAreaTop + (S(60) - H(track)) / 2;
  l.trackX = (w - W(track)) / 2;

  // On an unscaled width of 240 the knob travels from 20 to 172; a knob 48 wide has its middle
  // position at 96, halfway between them.
  Slider.SliderRest = l.centreX - S(100);
  Slider.SliderEnd = Slider.SliderRest + S(152);
  Slider.SliderMiddle = l.centreX - knobWidth / 2;
  // A two-way slider starts in the middle so that it can be pulled to either side.
  Slider.KnobX = IsSlideToAnswer() && LockSettings.Slide2End ? Slider.SliderMiddle : Slider.SliderRest;

  l.knobY = l.sliderRowY + (H(track) - H(SkinImages.arrows)) / 2;
  // Centres the caption in the part of the track that the resting knob leaves free. Track at 10
  // and 220 wide, knob 50, caption 110: 10 + 50 + 30 = 90.
  l.captionX = l.trackX + knobWidth + (W(track) - knobWidth - W(Panels.UnlockCaption)) / 2;
  l.captionY = l.sliderRowY + (H(track) - H(Panels.UnlockCaption)) / 2;
  // The caller slider's captions were rendered for a two-way slider when `Slide2End` is on.
  if (LockSettings.Slide2End) {
    // The knob in the middle leaves two equal parts, 85 each for a track of 220 and a knob of 50.
    // Answer is centred in the left one and ignore in the right one, which starts at the knob's
    // right edge.
    l.callerAnswerTextX = l.trackX + ((W(track) - knobWidth) / 2 - W(Panels.AnswerCaption)) / 2;
    l.callerIgnoreTextX = (w + knobWidth) / 2 + ((W(track) - knobWidth) / 2 - W(Panels.IgnoreCaption)) / 2;
  } else {
    l.callerAnswerTextX = l.trackX + knobWidth + (W(track) - knobWidth - W(Panels.AnswerCaption)) / 2;
  }
  l.callerTextY = l.sliderRowY + (H(track) - H(Panels.AnswerCaption)) / 2;

  l.weatherIconY = WeatherIconY(l.bottomAreaTop);
  l.weatherTextY = l.bottomAreaTop - S(1);
  l.batteryOutlineX = w - S(21);
  l.statusIconRight = w - S(18);
  l.topBarCentreX = l.centreX - S(4);
  l.aboutLineY = h - S(13);
  l.dateX = (w - W(Panels.DateSurface)) >> 1;
  // The date follows the clock's height, so the face must be loaded before the layout is computed.
  l.dateY = S(28) + ClockFace.height;
  LayoutClock(l);

  LayoutMusicButtons();

  if (Panels.ChargingPictureShown) {
    // Same sums as in LoadBatteryImages, needed again because a turned screen has other sizes.
    l.batteryScreenY = (h - H(Panels.BatteryMain)) >> 1;
    l.batteryScreenX1 = (w - W(Panels.BatteryMain) - W(Panels.Battery2) - W(Panels.Battery3)) >> 1;
    l.batteryScreenX2 = l.batteryScreenX1 + W(Panels.BatteryMain);
    l.batteryScreenX3 = l.batteryScreenX2 + W(Panels.Battery2);
  }
  if (LockSettings.ShowOwnerInfo) {
    l.ownerX = w - W(Panels.OwnerLine);
    l.ownerY = h - H(Panels.OwnerLine);
  }
  // Has to follow the slider row, since a preview is placed against sliderRowY.
  LayoutNoticePanel();
  if (LockSettings.VolumeControl) LayoutVolumeControl(l);
  LayoutCallerId();
  LayoutPadBottomRow();
}

void LayoutNoticePanel() {
  ScreenLayoutValues& l = ScreenLayout;
  const int32_t w = l.screenWidth, h = l.screenHeight;
  l.noticePanelX = (w - W(Panels.PanelBox)) / 2;
  l.noticePanelY = (h - H(Panels.PanelBox)) / 2;
  // A preview stays above the slider row; the busy-SMS offer (its buttons loaded) stays centred.
  const bool offer = W(Panels.PanelButtons) > 0;
  // A box of 100 on a height of 320 would cover 110 to 210; with the slider row at 200 it moves up
  // to 100.
  if (!offer && l.sliderRowY < l.noticePanelY + H(Panels.PanelBox)) l.noticePanelY = l.sliderRowY - H(Panels.PanelBox);
  // Two thirds of the icon cell lie over the box and one third sticks out to the right; a cell of
  // 30 overlaps by 20. Vertically the icon is centred on the box's upper edge.
  l.noticePanelIconX = l.noticePanelX + W(Panels.PanelBox) - (2 * SkinImages.noticeCellWidth) / 3;
  l.noticePanelIconY = l.noticePanelY - H(SkinImages.notice) / 2;
}

// Reads the current screen state, so the state has to be switched before this is called.
void LayoutPadBottomRow() {
  ScreenLayoutValues& l = ScreenLayout;
  l.PadBottomRowY = l.screenHeight - H(Panels.PinKeyPicture);
  // The emergency dialer's buttons stand under the grid.
  if (LockState.ScreenState == Screen_EmergencyDialer && !LockSettings.NoSoftKey) l.PadBottomRowY -= S(60);
}

void LayoutCallerId() {
  ScreenLayoutValues& l = ScreenLayout;
  const int32_t w = l.screenWidth, h = l.screenHeight;
  // The name and number pictures borrow the clock's cells. ComputeLayout also calls this while the
  // cells hold clock pictures, so the positions fit the caller only when it runs after the two
  // texts are rendered.
  const Surface& name = ClockFace.cells[0];
  const Surface& number = ClockFace.cells[1];
  if (LockSettings.CallerID == 2) {  // a thumbnail beside the name
    l.callerPictureX = w - W(Panels.CallerPicture) - S(5);
    l.callerPictureY = S(20);
    l.callerNameX = S(5);
    l.callerNumberX = l.callerNameX;
  } else {
    l.callerPictureY = (h - H(Panels.CallerPicture)) >> 1;
    l.callerPictureX = (w - W(Panels.CallerPicture)) >> 1;
    l.callerNameX = (w - W(name)) / 2;
    l.callerNumberX = (w - W(number)) / 2;
  }
  l.callerNameY = LayoutConstants.callerTop;
  // The gap of 8 units is added only below a name. Unscaled, a name 18 high puts the number at 22
  // + 18 + 8 = 48; without a name the number moves up to 22, into the name's place.
  l.callerNumberY = LayoutConstants.callerTop + H(name) + (H(name) >= 1 ? S(8) : 0);
}
