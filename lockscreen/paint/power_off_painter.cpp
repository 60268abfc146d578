// DrawPowerOffScreen.
#include "lockscreen/paint/power_off_painter.h"

#include <algorithm>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/about_line.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/top_bar_layers.h"
#include "lockscreen/screens/power_off_screen.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/window/lock_state.h"

namespace {

// Paints one frame of the power-off screen from the bottom up: the kept picture, the top bar, the
// slider with its caption and knob, then the Cancel button. Later layers cover earlier ones, so
// the order of calls is the stacking order. Positions come from ScreenLayout and PowerOffScreen,
// pictures from Panels and SkinImages. The shared animation and slider state decides what the
// caption, glint and knob look like. The caller begins and presents the frame.
constexpr BYTE kTopCurtainNormal = 1;

Display* Screen() { return &LockState.LockDisplay; }
bool Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) { return BlitSurface(&s, Screen(), x, y, BLEND_KEYED, o); }
bool Band(int32_t y) {
  return BlitSurfacePart(&Panels.BottomCurtainStrip, Screen(), 0, y, ScreenLayout.screenWidth, 0, BLEND_ALL,
                         LockSettings.CurtainAlpha);
}

// The button picture holds the normal look in its left half and the held look in its right half,
// so both are drawn at the same place with a different source x. The label is centred in one half:
// with half 100 and a label 40 wide it starts 30 right of x.
bool DrawCancelButton(uint8_t a) {
  const PowerOffScreenValues& p = PowerOffScreen;
  const int32_t x = ScreenLayout.trackX, y = p.CancelButtonY, half = p.CancelHalfWidth;
  BlitSurface(&p.CancelButton, Screen(), x, y, SourceRect{0, 0, half, 0}, BLEND_KEYED, a);
  bool drawn = Keyed(p.CancelLabel, x + (half - p.CancelLabel.width) / 2,
                     y + (p.CancelButton.height - p.CancelLabel.height) / 2, a);
  // Drawn last, so while the button is held the result is that of this blit and no longer the
  // label's.
  if (Touch.EndHeld) drawn = BlitSurface(&p.CancelButton, Screen(), x, y, SourceRect{half, 0, half, 0}, BLEND_KEYED, a);
  return drawn;
}

}  // namespace

bool DrawPowerOffScreen(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  LockAnimationValues& anim = LockAnimation;
  CopyToBackBuffer(&Wallpapers.Picture, Screen(), kOpaque);
  DrawTopCurtain(kOpaque);
  PaintTopBarStatus();
  DrawAboutTail();
  const Surface& clock = Panels.SmallClockSurface;
  Keyed(clock, l.centreX - (clock.width >> 1), ScalePixels(1), kOpaque);
  // The band behind the slider at the top (empty while BottomCurtain is off).
  if (LockSettings.TopCurtain == kTopCurtainNormal) Band(l.topBarY);
  Keyed(SkinImages.sliden, l.trackX, l.sliderRowY, kTrackOpacity);
  if (anim.glintPosition != kGlintHidden) {
    // Only the caption is capped at kCaptionOpacityMax; the glint below uses captionAlpha
    // uncapped.
    Keyed(Panels.UnlockCaption, l.captionX, l.captionY, std::min(anim.captionAlpha, kCaptionOpacityMax));
    // Each glint frame stays for kGlintStep positions. The range check below keeps a position past
    // the last frame from reading outside CaptionGlint.
    const int32_t frame = anim.glintPosition / kGlintStep;
    if (!Slider.KnobGrabbed && frame >= 0 && frame < kGlintFrameCount)
      BlitSurface(&Panels.CaptionGlint[frame], Screen(), l.captionX, l.captionY, BLEND_KEYED_ALPHA, anim.captionAlpha);
  }
  CaptionAlphaFromKnob();
  // Only the first knob-wide cell of the arrows picture is used. It comes after the caption, so
  // the knob covers the text it is dragged across.
  BlitSurface(&SkinImages.arrows, Screen(), Slider.KnobX, l.knobY, SourceRect{0, 0, SkinImages.knobWidth, 0},
              BLEND_KEYED, a);
  if (LockSettings.BottomCurtain) Band(l.bottomAreaTop);
  bool result = DrawCancelButton(a);
  if (!Slider.SliderDone) AnimationTick();
  return result;
}
