// DrawCallScreen: the caller screen's layers and its answer controls.
#include "lockscreen/paint/call_screen.h"

#include <algorithm>
#include <cstdint>

#include "library/blit.h"
#include "library/display.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/top_bar_layers.h"
#include "lockscreen/paint/wallpaper_layer.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/window/lock_state.h"

namespace {

// The caller's texts and the picture's frame borrow the clock's first cells.
constexpr int kNameCell = 0;
constexpr int kNumberCell = 1;
constexpr int kPropertyCell = 2;
constexpr int kPictureFrameCell = 3;
// The `CallerID` layouts.
constexpr BYTE kCallerFullScreen = 1;
constexpr BYTE kCallerThumbnail = 2;
constexpr BYTE kCallerFramed = 3;
// The background stays this dim under a framed picture and without a full-screen one.
constexpr uint8_t kCallerDimBackground = 20;
constexpr uint8_t kCallerCaptionOpacity = 20;  // the two-way slider's texts

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

void Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) { BlitSurface(&s, Screen(), x, y, BLEND_KEYED, o); }

bool IsTwoWaySlider() { return IsSlideToAnswer() && LockSettings.Slide2End; }

// The caller's top curtain across the screen from the top bar's row.
void DrawCallerTopCurtain() {
  if (!LockSettings.TopCurtain) return;
  BlitSurfacePart(&Panels.CallerTopCurtain, Screen(), 0, ScreenLayout.topBarY, ScreenLayout.screenWidth, 0,
                  BLEND_ALL, LockSettings.CurtainAlpha);
}

void DrawCallerBackground(uint8_t a) {
  const BYTE layout = LockSettings.CallerID;
  const bool pictureCovers = LockState.CallerHasPicture && layout != kCallerThumbnail && layout != kCallerFramed;
  if (pictureCovers) {
    FillBackBuffer(Screen(), 0);  // the full-screen picture stands on black
    return;
  }
  const bool dim = layout == kCallerFramed || (layout == kCallerFullScreen && !LockState.CallerHasPicture);
  DrawWallpaperLayer(dim ? std::min(a, kCallerDimBackground) : a);
}

// One button of a cell pair: pressed, the label first and the pressed look over it;
// otherwise the normal look and the label over it.
void DrawLabelledButton(const Surface& image, int32_t cellWidth, int32_t x, int32_t y, const Surface& label,
                        int32_t labelDy, bool pressed, uint8_t a) {
  const int32_t labelX = x + (cellWidth - label.width) / 2;
  if (pressed) {
    Keyed(label, labelX, y + labelDy, a);
    BlitSurface(&image, Screen(), x, y, SourceRect{cellWidth, 0, cellWidth, 0}, BLEND_KEYED, a);
  } else {
    BlitSurface(&image, Screen(), x, y, SourceRect{0, 0, cellWidth, 0}, BLEND_KEYED, a);
    Keyed(label, labelX, y + labelDy, a);
  }
}

// Call waiting: End Call + Answer at the slider row, Hold Call + Answer and Ignore stacked
// above it.
void DrawCallWaitingButtons(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t labelDy = (Panels.WideButton.height - Panels.CallerEndLabel.height) / 2;
  const int32_t step = S(50);
  DrawLabelledButton(Panels.WideButton, Panels.WideButtonHalfWidth, l.trackX, l.sliderRowY, Panels.CallerEndLabel,
                     labelDy, Touch.EndHeld != 0, a);
  DrawLabelledButton(Panels.CallerButtons, Panels.CallerButtonCellWidth, l.trackX, l.sliderRowY - step,
                     Panels.CallerHoldLabel, labelDy, Touch.AnswerHeld != 0, a);
  DrawLabelledButton(Panels.CallerButtons, Panels.CallerButtonCellWidth, l.trackX, l.sliderRowY - 2 * step,
                     Panels.CallerIgnoreLabel, labelDy, Touch.IgnoreHeld != 0, a);
}

// The slide-to-answer slider: the track, the texts and their glint, the knob.
void DrawAnswerSlider(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  const LockAnimationValues& anim = LockAnimation;
  Keyed(SkinImages.sliden, l.trackX, l.sliderRowY, kTrackOpacity);
  if (anim.glintPosition != kGlintHidden) {
    const int32_t frame = anim.glintPosition / kGlintStep;
    const bool glint = !Slider.KnobGrabbed && frame >= 0 && frame < kGlintFrameCount;
    if (IsTwoWaySlider()) {
      Keyed(Panels.AnswerCaption, l.callerAnswerTextX, l.callerTextY, kCallerCaptionOpacity);
      Keyed(Panels.IgnoreCaption, l.callerIgnoreTextX, l.callerTextY, kCallerCaptionOpacity);
      if (glint) {
        BlitSurface(&Panels.AnswerGlint[frame], Screen(), l.callerAnswerTextX, l.callerTextY, BLEND_KEYED_ALPHA,
                    kOpaque);
        BlitSurface(&Panels.IgnoreGlint[frame], Screen(), l.callerIgnoreTextX, l.callerTextY, BLEND_KEYED_ALPHA,
                    kOpaque);
      }
    } else {
      Keyed(Panels.AnswerCaption, l.callerAnswerTextX, l.callerTextY, std::min(anim.captionAlpha, kCaptionOpacityMax));
      if (glint)
        BlitSurface(&Panels.AnswerGlint[frame], Screen(), l.callerAnswerTextX, l.callerTextY, BLEND_KEYED_ALPHA,
                    anim.captionAlpha);
    }
  }
  // The knob's answer look is the right half of the knob picture; towards the ignore end of
  // the two-way slider its left half (the ignore look) comes in over it.
  const int32_t kw = SkinImages.knobWidth;
  BlitSurface(&SkinImages.arrows, Screen(), Slider.KnobX, l.knobY, SourceRect{kw, 0, kw, 0}, BLEND_KEYED, a);
  const int32_t travel = Slider.SliderEnd - Slider.SliderMiddle;
  if (IsTwoWaySlider() && Slider.KnobX > Slider.SliderMiddle && travel > 0) {
    const int32_t weight = std::min((Slider.KnobX - Slider.SliderMiddle) * int32_t{kOpaque} / travel, int32_t{kOpaque});
    BlitSurface(&SkinImages.arrows, Screen(), Slider.KnobX, l.knobY, SourceRect{0, 0, kw, 0}, BLEND_KEYED,
                static_cast<uint8_t>(weight));
  }
}

}  // namespace

void DrawCallerLayer(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  const Surface* cells = ClockFace.cells;
  DrawCallerBackground(a);
  if (LockSettings.CallerID == kCallerThumbnail) {
    // The curtain lies under the thumbnail.
    DrawCallerTopCurtain();
    BlitSurface(&Panels.CallerPicture, Screen(), l.callerPictureX, l.callerPictureY, BLEND_ALL, a);
  } else {
    if (LockSettings.CallerID == kCallerFramed)
      BlitSurface(&cells[kPictureFrameCell], Screen(), l.callerPictureX - S(4), l.callerPictureY - S(4), BLEND_ALL, a);
    BlitSurface(&Panels.CallerPicture, Screen(), l.callerPictureX, l.callerPictureY, BLEND_ALL, a);
    DrawCallerTopCurtain();  // over the picture
  }
  if (!LockSettings.NoSoftKey)
    BlitSurfacePart(&Panels.BottomCurtainStrip, Screen(), 0, l.callerBottomCurtainY, l.screenWidth, 0, BLEND_ALL,
                    LockSettings.CurtainAlpha);
  Keyed(cells[kNameCell], l.callerNameX, l.callerNameY, a);
  const int32_t numberX = LockSettings.CallerID == kCallerThumbnail ? l.callerNameX : l.callerNumberX;
  const Surface& number = cells[kNumberCell];
  Keyed(number, numberX, l.callerNumberY, a);
  // The number's label, bottom-aligned with it after a gap.
  const Surface& property = cells[kPropertyCell];
  Keyed(property, numberX + number.width + S(5), l.callerNumberY + number.height - property.height, a);
}

void DrawCallScreen(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  DrawCallerLayer(a);
  DrawTopCurtain(kTopmostCurtainOpacity);
  PaintTopBarStatus();
  const Surface& clock = Panels.SmallClockSurface;
  Keyed(clock, l.centreX - (clock.width >> 1), S(1), kOpaque);
  if (LockSettings.NoSoftKey) return;
  if (LockState.CallType == kCallOutgoing) {
    const int32_t half = Panels.WideButtonHalfWidth;
    BlitSurface(&Panels.WideButton, Screen(), l.trackX, l.sliderRowY, SourceRect{Touch.EndHeld * half, 0, half, 0},
                BLEND_KEYED, a);
  } else if (IsSlideToAnswer()) {
    DrawAnswerSlider(a);
  } else if (LockState.CallType == kCallWaiting) {
    DrawCallWaitingButtons(a);
  } else {
    // Answer at the left, ignore at the right, each pressed while held.
    const int32_t cell = Panels.CallerButtonCellWidth;
    BlitSurface(&Panels.CallerButtons, Screen(), l.trackX, l.sliderRowY, SourceRect{Touch.AnswerHeld * cell, 0, cell, 0},
                BLEND_KEYED, a);
    BlitSurface(&Panels.CallerButtons, Screen(), l.screenWidth - l.trackX - cell, l.sliderRowY,
                SourceRect{(2 + Touch.IgnoreHeld) * cell, 0, cell, 0}, BLEND_KEYED, a);
  }
}

void StepCallScreenFrame() {
  if (LockSettings.NoSoftKey || LockState.CallType == kCallOutgoing || !IsSlideToAnswer()) return;
  if (LockAnimation.glintPosition != kGlintHidden && !LockSettings.Slide2End) CaptionAlphaFromKnob();
  if (!Slider.SliderDone) AdvanceGlint();
}
