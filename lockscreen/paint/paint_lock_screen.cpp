// PaintLockScreen: the lock screen's layers over its background, in their fixed order.
#include <algorithm>
#include <cstdint>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

namespace {

int32_t S(int32_t n) { return ScalePixels(n); }

void Keyed(const Surface& s, int32_t x, int32_t y, uint8_t o) {
  BlitSurface(&s, &LockState.LockDisplay, x, y, 0, 0, 0, 0, BLEND_KEYED, o);
}

BYTE StepUp(BYTE value, int step) { return static_cast<BYTE>(std::min(value + step, 32)); }
BYTE StepDown(BYTE value, int step) { return static_cast<BYTE>(std::max(value - step, 0)); }

// The bottom curtain (unless DrawLockBackgroundUnderCurtain drew it), the track, the caption
// with its glint and the knob.
void PaintSlider(uint8_t a, bool curtainDrawn) {
  const ScreenLayoutValues& l = ScreenLayout;
  LockAnimationValues& anim = LockAnimation;
  if (!curtainDrawn)
    BlitSurfacePart(&Panels.BottomCurtainStrip, &LockState.LockDisplay, 0, l.bottomAreaTop, l.screenWidth, 0, BLEND_ALL,
                    LockSettings.CurtainAlpha);
  BlitSurface(&SkinImages.sliden, &LockState.LockDisplay, l.trackX, l.sliderRowY, 0, 0, 0, 0, BLEND_KEYED, 15);
  if (anim.glintPosition != kGlintHidden) {
    Keyed(Panels.UnlockCaption, l.captionX, l.captionY, std::min<uint8_t>(anim.captionAlpha, 20));
    const int32_t frame = anim.glintPosition / kGlintStep;
    if (!Slider.KnobGrabbed && frame >= 0 && frame < kGlintFrameCount)
      BlitSurface(&Panels.CaptionGlint[frame], &LockState.LockDisplay, l.captionX, l.captionY, 0, 0, 0, 0,
                  BLEND_KEYED_ALPHA, anim.captionAlpha);
  }
  CaptionAlphaFromKnob();
  BlitSurface(&SkinImages.arrows, &LockState.LockDisplay, Slider.KnobX, l.knobY, SkinImages.knobWidth, 0, 0, 0,
              BLEND_KEYED, a);
}

void PaintWeather(uint8_t a) {
  if (!LockSettings.ShowWeather || Panels.WeatherIconNumber == 0) return;
  LockAnimationValues& anim = LockAnimation;
  const uint8_t w = std::min(a, anim.weatherAlpha);
  Keyed(Panels.WeatherIcon, Panels.WeatherIconX, ScreenLayout.weatherIconY, w);
  Keyed(Panels.WeatherText, Panels.WeatherTextX, ScreenLayout.weatherTextY, w);
  if (anim.weatherAlpha != kOpaque) anim.weatherAlpha = StepUp(anim.weatherAlpha, 4);
}

// The unread counters from the right; a counter that is 0 and faded out takes no room.
void PaintCounters(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  LockAnimationValues& anim = LockAnimation;
  const int32_t cell = SkinImages.noticeCellWidth;
  const int32_t half = SkinImages.redCircleHalfWidth;
  const int32_t badgeY = l.counterRowY + S(17);
  int32_t x = l.firstCounterX;
  for (int t = std::min<int>(LockSettings.LastIconIndex, kUnreadCounterCount - 1); t >= 0; --t) {
    UnreadCounter& counter = Kept.UnreadCounters[t];
    if (counter.count == 0 && counter.highlight == 0) continue;
    const uint8_t icon = std::min(a, counter.highlight);
    BlitSurface(&SkinImages.notice, &LockState.LockDisplay, x, l.counterRowY, cell, 0, t * cell, 0, BLEND_KEYED, icon);
    BlitSurface(&SkinImages.redCircle, &LockState.LockDisplay, x + S(10), badgeY, half, 0,
                counter.count < 10 ? 0 : half, 0, BLEND_KEYED, icon);
    const Surface& text = Panels.UnreadCountText[t];
    Keyed(text, x + S(10) + (half - text.width) / 2, badgeY + (SkinImages.redCircle.height - text.height) / 2,
          std::min(a, anim.counterTextAlpha[t]));
    // With the music bar: PaintPressedGlow(counter.pressed, x, l.counterRowY, cell, notice height, ...) here.
    x -= static_cast<int32_t>(1.2 * cell);
    if (counter.count > 0) {
      if (counter.highlight < 24) counter.highlight = StepUp(counter.highlight, 8);
      if (anim.counterTextAlpha[t] != kOpaque) anim.counterTextAlpha[t] = StepUp(anim.counterTextAlpha[t], 8);
    } else {
      counter.highlight = StepDown(counter.highlight, 8);
      anim.counterTextAlpha[t] = StepDown(anim.counterTextAlpha[t], 8);
    }
  }
}

void PaintTopCurtainStrip() {
  const ScreenLayoutValues& l = ScreenLayout;
  if (LockSettings.TopCurtain == 1)
    BlitSurfacePart(&Panels.TopCurtainSurface, &LockState.LockDisplay, 0, l.topBarY, l.screenWidth, 0, BLEND_ALL,
                    LockSettings.CurtainAlpha);
  else
    BlitSurface(&Panels.TopCurtainSurface, &LockState.LockDisplay, (l.screenWidth - Panels.TopCurtainSurface.width) / 2,
                l.topBarY, 0, 0, 0, 0, BLEND_ALL, LockSettings.CurtainAlpha);
}

void PaintClock(uint8_t a) {
  const ScreenLayoutValues& l = ScreenLayout;
  LockAnimationValues& anim = LockAnimation;
  const Surface* cells = ClockFace.cells;
  const uint8_t c = std::min(anim.clockAlpha, a);
  const int32_t spacing = S(3);
  int32_t y = l.topBarY + S(7);
  switch (ClockFace.type) {
    case Clock_Digits: {
      const int count = std::min<int>(ClockFace.characterCount, kClockCellCount);
      int32_t x = l.clockX;
      for (int i = 0; i < count; ++i) {
        if (cells[i].width != 0) Keyed(cells[i], x, y, c);
        x += cells[i].width + spacing;
      }
      break;
    }
    case Clock_Panel: {
      Keyed(cells[kClockPanelCell], l.clockPanelX, y, c);
      y += (cells[kClockPanelCell].height - cells[0].height) / 2;
      // The character cells lie below the panel picture's cell.
      const int count = std::min<int>(ClockFace.characterCount, kClockPanelCell);
      int32_t x = l.clockX;
      for (int i = 0; i < count; ++i) {
        if (cells[i].width == 0) continue;
        Keyed(cells[i], x, y, c);
        x += cells[i].width + spacing;
      }
      if (ClockFace.amPm)
        Keyed(cells[kClockAmPmCell], l.clockX, y + cells[0].height - cells[kClockAmPmCell].height, c);
      break;
    }
    default: {
      const int32_t height = ClockFace.height;
      Keyed(cells[0], l.clockX, y, c);
      Keyed(cells[1], l.markerX, y + height - 2 * cells[1].height, c);
      Keyed(cells[2], l.hourHandX, y + (height - cells[2].height) / 2, c);
      Keyed(cells[3], l.minuteHandX, y + (height - cells[3].height) / 2, c);
      Keyed(cells[4], l.secondHandX, y + (height - cells[4].height) / 2, c);
      break;
    }
  }
  if (anim.clockAlpha != kOpaque) anim.clockAlpha = StepUp(anim.clockAlpha, 8);
}

void PaintNextAlarm(uint8_t a) {
  if (!LockSettings.ShowAlarm || Panels.NextAlarmSurface.height <= 0) return;
  const int32_t y = ScreenLayout.nextAlarmY;
  BlitSurface(&SkinImages.system, &LockState.LockDisplay, Panels.NextAlarmX - S(6), y, LayoutConstants.alarmIconWidth,
              0, LayoutConstants.alarmIconX, 0, BLEND_KEYED, std::min<uint8_t>(a, 29));
  Keyed(Panels.NextAlarmSurface, Panels.NextAlarmX + S(6), y, a);
}

// The owner line keeps right of the scrolling about line until that has gone.
void PaintOwnerLine(uint8_t a) {
  if (!LockSettings.ShowOwnerInfo) return;
  const ScreenLayoutValues& l = ScreenLayout;
  const int32_t afterAbout =
      static_cast<int32_t>(std::min(LockAnimation.aboutScrollOffset, 0.0)) + Panels.AboutLine.width + S(10);
  Keyed(Panels.OwnerLine, std::max(l.ownerX, afterAbout), l.ownerY, std::min<uint8_t>(a, 28));
}

}  // namespace

int32_t TopOfLayersUnderTopStrip() {
  const ScreenLayoutValues& l = ScreenLayout;
  int32_t top = INT32_MAX;
  const auto under = [&top](int32_t y) { top = std::min(top, y); };
  if (!LockSettings.NoSoftKey) {
    under(l.sliderRowY);
    under(l.captionY);
    under(l.knobY);
  }
  if (LockSettings.ShowWeather && Panels.WeatherIconNumber != 0) {
    under(ScreenLayout.weatherIconY);
    under(ScreenLayout.weatherTextY);
  }
  const int32_t badgeY = l.counterRowY + S(17);
  under(l.counterRowY);
  under(badgeY);
  for (const Surface& text : Panels.UnreadCountText) under(badgeY + (SkinImages.redCircle.height - text.height) / 2);
  return top;
}

void PaintLockScreen(uint8_t a, CurtainsDrawn drawn) {
  if (!LockSettings.NoSoftKey) PaintSlider(a, drawn.bottom);
  PaintWeather(a);
  PaintCounters(a);
  if (!drawn.top) PaintTopCurtainStrip();
  DrawAppointmentLines(a);
  if (Panels.LastCallLineShown) DrawLastCallLine(a);
  PaintClock(a);
  PaintNextAlarm(a);
  if (!Slider.SliderDone) AnimationTick();
  PaintOwnerLine(a);
  ScrollAboutLine();
  Keyed(Panels.DateSurface, ScreenLayout.dateX, ScreenLayout.dateY, a);
  // With the music bar: PaintMusicBar(a) here when IsFenuTitleShown().
}
